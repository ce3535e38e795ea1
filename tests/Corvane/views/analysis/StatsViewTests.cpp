/*
 * Drives one spot's stats tree with simulated mouse, key and context-menu events and checks what
 * it lays out, filters, highlights, folds and tells screen readers. Tests publish a computed
 * result for a board and range, look rows up by label to get click points, then read the effects
 * back from the session's filter and highlight models. Which parents are open is held in one
 * preference string shared by every tree, so fold tests read and write that string directly. Rows
 * exist after a publish, so publishing comes before a row lookup. Some tests also save images for
 * viewing by eye, with no pixel comparison.
 */
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/onboarding/TourStepHook.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/AnalysisFoldButton.h"
#include "Corvane/views/analysis/StatsView.h"
#include "tests/Corvane/views/analysis/SpotAnalysisTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace statsviewtest {

const QString rowHint =
    u"Click: cycle filter · Alt-click: delete · Ctrl-click: multi-highlight · Right-click: options"_s;

// A range that makes trips, pairs, draws and air on A♠ 7♦ 2♣, so the tree has parents, sub-rows
// and "other" rows.
constexpr std::string_view sampleRange = "AA,77,22,AKs,KQs,QJs,T9s,65s,A5s,KQo,98o";

// One spot's Analysis in a window whose workspace scale the test sets.
class StatsViewTest : public spotanalysistest::SpotAnalysisWindowTest {
protected:
    // The base SetUp runs first because its column, window and preferences are used right below.
    // The scope is made before the view, which takes it as a raw pointer and reports its parent
    // rows there. At scale 1 the 380 px window less two 12 px margins leaves 356 px for the tree.
    void SetUp() override
    {
        SpotAnalysisWindowTest::SetUp();
        column->setContentsMargins(12, 12, 12, 12);
        scope = std::make_unique<AnalysisFoldScope>();
        view = new StatsView({session, *prefs, theme, &tour, scope.get(), {}}, window.get());
        column->addWidget(view, 0, Qt::AlignTop);
        showWindow(QSize(380, 900));
    }

    // What the pipeline would publish, with the filter and highlight fed its context.
    void publish(const std::vector<std::string_view>& board, std::string_view range = sampleRange)
    {
        // Settings are read anew on each publish, through the session's overrides, so a preference
        // or override that should shape the published result has to be set before this call.
        const AnalysisSettingsReader settings(*prefs, SpotOverrideLayer::lookup(&session));
        const BoardAnalyzer::Board cards = treeBoard(board);
        AnalysisShown shown = recordedResult(cards, treeCombos(range), settings);
        FilterModel& filter = session.activeFilters();
        // This must come before the result is moved into the session below, since it reads the
        // context out of it. A "?" on the board turns the second argument false, which leaves the
        // filter unavailable.
        filter.update(shown.context, !AnalysisInputs::holdsUnknown(cards));
        session.highlight().setFilter(&filter);
        session.setAnalysisShown(std::move(shown));
        QCoreApplication::processEvents();
    }

    // A missing label records a failure but doesn't stop the test, so an empty static row is
    // returned in place of a null dereference. To check that a row is absent, ask view->row()
    // directly, as this helper would fail the test.
    const StatsView::Row& row(const QString& label) const
    {
        const StatsView::Row* found = view->row(label);
        EXPECT_TRUE(found) << label.toStdString();
        static const StatsView::Row none;
        return found ? *found : none;
    }
    // The point sits on the row's middle line, 20 px right of its centre. Clicks here reach the
    // filter and highlight, not the fold.
    QPoint rowPoint(const QString& label) const { return row(label).rect.center().toPoint() + QPoint(20, 0); }
    // Lays the row out again with the same spec, width and workspace scale to find its chevron.
    // That layout is relative to the row, so the row's top left is added. A row without a chevron
    // records a failure and yields its top-left corner.
    QPoint chevronPoint(const QString& label) const
    {
        const StatsView::Row& r = row(label);
        const AnalysisRow::Layout layout = AnalysisRow::layout(r.spec, r.rect.width(), view->ws());
        EXPECT_TRUE(layout.chevron) << label.toStdString();
        return (r.rect.topLeft() + (layout.chevron ? layout.chevron->center() : QPointF())).toPoint();
    }
    void open(const QString& label) { QTest::mouseClick(view, Qt::LeftButton, {}, chevronPoint(label)); }

    // Saves four images per name: light and dark, each at scale 1 and 1.5. For "river" in dark at
    // 1.5 the window is 570 by 1350 and the file is stats-view-river-dark-ws1.5.png. The light
    // theme, scale 1 and the 380 by 900 window are put back at the end, so checks that follow a
    // render see the usual geometry.
    void render(const QString& name)
    {
        const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
        ASSERT_TRUE(folder.mkpath(u"."_s));
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            theme.setMode(appearance == Appearance::light ? ThemeMode::light : ThemeMode::dark);
            for (const double ws : {1.0, 1.5}) {
                context->setScale(ws);
                window->resize(int(380 * ws), int(900 * ws));
                QCoreApplication::processEvents();
                // Twice the pixels with a device pixel ratio of 2 keeps painting in the view's own
                // coordinates. The surface colour is filled in by hand because DrawChildren alone
                // leaves out the widget's background.
                QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
                image.fill(Palette::surface.resolve(appearance));
                view->render(&image, {}, {}, QWidget::DrawChildren);
                const QString file = u"stats-view-%1-%2-ws%3.png"_s.arg(
                    name, appearance == Appearance::light ? u"light"_s : u"dark"_s, QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
            }
        }
        theme.setMode(ThemeMode::light);
        context->setScale(1);
        window->resize(380, 900);
        QCoreApplication::processEvents();
    }

    RecordingTourStepHook tour;
    std::unique_ptr<AnalysisFoldScope> scope;
    StatsView* view = nullptr;
};

TEST_F(StatsViewTest, RowsAndHeadersCarryTheirHelp)
{
    publish({"As", "7d", "2c"});
    EXPECT_EQ(row(u"Three of a Kind"_s).help, rowHint);
    EXPECT_EQ(StatsView::rowHelp(true, false), u"Pinned to this spot · "_s + rowHint);
    // Writing every fold id opens all parents at once, so the muted row can be found among the
    // drawn ones. The layout is read straight after, with no event processing between, so the tree
    // has to follow the preference at once.
    prefs->setString(AnalysisFolding::openedKey, QString::fromStdString(AnalysisCatalog::joinedKeys(
                                                     {view->foldIDs().begin(), view->foldIDs().end()})));
    const auto muted = std::ranges::find_if(view->currentLayout().rows, [](const auto& r) { return r.spec.muted; });
    ASSERT_NE(muted, view->currentLayout().rows.end());
    EXPECT_EQ(muted->help, u"Hands counted here that sit in none of the rows above"_s);
    EXPECT_EQ(view->helpAt(muted->rect.center()), muted->help);

    // Headers without figures are skipped, so this count keeps the loop from passing without
    // having checked anything.
    int withFigures = 0;
    for (const StatsView::Header& header : view->currentLayout().headers) {
        if (!header.figures)
            continue;
        ++withFigures;
        // The made-hands section is the one whose help leaves out the sentence about overlapping
        // rows; every other header with figures must carry it.
        const bool made = header.headerKey == "sec.made";
        EXPECT_EQ(header.help, made ? u"This section's hands · Click: cycle filter (keep → delete → clear)"_s
                                    : u"This section's hands · Rows can overlap: one hand can be two things at "
                                      "once · Click: cycle filter (keep → delete → clear)"_s);
        EXPECT_EQ(view->helpAt(header.figures->center()), header.help);
    }
    EXPECT_GE(withFigures, 3);
    const StatsView::Row& trips = row(u"Three of a Kind"_s);
    // Help depends on the position within the row: the chevron explains folding while the body
    // shows the row hint. It says "Fold" here because all parents were opened above.
    EXPECT_EQ(view->helpAt(QPointF(chevronPoint(u"Three of a Kind"_s))),
              u"Fold the sub-rows · Alt-click: the whole subtree"_s);
    EXPECT_EQ(trips.spec.fold, AnalysisRow::Fold::open);
}

TEST_F(StatsViewTest, ClicksOnARowCycleItsFilterHighlightAndHoverLightsItsHands)
{
    publish({"As", "7d", "2c"});
    const QPoint trips = rowPoint(u"Three of a Kind"_s);
    FilterModel& filter = session.activeFilters();
    HighlightModel& highlight = session.highlight();
    // The key is copied out of the row, so it stays usable however the clicks below change the
    // layout.
    const std::string key = *row(u"Three of a Kind"_s).click.key;

    QTest::mouseMove(view, trips);
    EXPECT_EQ(highlight.hoverKey(), key);
    EXPECT_TRUE(highlight.peekCombos() && !highlight.peekCombos()->isEmpty());

    // The clicks build on each other. A plain click takes the filter from none to keep, and
    // Alt-click then sets delete. Ctrl-click adds the key to the sticky highlights, and
    // Ctrl+Alt-click takes the outline away again, both leaving the filter on delete.
    QTest::mouseClick(view, Qt::LeftButton, {}, trips);
    EXPECT_EQ(filter.mode(key), StatFilterMode::keep);
    EXPECT_EQ(row(u"Three of a Kind"_s).spec.filter, StatFilterMode::keep);
    EXPECT_EQ(tour.steps, std::vector<std::string>{key});
    QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, trips);
    EXPECT_EQ(filter.mode(key), StatFilterMode::delete_);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, trips);
    EXPECT_EQ(filter.mode(key), StatFilterMode::delete_);
    EXPECT_TRUE(highlight.stickyKeys().contains(key));
    EXPECT_TRUE(row(u"Three of a Kind"_s).outlined);
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, trips);
    EXPECT_FALSE(row(u"Three of a Kind"_s).outlined);
    EXPECT_EQ(filter.mode(key), StatFilterMode::delete_);
    // A row click never writes the open ids.
    EXPECT_FALSE(prefs->contains(AnalysisFolding::openedKey));

    // Leaving the tree clears the hover on the grid.
    QTest::mouseMove(window.get(), QPoint(2, 2));
    // The Leave event is sent by hand, so the check doesn't depend on the platform producing one
    // for the simulated move.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    EXPECT_EQ(highlight.hoverKey(), std::nullopt);
}

TEST_F(StatsViewTest, TheSectionFiguresCycleTheSectionAndTheMenuKeepsDeletesAndClears)
{
    publish({"As", "7d", "2c"});
    // The header key is optional, so the sought value is wrapped in an optional too, and headers
    // without a key simply don't match.
    const auto made = std::ranges::find(view->currentLayout().headers, std::optional<std::string>("sec.made"),
                                        &StatsView::Header::headerKey);
    ASSERT_NE(made, view->currentLayout().headers.end());
    ASSERT_TRUE(made->figures);
    // Alt is held on purpose: on a row it would delete, but on section figures the first click
    // still gives keep.
    QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, made->figures->center().toPoint());
    EXPECT_EQ(session.activeFilters().mode("sec.made"), StatFilterMode::keep);

    const std::string key = *row(u"Three of a Kind"_s).click.key;
    // This click puts the row on keep first, which is why the menu's first entry is then expected
    // to be checked.
    QTest::mouseClick(view, Qt::LeftButton, {}, rowPoint(u"Three of a Kind"_s));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, rowPoint(u"Three of a Kind"_s),
                                view->mapToGlobal(rowPoint(u"Three of a Kind"_s)));
    QCoreApplication::sendEvent(view, &menuEvent);
    // Sending the event returns while the menu is still open, so its entries can be triggered from
    // here. Index 1 deletes, and the separator at index 2 sets the fourth entry apart.
    QMenu* menu = view->contextMenu();
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), u"Keep"_s);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[1]->trigger();
    EXPECT_EQ(session.activeFilters().mode(key), StatFilterMode::delete_);
    menu->close();
}

TEST_F(StatsViewTest, WithAnUnknownCardFilterGesturesAreInertWhileFoldingWorks)
{
    // The unknown turn card makes the filter unavailable. Plain, Alt and Ctrl clicks, hovering and
    // the context menu must then leave no trace, and section headers lose their clickable figures.
    publish({"As", "7d", "2c", "?"});
    ASSERT_FALSE(session.activeFilters().filterAvailable());
    const QString trips = u"Three of a Kind"_s;
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::AltModifier}, Qt::KeyboardModifiers{Qt::ControlModifier}})
        QTest::mouseClick(view, Qt::LeftButton, modifiers, rowPoint(trips));
    QTest::mouseMove(view, rowPoint(trips));
    EXPECT_TRUE(session.activeFilters().modes().empty());
    EXPECT_TRUE(session.highlight().stickyKeys().empty());
    EXPECT_EQ(session.highlight().hoverKey(), std::nullopt);
    for (const StatsView::Header& header : view->currentLayout().headers)
        EXPECT_FALSE(header.figures);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, rowPoint(trips), view->mapToGlobal(rowPoint(trips)));
    QCoreApplication::sendEvent(view, &menuEvent);
    EXPECT_FALSE(view->contextMenu());

    EXPECT_EQ(row(trips).spec.fold, AnalysisRow::Fold::folded);
    // Folding goes through the preferences and not through the filter, so the chevron still opens
    // the row.
    open(trips);
    EXPECT_EQ(row(trips).spec.fold, AnalysisRow::Fold::open);
    render(u"unknown-turn"_s);
}

TEST_F(StatsViewTest, RowsFoldThroughTheSharedIdsAndAltClosesTheWholeSubtree)
{
    // No parent has been opened yet, so the "Set" sub-row is absent until its parent's chevron is
    // clicked. The view has also handed its parent ids to the scope, where the fold button finds
    // them.
    publish({"As", "7d", "2c"});
    EXPECT_FALSE(view->row(u"Set"_s));
    ASSERT_FALSE(view->foldIDs().empty());
    EXPECT_EQ(scope->ids().parents, view->foldIDs());
    const StatsView::Row& trips = row(u"Three of a Kind"_s);
    EXPECT_EQ(trips.spec.fold, AnalysisRow::Fold::folded);
    open(u"Three of a Kind"_s);
    EXPECT_EQ(prefs->string(AnalysisFolding::openedKey), u"p.trips"_s);
    ASSERT_TRUE(view->row(u"Set"_s));
    // A sub-row keeps its parent's colour.
    EXPECT_EQ(row(u"Set"_s).spec.hue, row(u"Three of a Kind"_s).spec.hue);
    EXPECT_EQ(row(u"Set"_s).spec.level, 1);

    // Another spot's tree opens the same rows.
    SpotSession other{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    // The second view has its own session and neither tour hook nor scope; the preferences are
    // what it shares with the first. AA and 77 both make sets on this flop, so it too has a "Three
    // of a Kind" row, already open.
    StatsView second({other, *prefs, theme, nullptr, nullptr, {}});
    second.resize(360, 800);
    const AnalysisSettingsReader settings(*prefs, SpotOverrideLayer::lookup(&other));
    other.setAnalysisShown(recordedResult(treeBoard({"As", "7d", "2c"}), treeCombos("AA,77"), settings));
    ASSERT_TRUE(second.row(u"Three of a Kind"_s));
    EXPECT_EQ(second.row(u"Three of a Kind"_s)->spec.fold, AnalysisRow::Fold::open);

    // Alt on an open parent closes it and everything open below it.
    std::set<std::string> all(view->foldIDs().begin(), view->foldIDs().end());
    // This id belongs to no row of this tree. It has to survive both Alt-clicks, as closing a
    // subtree may remove just that subtree's ids.
    all.insert("p.elsewhere");
    prefs->setString(AnalysisFolding::openedKey, QString::fromStdString(AnalysisCatalog::joinedKeys(all)));
    // A copy, because the list of subtree ids is still needed after the clicks have changed the
    // tree. The list starts with the row's own id.
    const AnalysisRowClick tripsClick = row(u"Three of a Kind"_s).click;
    ASSERT_EQ(tripsClick.subtree.front(), "p.trips");
    QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, chevronPoint(u"Three of a Kind"_s));
    std::set<std::string> open = AnalysisFolding::openIDs(*prefs);
    for (const std::string& id : tripsClick.subtree)
        EXPECT_FALSE(open.contains(id)) << id;
    EXPECT_TRUE(open.contains("p.elsewhere"));
    // Every id was open beforehand, so exactly the subtree's ids are gone. A second Alt-click on
    // the now closed parent opens the whole subtree again and restores the full set.
    EXPECT_EQ(open.size(), all.size() - tripsClick.subtree.size());
    QTest::mouseClick(view, Qt::LeftButton, Qt::AltModifier, chevronPoint(u"Three of a Kind"_s));
    open = AnalysisFolding::openIDs(*prefs);
    EXPECT_EQ(open, all);
    render(u"flop-open"_s);
}

TEST_F(StatsViewTest, TheFoldButtonExpandsOrCollapsesThisTreeAndHidesWithoutParents)
{
    QWidget tools;
    // The button works from the scope and the preferences without knowing the view, so it can sit
    // in a widget of its own. That widget is shown because a child of a hidden parent is not
    // visible either.
    auto* button = new AnalysisFoldButton(*scope, *prefs, theme, &tools);
    tools.show();
    publish({"As", "7d", "2c"});
    ASSERT_FALSE(scope->ids().parents.empty());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), u"Expand all rows"_s);
    EXPECT_EQ(button->helpText(), u"Expand all rows"_s);
    // Expanding adds this tree's parents to the ids already stored, and collapsing removes only
    // those. An id from elsewhere therefore comes through both clicks, and "p.other" is all that
    // is left at the end.
    prefs->setString(AnalysisFolding::openedKey, u"p.other"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    std::set<std::string> expected(scope->ids().parents.begin(), scope->ids().parents.end());
    expected.insert("p.other");
    EXPECT_EQ(AnalysisFolding::openIDs(*prefs), expected);
    EXPECT_EQ(button->accessibleName(), u"Collapse all rows"_s);
    EXPECT_EQ(button->helpText(), u"Collapse all rows (parents only — the flat list)"_s);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(prefs->string(AnalysisFolding::openedKey), u"p.other"_s);

    // Two board cards: only the note, no parents, no button.
    publish({"As", "7d"});
    EXPECT_TRUE(scope->ids().parents.empty());
    EXPECT_FALSE(button->isVisible());
}

TEST_F(StatsViewTest, AMarkedRowDrawsItsPinBarAndBarsFollowTheSpotsOverride)
{
    // The preference is off and the spot's override on, so the row comes from the override and
    // bears the spot's mark. AA, 77 and 22 make sets on this flop, which leaves KK and 55 as
    // pocket pairs that are still one pair. That parent is opened up front so its sub-rows are
    // laid out.
    prefs->setBoolean(u"analysisPocketPairRow"_s, false);
    session.setAnalysisOverrides({{"analysisPocketPairRow", "true"}});
    prefs->setString(AnalysisFolding::openedKey, u"p.onePair"_s);
    publish({"As", "7d", "2c"}, "AA,77,22,KK,55,AKs,KQs,T9s");
    const auto marked = std::ranges::find_if(view->currentLayout().rows, &StatsView::Row::marked);
    ASSERT_NE(marked, view->currentLayout().rows.end());
    EXPECT_TRUE(marked->help.startsWith(u"Pinned to this spot · "_s));
    // At scale 1.5 the bar runs from 9 to 6 px left of the row, so it lies outside the row's
    // rectangle and covers none of its content.
    const QRectF bar = StatsView::pinBar(marked->rect, 1.5);
    EXPECT_DOUBLE_EQ(bar.width(), 3);
    EXPECT_DOUBLE_EQ(bar.left(), marked->rect.left() - 9);
    EXPECT_DOUBLE_EQ(bar.height(), marked->rect.height());
    // The bar is no element of its own: the tree's children are its rows and figures.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view);
    int figures = 0;
    for (const StatsView::Header& header : view->currentLayout().headers)
        figures += header.figures ? 1 : 0;
    EXPECT_EQ(tree->childCount(), int(view->currentLayout().rows.size()) + figures);
    EXPECT_EQ(tree->child(0)->role(), QAccessible::TreeItem);
    // A row's name carries the figures drawn on it: the bridge to screen readers drops values.
    const QString firstName = tree->child(0)->text(QAccessible::Name);
    // The row's name is escaped so that characters with a meaning in patterns match literally. A
    // name such as "Pair, 25%, 4 combos" fits, as does the singular "1 combo".
    EXPECT_TRUE(QRegularExpression(u"^"_s + QRegularExpression::escape(view->currentLayout().rows[0].spec.name) +
                                   u", [0-9.]+%, [0-9.,]+ combos?$"_s)
                    .match(firstName)
                    .hasMatch())
        << firstName.toStdString();
    render(u"flop-marked"_s);

    EXPECT_TRUE(row(u"Three of a Kind"_s).spec.showsBar);
    // The spot's override wins in both directions: bars go with the preference off, return when
    // the override says true, and go again when the override says false although the preference is
    // back on.
    prefs->setBoolean(u"analysisPercentageBars"_s, false);
    EXPECT_FALSE(row(u"Three of a Kind"_s).spec.showsBar);
    session.setAnalysisOverrides({{"analysisPercentageBars", "true"}});
    EXPECT_TRUE(row(u"Three of a Kind"_s).spec.showsBar);
    prefs->setBoolean(u"analysisPercentageBars"_s, true);
    session.setAnalysisOverrides({{"analysisPercentageBars", "false"}});
    EXPECT_FALSE(row(u"Three of a Kind"_s).spec.showsBar);
}

TEST_F(StatsViewTest, SharesAreOfTheTotalAndEmptyRowsAreNotDrawn)
{
    // The layout function is static and takes a hand-built tree, so exact counts can be tried
    // without a board. Both parents are listed as open, so a sub-row that is missing was dropped
    // for being empty and not for being folded.
    AnalysisTree tree;
    AnalysisTreeSection section;
    section.title = u"Made Hands"_s;
    StatNode parent{u"Pair"_s, 4, AnalysisRowHue{}, "pair", "p.pair", false, false, {}};
    parent.children = {StatNode{u"Top"_s, 1e-9, {}, "top", std::nullopt, false, false, {}},
                       StatNode{u"Mid"_s, 4, {}, "mid", std::nullopt, false, false, {}}};
    StatNode childless{u"Gone"_s, 0,     {},    "gone",
                       "p.gone",  false, false, {StatNode{u"Under"_s, 2, {}, "under", std::nullopt, false, false, {}}}};
    section.rows = {parent, childless};
    tree.sections = {section};
    StatsView::Marks marks{
        {"p.pair", "p.gone"}, true, [](const std::string&) { return StatFilterMode::none; }, {}, true, 16, {}};
    // Of 16 combos in total, "Pair" holds 4, hence 25 percent. "Top" with 1e-9 combos counts as
    // empty, and "Gone" with 0 takes its child "Under" away with it, though that one holds 2.
    // "Pair" and "Mid" remain.
    const StatsView::Layout layout = StatsView::layout(tree, marks, 300, 1);
    ASSERT_EQ(layout.rows.size(), 2u);
    EXPECT_EQ(layout.rows[0].spec.name, u"Pair"_s);
    EXPECT_DOUBLE_EQ(layout.rows[0].spec.share, 25);
    EXPECT_EQ(layout.rows[1].spec.name, u"Mid"_s);
    // A total of zero must give a share of 0 and not the result of a division by zero.
    marks.total = 0;
    EXPECT_DOUBLE_EQ(StatsView::layout(tree, marks, 300, 1).rows[0].spec.share, 0);
}

TEST_F(StatsViewTest, RendersPreflopAndRiver)
{
    // With no board cards the tree has other sections, starting with "Strength".
    publish({});
    ASSERT_FALSE(view->tree().sections.empty());
    EXPECT_EQ(view->tree().sections[0].title, u"Strength"_s);
    render(u"preflop"_s);
    publish({"As", "7d", "2c", "Kh", "9s"});
    render(u"river"_s);
}

namespace {

// The index of a drawn row among the layout's rows.
std::size_t statsRowIndex(const StatsView& view, const QString& label)
{
    const auto& rows = view.currentLayout().rows;
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const StatsView::Row& r) { return r.spec.name == label; });
    // An unknown label gives the number of rows, one past the last index, so callers check the
    // result against the size before using it.
    return std::size_t(found - rows.begin());
}

} // namespace

TEST_F(StatsViewTest, ByKeysUpAndDownMoveSpaceCyclesTheFilterAndLeftAndRightFold)
{
    publish({"As", "7d", "2c"});
    // Key events need the focus, and a widget reports focus only in an active window, so the test
    // waits for activation first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    const std::size_t trips = statsRowIndex(*view, u"Three of a Kind"_s);
    ASSERT_LT(trips, view->currentLayout().rows.size());
    EXPECT_EQ(view->currentRow(), 0u);
    // The current row starts at 0, so pressing Down as many times as the row's index lands on it.
    // The Up and Down after that step away and back, so Space acts on this row.
    for (std::size_t step = 0; step < trips; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(view->currentRow(), trips);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->currentRow(), trips == 0 ? 0 : trips - 1);
    if (trips > 0)
        QTest::keyClick(view, Qt::Key_Down);

    const std::string key = *row(u"Three of a Kind"_s).click.key;
    FilterModel& filter = session.activeFilters();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(filter.mode(key), StatFilterMode::keep);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(filter.mode(key), StatFilterMode::delete_);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(filter.mode(key), StatFilterMode::none);

    // Right opens the sub-rows, Left folds them; the other way round does nothing.
    EXPECT_EQ(row(u"Three of a Kind"_s).spec.fold, AnalysisRow::Fold::folded);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(row(u"Three of a Kind"_s).spec.fold, AnalysisRow::Fold::folded);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(row(u"Three of a Kind"_s).spec.fold, AnalysisRow::Fold::open);
    EXPECT_TRUE(view->row(u"Set"_s));
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(row(u"Three of a Kind"_s).spec.fold, AnalysisRow::Fold::folded);

    // The last row is as far as Down goes, and the focused row is the focused child.
    for (std::size_t step = 0; step < view->currentLayout().rows.size() + 2; ++step)
        QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->currentRow(), view->currentLayout().rows.size() - 1);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(view);
    // Rows come first among the accessible children, so a row's index is also its child index.
    EXPECT_TRUE(tree->child(int(view->currentRow()))->state().focused);
}

} // namespace statsviewtest
