/*
 * Checks one row of an analysis list: name, count, share bar, fold chevron and filter mark. A spec
 * describes the row, and static functions derive from it the layout, colours, fonts and texts,
 * which most tests compare with fixed numbers without showing a widget. Other tests drive a real
 * widget with clicks, tooltips, a changed spec, a workspace scale and the accessibility interface.
 * Click positions come from the widget's own layout, so they follow the geometry when it changes.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "tests/Corvane/components/poker/ValueComponentTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace analysis_row_tests {

class AnalysisRowTest : public GuiTest {};

using Fold = AnalysisRow::Fold;
using Tier = AnalysisRowHue::Tier;

// The defaults give an ordinary top-level row; a test then changes just the fields it is about.
AnalysisRow::Spec row(QString name = u"Top pair"_s, double share = 12.5, double combos = 6)
{
    AnalysisRow::Spec spec;
    spec.name = std::move(name);
    spec.share = share;
    spec.combos = combos;
    spec.hue = AnalysisRowHue(Tier::made3);
    return spec;
}

// A shown row of a fixed width that counts its clicks.
struct ClickableRow {
    // The callbacks capture this, so an object of this type must stay where it was built. A
    // missing action is passed as nullptr, since the row tells an absent action from an empty one.
    // The exposure check is an EXPECT because the ASSERT macros return from the function, which a
    // constructor does not allow.
    ClickableRow(AnalysisRow::Spec spec, bool selects, bool folds)
        : widget(spec, selects ? std::function<void()>([this] { ++selected; }) : nullptr,
                 folds ? std::function<void()>([this] { ++toggled; }) : nullptr, std::nullopt, theme)
    {
        widget.resize(320, widget.sizeHint().height());
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }

    // Takes a position in the widget's coordinates and rounds it to a whole pixel, as layout
    // centres can fall between two.
    void click(const QPointF& at) { QTest::mouseClick(&widget, Qt::LeftButton, {}, at.toPoint()); }

    // Members are built in this order: the theme and both counters have to exist before the widget
    // that refers to them, and they are destroyed after it.
    Theme theme{ThemeMode::light};
    int selected = 0;
    int toggled = 0;
    AnalysisRow widget;
};

TEST_F(AnalysisRowTest, TheChevronsTooltipSaysWhatAClickDoes)
{
    struct Case {
        Fold fold;
        std::optional<QString> hint;
        std::optional<QString> toolTip;
    };
    // The hint is appended after a dot when there is one. In the last case a hint without a
    // chevron yields no tooltip.
    for (const Case& c : {Case{Fold::open, std::nullopt, u"Fold the sub-rows"_s},
                          Case{Fold::folded, u"h"_s, u"Show the sub-rows · h"_s},
                          Case{Fold::folded, std::nullopt, u"Show the sub-rows"_s},
                          Case{Fold::open, u"Alt-click: all"_s, u"Fold the sub-rows · Alt-click: all"_s},
                          Case{Fold::none, u"h"_s, std::nullopt}}) {
        SCOPED_TRACE(int(c.fold));
        AnalysisRow::Spec spec = row();
        spec.fold = c.fold;
        spec.foldHint = c.hint;
        EXPECT_EQ(AnalysisRow::chevronToolTip(spec), c.toolTip);

        Theme theme(ThemeMode::light);
        // Both actions are left empty, so the chevron's tooltip depends on the fold state and not
        // on whether a click would do something.
        AnalysisRow widget(spec, {}, {}, u"Click: highlight"_s, theme);
        widget.resize(320, widget.sizeHint().height());
        const AnalysisRow::Layout at = widget.layout();
        EXPECT_EQ(at.chevron.has_value(), c.fold != Fold::none);
        // Where a chevron would be, a row without one shows the row's own tooltip.
        const QPointF chevron(at.content.left() + 6, at.centreY);
        EXPECT_EQ(widget.toolTipAt(chevron), c.toolTip ? c.toolTip : u"Click: highlight"_s);
        EXPECT_EQ(widget.toolTipAt(at.share.center()), u"Click: highlight"_s);
    }
}

TEST_F(AnalysisRowTest, NamesOfALevelStartTogetherWithOrWithoutAChevron)
{
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        AnalysisRow::Spec plain = row();
        plain.level = level;
        AnalysisRow::Spec folding = plain;
        folding.fold = Fold::folded;
        for (const double ws : {1.0, 1.5}) {
            // The width is scaled along with ws, so both scales describe the same row and the
            // expected numbers need just one factor.
            const AnalysisRow::Layout without = AnalysisRow::layout(plain, 300 * ws, ws);
            const AnalysisRow::Layout with = AnalysisRow::layout(folding, 300 * ws, ws);
            EXPECT_FALSE(without.chevron);
            // An ASSERT, because the chevron is dereferenced below.
            ASSERT_TRUE(with.chevron);
            EXPECT_DOUBLE_EQ(without.name.left(), with.name.left());
            // 22 for each level, 12 for the chevron and 6 of space. Level 2 at scale 1.5 gives (44
            // + 12 + 6) x 1.5 = 93. A row without a chevron keeps its 12 points free, or its name
            // would start further left than its neighbours'.
            EXPECT_DOUBLE_EQ(with.name.left() - with.content.left(), (level * 22 + 12 + 6) * ws);
            EXPECT_EQ(with.chevron->size(), QSizeF(12 * ws, 20 * ws));
        }
    }
}

TEST_F(AnalysisRowTest, TheChevronTogglesTheFoldAndTheRestOfTheRowSelects)
{
    AnalysisRow::Spec spec = row();
    spec.fold = Fold::open;
    {
        ClickableRow both(spec, true, true);
        const AnalysisRow::Layout at = both.widget.layout();
        both.click(at.chevron->center());
        EXPECT_EQ(both.toggled, 1);
        EXPECT_EQ(both.selected, 0);
        // The last point lies in the corner, outside name and figures: the row's padding selects
        // too.
        for (const QPointF& point : {at.name.center(), at.count.center(), QPointF(1, 1)})
            both.click(point);
        // Still 1 from the chevron click before, so the three clicks on the row did not reach the
        // fold.
        EXPECT_EQ(both.toggled, 1);
        EXPECT_EQ(both.selected, 3);
    }
    {
        // Without the actions a click does nothing, and the chevron never falls back to selecting.
        ClickableRow selectsOnly(spec, true, false);
        // The spec still has a chevron but there is no toggle action; the click is dropped there
        // instead of selecting the row.
        selectsOnly.click(selectsOnly.widget.layout().chevron->center());
        EXPECT_EQ(selectsOnly.selected, 0);
        ClickableRow neither(spec, false, false);
        neither.click(neither.widget.layout().name.center());
        neither.click(neither.widget.layout().chevron->center());
        EXPECT_EQ(neither.selected + neither.toggled, 0);
    }
}

TEST_F(AnalysisRowTest, SubRowsIndentAndTakeTheQuietLook)
{
    AnalysisRow::Spec sub = row();
    sub.level = 2;
    AnalysisRow::Spec muted = row();
    muted.muted = true;
    AnalysisRow::Spec top = row();
    // Colour pairs hold the light value first, then the dark one. The bar start is the distance
    // from the content's left edge: 2 x 22 + 18 = 62 at level 2, and 18 at level 0.
    struct Case {
        const char* name;
        AnalysisRow::Spec spec;
        const TypeStyle* style;
        std::pair<std::uint32_t, std::uint32_t> ink;
        double thickness;
        std::pair<std::uint32_t, std::uint32_t> bar;
        double barStart;
    };
    // Level and muting both give the quiet ink, the quiet bar and a bar 2 thick instead of 3, but
    // only the level changes the type style to caption.
    for (const Case& c : {Case{"level 2", sub, &TypeStyle::caption, {0x5C6570, 0xA0A9B4}, 2, {0xA9BDE0, 0x3E557C}, 62},
                          Case{"muted", muted, &TypeStyle::row, {0x5C6570, 0xA0A9B4}, 2, {0xA9BDE0, 0x3E557C}, 18},
                          Case{"top", top, &TypeStyle::row, {0x1B2128, 0xE7EAEE}, 3, {0x3F619E, 0x6F93D6}, 18}}) {
        SCOPED_TRACE(c.name);
        // Compares addresses: the function has to return the shared style itself, not an equal
        // copy.
        EXPECT_EQ(&AnalysisRow::nameStyle(c.spec), c.style);
        EXPECT_EQ(AnalysisRow::nameFont(c.spec, 1), c.style->font(1));
        EXPECT_EQ(hexes(AnalysisRow::nameColor(c.spec)), c.ink);
        const StrengthColors::Color bar = AnalysisRow::barColor(c.spec);
        EXPECT_FALSE(bar.isBlend());
        EXPECT_EQ(hexes(bar.first), c.bar);
        const AnalysisRow::Layout at = AnalysisRow::layout(c.spec, 300, 1);
        EXPECT_DOUBLE_EQ(at.name.left() - at.content.left(), c.barStart);
        // Stops before the track is dereferenced; a row with showsBar off has none.
        ASSERT_TRUE(at.track);
        EXPECT_DOUBLE_EQ(at.track->left() - at.content.left(), c.barStart);
        EXPECT_DOUBLE_EQ(at.track->right(), at.content.right());
        EXPECT_DOUBLE_EQ(at.track->height(), c.thickness);
        // 2 above the bottom, inside the bar's 4-point padding.
        EXPECT_DOUBLE_EQ(at.background.bottom() - at.track->bottom(), 2);
        // Holds for both bar thicknesses, so muting a row does not move the rows below it. Without
        // a bar the height is 20.
        EXPECT_DOUBLE_EQ(at.background.height(), 24);
    }
    // The figures stay in the footnote style at every level.
    EXPECT_EQ(AnalysisRow::figureFont(1), TypeStyle::row.font(1, std::nullopt, true));
}

TEST_F(AnalysisRowTest, EachHueHasAFullAndAQuietBarColour)
{
    struct Case {
        AnalysisRowHue hue;
        StrengthColors::Color full;
        NamedColor quiet;
    };
    // The three made tiers and the strength steps share one quiet colour, while draws and rows
    // without a made hand each have their own.
    for (const Case& c :
         {Case{Tier::made3, Palette::strengthBar1, Palette::strengthBar4},
          Case{Tier::made2, Palette::strengthBar2, Palette::strengthBar4},
          Case{Tier::made1, Palette::strengthBar3, Palette::strengthBar4},
          Case{Tier::draw, Palette::drawBar, Palette::drawBarSoft},
          Case{Tier::noMade, Palette::noneBar, Palette::noneBarSoft},
          Case{AnalysisRowHue::strength(1, 4), StrengthColors::step(1, 4).bar, Palette::strengthBar4},
          Case{AnalysisRowHue::strength(0, 8), StrengthColors::step(0, 8).bar, Palette::strengthBar4}}) {
        SCOPED_TRACE(int(c.hue.tier));
        AnalysisRow::Spec spec = row();
        spec.hue = c.hue;
        EXPECT_EQ(AnalysisRow::barColor(spec), c.full);
        // One level down is enough for the quiet colour; the hue itself is unchanged.
        spec.level = 1;
        EXPECT_EQ(AnalysisRow::barColor(spec), StrengthColors::Color(c.quiet));
    }
    EXPECT_EQ(hexes(Palette::drawBarSoft), std::pair(0x86BB9Cu, 0x3B7A59u));
    EXPECT_EQ(hexes(Palette::noneBarSoft), std::pair(0xB7BDC6u, 0x59636Eu));
}

TEST_F(AnalysisRowTest, AFilterMarksTintsAndStrikesTheRow)
{
    // The ink counts only when there is a symbol, so the row without a filter leaves it empty. The
    // tint is optional on its own account and holds a light and a dark value.
    struct Case {
        StatFilterMode filter;
        std::optional<Symbol> symbol;
        std::pair<std::uint32_t, std::uint32_t> ink;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> tint;
        bool struck;
    };
    for (const Case& c :
         {Case{StatFilterMode::delete_, Symbol::xmark, {0xC42A21, 0xF47067}, {{0xFBE9E7, 0x3A2224}}, true},
          Case{StatFilterMode::keep, Symbol::checkmark, {0x497169, 0x6A9E93}, {{0xE1EBE8, 0x22332F}}, false},
          Case{StatFilterMode::none, std::nullopt, {}, std::nullopt, false}}) {
        SCOPED_TRACE(int(c.filter));
        AnalysisRow::Spec spec = row();
        spec.filter = c.filter;
        const std::optional<AnalysisRow::Mark> mark = AnalysisRow::mark(c.filter);
        // Mark and symbol have to be present or absent together before either is dereferenced in
        // the block below.
        ASSERT_EQ(mark.has_value(), c.symbol.has_value());
        const AnalysisRow::Layout at = AnalysisRow::layout(spec, 300, 1);
        EXPECT_EQ(at.mark.has_value(), c.symbol.has_value());
        // A deleted row is struck through as well as marked; a kept one has only its mark and
        // tint.
        EXPECT_EQ(at.strike.has_value(), c.struck);
        if (mark) {
            EXPECT_EQ(mark->symbol, *c.symbol);
            EXPECT_EQ(hexes(mark->ink), c.ink);
            // After the name, one spacing on, at the name style's symbol size.
            EXPECT_DOUBLE_EQ(at.mark->left(), at.name.right() + 6);
            EXPECT_DOUBLE_EQ(at.mark->width(), AnalysisRow::FilterMark::side(TypeStyle::row, 1));
        }
        const std::optional<NamedColor> tint = AnalysisRow::tint(spec);
        ASSERT_EQ(tint.has_value(), c.tint.has_value());
        if (tint) {
            EXPECT_EQ(hexes(*tint), *c.tint);
        }
        if (at.strike) {
            EXPECT_DOUBLE_EQ(at.strike->left(), at.name.left());
            EXPECT_DOUBLE_EQ(at.strike->width(), at.name.width());
            // The line's exact height depends on the font's metrics, so it is only required to lie
            // inside the name's box.
            EXPECT_GT(at.strike->top(), at.name.top());
            EXPECT_LT(at.strike->bottom(), at.name.bottom());
        }
    }
}

TEST_F(AnalysisRowTest, TheShareBarFillsItsShareOfTheTrack)
{
    struct Case {
        double share;
        std::optional<double> fraction;
        QString figure;
    };
    // The bar is held to the track while the figure is not: 140 fills it completely and still
    // reads 140.0%. Zero and negative shares have no fill at all. A share of 0.04 would round to
    // 0.0%, so it reads <0.1% and keeps a fill of 0.0004 of the track.
    for (const Case& c :
         {Case{0, std::nullopt, u"0.0%"_s}, Case{140, 1, u"140.0%"_s}, Case{-5, std::nullopt, u"-5.0%"_s},
          Case{25, 0.25, u"25.0%"_s}, Case{0.04, 0.0004, u"<0.1%"_s}}) {
        SCOPED_TRACE(c.share);
        const AnalysisRow::Spec spec = row(u"Flush draw"_s, c.share);
        const AnalysisRow::Layout at = AnalysisRow::layout(spec, 300, 1);
        ASSERT_TRUE(at.track);
        ASSERT_EQ(at.fill.has_value(), c.fraction.has_value());
        if (at.fill) {
            EXPECT_EQ(at.fill->topLeft(), at.track->topLeft());
            EXPECT_DOUBLE_EQ(at.fill->width(), at.track->width() * *c.fraction);
        }
        EXPECT_EQ(AnalysisRow::shareText(spec), c.figure);
    }
    AnalysisRow::Spec bare = row();
    // Turning the bar off also takes away its 4 points of padding: 20 instead of 24, and 20 x 1.5
    // = 30 at the larger scale.
    bare.showsBar = false;
    const AnalysisRow::Layout at = AnalysisRow::layout(bare, 300, 1);
    EXPECT_FALSE(at.track);
    EXPECT_DOUBLE_EQ(at.background.height(), 20);
    EXPECT_DOUBLE_EQ(AnalysisRow::height(bare, 1.5), 30);
}

TEST_F(AnalysisRowTest, FiguresLineUpAndALongOneWidensOnlyItself)
{
    const AnalysisRow::Layout small = AnalysisRow::layout(row(u"Set"_s, 0.5, 2), 320, 1);
    const AnalysisRow::Layout large = AnalysisRow::layout(row(u"Overpair"_s, 100, 480.5), 320, 1);
    const AnalysisRow::Layout huge = AnalysisRow::layout(row(u"Any two"_s, 100, 123456.7), 320, 1);
    for (const AnalysisRow::Layout* at : {&small, &large}) {
        EXPECT_DOUBLE_EQ(at->count.width(), 44);
        EXPECT_DOUBLE_EQ(at->share.width(), 42);
        // The content ends 2 points inside the width of 320. The share column ends one count
        // column and one spacing further left: 318 - 44 - 6 = 268.
        EXPECT_DOUBLE_EQ(at->count.right(), 318);
        EXPECT_DOUBLE_EQ(at->share.right(), 318 - 44 - 6);
    }
    EXPECT_EQ(AnalysisRow::countText(row(u"Any two"_s, 100, 123456.7)), u"(123,456.7)"_s);
    // The 44 is a minimum. A longer count grows to the left from its fixed right edge and pushes
    // the share along, which keeps its own width of 42.
    EXPECT_GT(huge.count.width(), 44);
    EXPECT_DOUBLE_EQ(huge.count.right(), 318);
    EXPECT_DOUBLE_EQ(huge.share.width(), 42);
    EXPECT_DOUBLE_EQ(huge.share.right(), huge.count.left() - 6);
}

TEST_F(AnalysisRowTest, ACutNameShowsItselfOnHoverAndAWholeOneDoesNot)
{
    Theme theme(ThemeMode::light);
    const QString longName = u"Two overcards with a backdoor flush draw and a gutshot"_s;
    // At 220 wide the long name can't fit beside the figures, while the short one further down
    // can; the ideal widths at the end confirm both.
    AnalysisRow cut(row(longName), {}, {}, std::nullopt, theme);
    cut.resize(220, cut.sizeHint().height());
    const AnalysisRow::Layout at = cut.layout();
    EXPECT_TRUE(at.nameIsCut);
    EXPECT_TRUE(at.shownName.endsWith(u'…'));
    // The name gives way to the figures and the flexible space's spacings.
    EXPECT_LE(at.name.right(), at.share.left() - 12 + 0.01);
    // The row was given no help text, so the tooltip has nothing but the cut name to show. It
    // gives the full name, not the shortened one.
    EXPECT_EQ(cut.toolTipAt(at.name.center()), longName);

    // The tooltip reaches the screen as plain text.
    QHelpEvent help(QEvent::ToolTip, at.name.center().toPoint(), cut.mapToGlobal(at.name.center().toPoint()));
    cut.show();
    QApplication::sendEvent(&cut, &help);
    EXPECT_EQ(QToolTip::text(), plainToolTip(longName));
    // The tooltip is shared by the whole application, so it is put away before the next row is
    // examined.
    QToolTip::hideText();

    AnalysisRow whole(row(u"Set"_s), {}, {}, std::nullopt, theme);
    whole.resize(220, whole.sizeHint().height());
    EXPECT_FALSE(whole.layout().nameIsCut);
    EXPECT_EQ(whole.toolTipAt(whole.layout().name.center()), std::nullopt);
    EXPECT_LE(AnalysisRow::idealWidth(row(u"Set"_s), 1), 220);
    EXPECT_GT(AnalysisRow::idealWidth(row(longName), 1), 220);
}

TEST_F(AnalysisRowTest, AnEqualSpecSchedulesNoRepaint)
{
    Theme theme(ThemeMode::light);
    AnalysisRow widget(row(), {}, {}, std::nullopt, theme);
    widget.resize(300, 24);
    // The lambda hands over a fresh spec with equal values, so the row must compare contents to
    // see that nothing changed.
    EXPECT_EQ(paintsAfter(widget, [&] { widget.setSpec(row()); }), 0);
    // Only the share differs, 13 against 12.5; one changed field is enough for a repaint.
    EXPECT_GT(paintsAfter(widget, [&] { widget.setSpec(row(u"Top pair"_s, 13)); }), 0);
}

TEST_F(AnalysisRowTest, ItFollowsTheWorkspaceScale)
{
    Theme theme(ThemeMode::light);
    QWidget page;
    // The page owns both the context and the row. The row gets its scale from the context on its
    // parent, not through its constructor.
    auto* context = new WorkspaceContext(&page);
    auto* widget = new AnalysisRow(row(), {}, {}, std::nullopt, theme, &page);
    EXPECT_DOUBLE_EQ(widget->sizeHint().height(), 24);
    // Set after the row exists, so this checks that a live row follows a change: its height goes
    // from 24 to 24 x 1.5 = 36.
    context->setScale(1.5);
    EXPECT_DOUBLE_EQ(widget->ws(), 1.5);
    EXPECT_EQ(widget->sizeHint().height(), 36);
    widget->resize(450, 36);
    // The top-level bar thickness of 3, times 1.5.
    EXPECT_DOUBLE_EQ(widget->layout().track->height(), 4.5);
}

TEST_F(AnalysisRowTest, AScreenReaderReadsTheRowAndCanUseBothActions)
{
    AnalysisRow::Spec spec = row();
    spec.fold = Fold::folded;
    spec.filter = StatFilterMode::keep;
    ClickableRow target(spec, true, true);
    target.widget.setHelp(u"Click: highlight"_s);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&target.widget);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::TreeItem);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Top pair"_s);
    // The filter is spoken as a word after the figures, as the mark and the tint can't be heard.
    EXPECT_EQ(accessible->text(QAccessible::Value), u"12.5% (6), kept"_s);
    EXPECT_EQ(accessible->text(QAccessible::Description), u"Click: highlight"_s);
    EXPECT_TRUE(accessible->state().expandable);
    // Follows from Fold::folded; the row reports itself expandable because it has a chevron at
    // all.
    EXPECT_TRUE(accessible->state().collapsed);

    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(),
              QStringList({QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}));
    // Runs the same callbacks as the clicks do, each once, so both counters end at 1.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(target.toggled, 1);
    EXPECT_EQ(target.selected, 1);

    // This row has a toggle callback but no chevron, and no select callback. Neither action is
    // offered, so a fold action needs the fold state as well as its callback.
    ClickableRow plain(row(), false, true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&plain.widget)->actionInterface()->actionNames().isEmpty());
}

} // namespace analysis_row_tests
