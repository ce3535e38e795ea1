/*
 * Checks the equity result view and its bar at two levels: static functions that turn a spec into
 * shares, texts and rectangles, and live widgets that are painted, hovered and read through
 * accessibility calls. The static checks on the view start from result(), change the fields under
 * test and compare the answer with worked values. The widget tests build a light Theme first, pass
 * it to the widget and give it a size before its layout or pixels are looked at. The accessible
 * texts repeat the equity, legend, hero and method strings, so a change of wording shows up in
 * both kinds of test.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "tests/Corvane/components/poker/ValueComponentTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace equity_result_view_tests {

class EquityResultViewTest : public GuiTest {};

using Method = NumberFormat::EquityMethod;
using Hero = EquityResultView::Hero;

const HandCombo aceKing(Card(Rank::ace, Suit::spades), Card(Rank::king, Suit::hearts));

// The numbers fit together: 60 + 5 + 35 is 100, and the equity is the win share plus half the tie
// share, 60 + 2.5. The method is left at its default, which the screen reader test expects to read
// as "exact".
EquityResultView::Spec result(Hero hero = Hero::hand(aceKing))
{
    EquityResultView::Spec spec;
    spec.equity = 62.5;
    spec.win = 60;
    spec.tie = 5;
    spec.loss = 35;
    spec.hero = hero;
    spec.villain = u"Villain 1"_s;
    spec.villainCombos = 1;
    return spec;
}

TEST_F(EquityResultViewTest, BarSharesAreWinTieAndLossOfTheirSum)
{
    struct Case {
        double win, tie, loss;
        std::array<double, 3> fractions;
    };
    // Negative parts count as zero before the sum is taken: -1, 0, 3 gives 3 / 3 = 1 for the loss,
    // not 3 / 2. A sum of zero gives three zero shares instead of a division by zero, and parts
    // that don't add up to 100 are still scaled, as 30 / 40 = 0.75.
    for (const Case& c : {Case{60, 5, 35, {0.6, 0.05, 0.35}}, Case{-1, 0, 3, {0, 0, 1}}, Case{0, 0, 0, {0, 0, 0}},
                          Case{-2, -1, -3, {0, 0, 0}}, Case{30, 0, 10, {0.75, 0, 0.25}}}) {
        SCOPED_TRACE(testing::Message() << c.win << " " << c.tie << " " << c.loss);
        EquityResultView::Spec spec = result();
        spec.win = c.win;
        spec.tie = c.tie;
        spec.loss = c.loss;
        const std::array<EquityResultView::BarShare, 3> shares = EquityResultView::barShares(spec);
        for (std::size_t i = 0; i < shares.size(); ++i)
            EXPECT_DOUBLE_EQ(shares[i].fraction, c.fractions[i]);
        // The colours go with the position in the array and stay the same for an empty share.
        EXPECT_EQ(hexes(shares[0].color), std::pair(0x1E9E51u, 0x37C06Bu));
        EXPECT_EQ(hexes(shares[1].color), std::pair(0x8A929Cu, 0x7A848Fu));
        EXPECT_EQ(hexes(shares[2].color), std::pair(0xD8362Bu, 0xE5544Bu));
    }
}

TEST_F(EquityResultViewTest, SegmentsRunFromTheLeadingEdgeAndLeaveTheRestToTheTrack)
{
    const QRectF bar(10, 0, 200, 6);
    struct Case {
        std::vector<double> fractions;
        std::vector<std::pair<double, double>> spans;
    };
    // A span is a left edge and a width. With the bar starting at 10 and 200 wide, 0.6 covers 10
    // to 130, 0.05 goes on to 140 and 0.35 ends at 210. Shares that add up to 0.5 stop at 110. NaN
    // and negative shares get no width and don't move the next segment, so the 0.5 after them
    // still starts at 10.
    for (const Case& c :
         {Case{{0.6, 0.05, 0.35}, {{10, 120}, {130, 10}, {140, 70}}},
          Case{{0.25, 0, 0.25}, {{10, 50}, {60, 0}, {60, 50}}}, Case{{0, 0, 0}, {{10, 0}, {10, 0}, {10, 0}}},
          Case{{std::numeric_limits<double>::quiet_NaN(), -0.5, 0.5}, {{10, 0}, {10, 0}, {10, 100}}}}) {
        std::vector<EquityResultBar::BarShare> shares;
        for (const double fraction : c.fractions)
            shares.push_back({fraction, Palette::positive});
        const std::vector<QRectF> rects = EquityResultBar::segments(shares, bar);
        // Stops here on a wrong count, as the loop below indexes both lists together.
        ASSERT_EQ(rects.size(), c.spans.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            // Left edges come from running sums of fractions, so they are compared with a
            // tolerance.
            EXPECT_NEAR(rects[i].left(), c.spans[i].first, 1e-9);
            EXPECT_NEAR(rects[i].width(), c.spans[i].second, 1e-9);
            EXPECT_EQ(rects[i].height(), 6);
        }
    }
}

TEST_F(EquityResultViewTest, TheBarPaintsTheTrackWhereTheSharesEnd)
{
    Theme theme(ThemeMode::light);
    EquityResultBar bar({{0.5, Palette::positive}, {0.2, Palette::negative}}, 6, theme);
    bar.resize(100, 6);
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image);
    // On 100 pixels the first share covers 0 to 50, the second 50 to 70, and the track shows from
    // 70 on. The samples lie well inside those stretches at mid height, away from blended edges.
    EXPECT_EQ(image.pixelColor(25, 3).rgb(), Palette::positive.resolve(Appearance::light).rgb());
    EXPECT_EQ(image.pixelColor(60, 3).rgb(), Palette::negative.resolve(Appearance::light).rgb());
    EXPECT_EQ(image.pixelColor(85, 3).rgb(), Palette::track.resolve(Appearance::light).rgb());
    EXPECT_EQ(bar.sizeHint().height(), 6);
    // Names follow the position, not the colour: the second share is called Tie although it is
    // painted in the negative colour. A list of two shares names two parts.
    EXPECT_EQ(EquityResultBar::accessibleName(bar.shares()), u"Win 50%, Tie 20%"_s);
}

TEST_F(EquityResultViewTest, TheMethodLineSaysExactOrHowManyRuns)
{
    struct Case {
        Method method;
        int runs;
        QString line;
    };
    // Thousands are grouped in 20,000 but not in the four-digit 5000. An exact result leaves the
    // run count out even when the spec carries one.
    for (const Case& c :
         {Case{Method::estimate, 20000, u"estimate · 20,000 runs"_s},
          Case{Method::estimate, 5000, u"estimate · 5000 runs"_s}, Case{Method::exact, 5000, u"exact"_s}}) {
        EquityResultView::Spec spec = result();
        spec.method = c.method;
        spec.runs = c.runs;
        EXPECT_EQ(EquityResultView::methodText(spec), c.line);
    }
}

TEST_F(EquityResultViewTest, TheEquityAndTheLegendFollowTheMethod)
{
    EquityResultView::Spec spec = result();
    spec.equity = 62.46;
    spec.win = 60.04;
    spec.tie = 4.93;
    spec.loss = 35.03;
    EXPECT_EQ(EquityResultView::equityText(spec), u"62.5%"_s);
    // The tenths add up to the whole: the one lost to rounding goes to the largest remainder.
    std::array<EquityResultView::LegendItem, 3> legend = EquityResultView::legend(spec);
    // Cut to tenths, the three are 60.0, 4.9 and 35.0, which make 99.9. The remainders are 0.04,
    // 0.03 and 0.03, so the missing tenth goes to the win, although 60.04 alone would round to
    // 60.0.
    EXPECT_EQ(legend[0], (EquityResultView::LegendItem{u"Win"_s, u"60.1%"_s, Palette::positive}));
    EXPECT_EQ(legend[1], (EquityResultView::LegendItem{u"Tie"_s, u"4.9%"_s, Palette::tie}));
    EXPECT_EQ(legend[2], (EquityResultView::LegendItem{u"Loss"_s, u"35.0%"_s, Palette::negative}));

    spec.method = Method::estimate;
    // An estimate is shown in whole percents. The legend shares out the remainder again at that
    // step: 60, 4 and 35 make 99, and the tie has the largest remainder, 0.93, so it becomes 5.
    EXPECT_EQ(EquityResultView::equityText(spec), u"62%"_s);
    legend = EquityResultView::legend(spec);
    EXPECT_EQ(legend[0].value + legend[1].value + legend[2].value, u"60%5%35%"_s);
}

TEST_F(EquityResultViewTest, TheHeroLineNamesBothSidesWithTheVillainsCount)
{
    struct Case {
        Hero hero;
        QString villain;
        double combos;
        QString line;
    };
    // A count of exactly 1 takes the singular on either side, and a fractional count such as 6.5
    // keeps its fraction. The villain's name goes in unchanged, even when it holds the separator
    // dot or markup, so escaping is left to whoever shows the line as rich text.
    for (const Case& c :
         {Case{Hero::hand(aceKing), u"Villain 1"_s, 1, u"Hero A♠K♥ vs Villain 1 · 1 combo"_s},
          Case{Hero::range(12), u"Villain 2 · Alex"_s, 6.5, u"Hero 12 combos vs Villain 2 · Alex · 6.5 combos"_s},
          Case{Hero::range(1), u"<b>x</b>"_s, 24, u"Hero 1 combo vs <b>x</b> · 24 combos"_s}}) {
        EquityResultView::Spec spec = result(c.hero);
        spec.villain = c.villain;
        spec.villainCombos = c.combos;
        EXPECT_EQ(EquityResultView::heroText(spec), c.line);
    }
}

TEST_F(EquityResultViewTest, TheHeroLineHasATooltipOnlyWithCountHelp)
{
    Theme theme(ThemeMode::light);
    EquityResultView plain(result(), std::nullopt, theme);
    plain.resize(plain.sizeHint());
    // This point is used again on the second view below. That works because both views have the
    // same spec and take their own size hint, so the hero line lies in the same place.
    const QPointF heroLine = plain.layout().heroLine.center();
    EXPECT_EQ(plain.toolTipAt(heroLine), std::nullopt);

    const QString help = u"<b>x</b> holds 1 combo after the board"_s;
    EquityResultView helped(result(), help, theme);
    helped.resize(helped.sizeHint());
    helped.show();
    EXPECT_EQ(helped.toolTipAt(heroLine), help);
    EXPECT_EQ(helped.toolTipAt(helped.layout().equity.center()), std::nullopt);
    // Shown as plain text: the brackets stay brackets.
    QHelpEvent event(QEvent::ToolTip, heroLine.toPoint(), helped.mapToGlobal(heroLine.toPoint()));
    // sendEvent delivers the event before it returns, so the tooltip text can be read on the next
    // line.
    QApplication::sendEvent(&helped, &event);
    EXPECT_EQ(QToolTip::text(), plainToolTip(help));
    EXPECT_TRUE(QToolTip::text().contains(u"&lt;b&gt;x&lt;/b&gt;"_s));
    // QToolTip is shared by the whole application, so the tooltip is taken down before another
    // test runs.
    QToolTip::hideText();
}

TEST_F(EquityResultViewTest, AnOutOfDateRangeResultIsDimmedWithANoteUnderIt)
{
    Theme theme(ThemeMode::light);
    // Staleness needs both the out-of-date flag and a range hero. The second half of this test
    // sets the same flag on a hand and gets no dimming and no note.
    EquityResultView::Spec stale = result(Hero::range(120));
    stale.isOutOfDate = true;
    EquityResultView view(stale, std::nullopt, theme);
    // The height for 320 already includes the note, because the view was built from a stale spec.
    view.resize(320, view.heightForWidth(320));
    view.show();
    EXPECT_TRUE(EquityResultView::isStale(stale));
    EXPECT_DOUBLE_EQ(EquityResultView::blockOpacity(stale), 0.45);
    ASSERT_TRUE(view.note());
    EXPECT_TRUE(view.note()->isVisible());
    EXPECT_EQ(view.note()->spec(), (Note::Spec{u"Changed since the last Calc — press Calc to refresh."_s, false}));
    EXPECT_FALSE(view.note()->dismissButton());
    // The note is its own widget under the dimmed block, painted at full opacity.
    const EquityResultView::Layout at = view.layout();
    ASSERT_TRUE(at.note);
    // The note's top is rounded up to a whole number because a child widget sits at integer
    // coordinates. The view's height is rounded up in the same way, so the note's last row isn't
    // cut off.
    EXPECT_DOUBLE_EQ(at.note->top(), std::ceil(at.block.bottom() + 8));
    EXPECT_FALSE(view.note()->graphicsEffect());
    EXPECT_EQ(view.height(), int(std::ceil(at.note->bottom())));

    EquityResultView::Spec hand = result();
    hand.isOutOfDate = true;
    // The same view goes from stale to current. Its note is hidden but still exists, so note() can
    // be called afterwards, while the layout gives the note no rectangle and the height falls back
    // to the block alone.
    view.setSpec(hand);
    EXPECT_FALSE(EquityResultView::isStale(hand));
    EXPECT_DOUBLE_EQ(EquityResultView::blockOpacity(hand), 1);
    EXPECT_FALSE(view.note()->isVisible());
    EXPECT_FALSE(view.layout().note);
    EXPECT_EQ(view.heightForWidth(320), int(std::ceil(view.layout().block.height())));
}

TEST_F(EquityResultViewTest, ThePiecesStackEightApartAtTheWorkspaceScale)
{
    // Gaps and sizes grow together: at 1.5 the bar is 450 wide and 9 high, and it lies 12 below
    // the equity. The method line is the exception to the gap of 8, sitting 2 below the hero line,
    // or 3 at 1.5.
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        const EquityResultView::Layout at = EquityResultView::blockLayout(result(), 300 * ws, ws);
        EXPECT_DOUBLE_EQ(at.equity.height(), 40 * ws);
        EXPECT_DOUBLE_EQ(at.bar.top(), at.equity.bottom() + 8 * ws);
        EXPECT_EQ(at.bar.size(), QSizeF(300 * ws, 6 * ws));
        EXPECT_DOUBLE_EQ(at.legend[0].label.top(), at.bar.bottom() + 8 * ws);
        EXPECT_DOUBLE_EQ(at.heroLine.top(), at.legend[0].label.bottom() + 8 * ws);
        EXPECT_DOUBLE_EQ(at.methodLine.top(), at.heroLine.bottom() + 2 * ws);
        for (std::size_t i = 0; i < at.legend.size(); ++i) {
            const EquityResultView::LegendPlace& item = at.legend[i];
            EXPECT_EQ(item.swatch.size(), QSizeF(8 * ws, 8 * ws));
            EXPECT_DOUBLE_EQ(item.label.left(), item.swatch.right() + 4 * ws);
            EXPECT_DOUBLE_EQ(item.value.left(), item.label.right() + 4 * ws);
            // The first item has no neighbour to its left to measure from.
            if (i > 0) {
                EXPECT_DOUBLE_EQ(item.swatch.left(), at.legend[i - 1].value.right() + 12 * ws);
            }
        }
    }
}

TEST_F(EquityResultViewTest, ALongHeroLineWrapsToItsFullHeight)
{
    EquityResultView::Spec spec = result(Hero::range(120));
    spec.villain = u"Villain 3 · a player whose alias runs on for a good while"_s;
    // At 1000 the hero line fits on one line of 14. At 160 it needs at least two, so 28 or more,
    // and the block must grow by exactly that extra height or the method line would overlap the
    // wrapped text.
    const EquityResultView::Layout narrow = EquityResultView::blockLayout(spec, 160, 1);
    const EquityResultView::Layout wide = EquityResultView::blockLayout(spec, 1000, 1);
    EXPECT_DOUBLE_EQ(wide.heroLine.height(), 14);
    EXPECT_GE(narrow.heroLine.height(), 28);
    EXPECT_DOUBLE_EQ(narrow.block.height() - wide.block.height(), narrow.heroLine.height() - 14);
}

TEST_F(EquityResultViewTest, AnEqualSpecSchedulesNoRepaint)
{
    Theme theme(ThemeMode::light);
    EquityResultView view(result(), std::nullopt, theme);
    view.resize(view.sizeHint());
    // The second result() is a separate but equal object, so the check must compare values. The
    // changed spec after it shows that a real change does reach the paint counter.
    EXPECT_EQ(paintsAfter(view, [&] { view.setSpec(result()); }), 0);
    EquityResultView::Spec other = result();
    other.equity = 40;
    EXPECT_GT(paintsAfter(view, [&] { view.setSpec(other); }), 0);

    EquityResultBar bar({{0.5, Palette::positive}}, 6, theme);
    bar.resize(100, 6);
    EXPECT_EQ(paintsAfter(bar, [&] { bar.setShares({{0.5, Palette::positive}}); }), 0);
    EXPECT_GT(paintsAfter(bar, [&] { bar.setShares({{0.6, Palette::positive}}); }), 0);
}

TEST_F(EquityResultViewTest, AScreenReaderReadsTheEquityAndItsLines)
{
    Theme theme(ThemeMode::light);
    EquityResultView view(result(), std::nullopt, theme);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"62.5%"_s);
    // The name holds the equity alone. The description joins the three legend items, the hero line
    // and the method line with line breaks, in the order they stand on screen.
    EXPECT_EQ(accessible->text(QAccessible::Description),
              u"Win 60.0%\nTie 5.0%\nLoss 35.0%\nHero A♠K♥ vs Villain 1 · 1 combo\nexact"_s);

    EquityResultBar bar({{0.6, Palette::positive}, {0.05, Palette::tie}, {0.35, Palette::negative}}, 6, theme);
    QAccessibleInterface* barAccessible = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_TRUE(barAccessible);
    EXPECT_EQ(barAccessible->role(), QAccessible::Chart);
    // The bar rounds to whole percents here, while the view's description above gives tenths.
    EXPECT_EQ(barAccessible->text(QAccessible::Name), u"Win 60%, Tie 5%, Loss 35%"_s);
}

} // namespace equity_result_view_tests
