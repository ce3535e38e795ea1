/*
 * Renders the workspace page, or parts of it, to PNG files under CORVANE_RENDER_DIR, in the light
 * and dark themes and at scales 1.0 and 1.5. The pictures are not compared with a reference: a
 * test fails when a picture cannot be saved or when a check on geometry or state made beside it
 * does not hold. A round sets the theme and preferences, sizes a page, runs the event loop until
 * layout has settled, checks and then paints. Theme, block visibility and preferences belong to
 * the fixture and carry over from one round to the next, so a round sets what it depends on.
 */
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/main/ActionStripView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

TEST_F(WorkspaceViewTest, RendersAPageInLightAndDarkAtTwoScales)
{
    // One spot serves all four pictures; the page is built anew for each, and the window takes it
    // along when it leaves scope.
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    spot.setNotes(u"BTN opens, BB calls\nFlop check-check"_s);
    spot.setDeadCards({"Qd"});
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            QWidget window;
            WorkspaceView* view = pageAtScale(window, spot, scale);
            const QSize size = window.size();
            window.show();
            // The order matters: the first turns let the shown page get as far as its wait,
            // elapse() ends that wait, and the second turns deliver what follows. Painting sooner
            // would show the page before its analysis.
            runEventLoopTurns();
            wait.elapse();
            runEventLoopTurns();
            // The header is 52 high at scale 1, so 78 is expected at 1.5.
            EXPECT_EQ(view->handHeader().height(), int(std::lround(52 * scale)));
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            // A QImage made from a size has uninitialised pixels, and the view may not paint each
            // of them, so it is cleared first.
            image.fill(Qt::transparent);
            view->render(&image);
            const QString name =
                u"workspace-page-%1-%2x.png"_s.arg(mode == ThemeMode::light ? u"light"_s : u"dark"_s).arg(scale);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
        }
    }
}

// Nine players, blinds 50/100: everyone limps, the flop is checked through and the turn is
// bet and called round the table, so that its row wraps.
SpotReplayStore::Plan nineHandedHand()
{
    using Act = SpotReplayStore::ActionPlan;
    SpotReplayStore::Plan plan;
    plan.bigBlindChips = 100;
    plan.smallBlindChips = 50;
    const char* positions[] = {"UTG", "UTG+1", "MP", "LJ", "HJ", "CO", "BTN", "SB", "BB"};
    // Ids run from p0 to p8 and match the index in positions, so p7 is the SB and p8 the BB. Seats
    // count from 1. Stacks differ by 37, from 10000 to 10296, which keeps the players apart. Only
    // p6, on the BTN, has the flag set and hole cards.
    for (int i = 0; i < 9; ++i)
        plan.players.push_back({"p" + std::to_string(i),
                                i + 1,
                                positions[i],
                                10000 + 37 * i,
                                i == 6,
                                i == 6 ? std::vector<std::string>{"Ah", "Kd"} : std::vector<std::string>{},
                                {}});
    // The blinds are posts of their own, ahead of the calls.
    std::vector<Act> preflop{Act{"p7", ReplayVerb::post, 50, false}, Act{"p8", ReplayVerb::post, 100, false}};
    for (int i = 0; i < 7; ++i)
        preflop.push_back({"p" + std::to_string(i), ReplayVerb::call, 100, false});
    // An amount is what the action adds, not the total: the SB has 50 in already and calls 50 more
    // to reach 100, and the BB has nothing to add and checks.
    preflop.push_back({"p7", ReplayVerb::call, 50, false});
    preflop.push_back({"p8", ReplayVerb::check, 0, false});
    std::vector<Act> flop;
    std::vector<Act> turn{Act{"p7", ReplayVerb::bet, 2540, false}};
    // After the flop the SB acts first, so the order is 7, 8, then 0 to 6. The turn below keeps
    // that order without 7, who made the bet the others call.
    for (const int i : {7, 8, 0, 1, 2, 3, 4, 5, 6})
        flop.push_back({"p" + std::to_string(i), ReplayVerb::check, 0, false});
    for (const int i : {8, 0, 1, 2, 3, 4, 5, 6})
        turn.push_back({"p" + std::to_string(i), ReplayVerb::call, 2540, false});
    // Each street carries the whole board so far, not just its new card.
    plan.streets = {{HHStreet::preflop, {}, 0, preflop},
                    {HHStreet::flop, {"Ah", "7d", "2c"}, 900, flop},
                    {HHStreet::turn, {"Ah", "7d", "2c", "Ks"}, 900, turn}};
    return plan;
}

TEST_F(WorkspaceViewTest, RendersANineHandedHandWithEveryEntryInsideItsRowAndTheFeltInsideTheBlock)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const auto stored = storedSpot("Nine");
    // The hand is attached and the store refreshed before the tab opens, so the session taken from
    // the tabs belongs to a spot that already has its hand.
    SpotReplayStore::attach(nineHandedHand(), *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    for (auto [mode, modeName] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            for (const char* handMode : {"text", "table"}) {
                // Written before the page is built, since the checks below expect the Hand block
                // to come up in this mode.
                defaults->setString(handBlockViewModeKey, QString::fromLatin1(handMode));
                QWidget window;
                // The context is not handed to the view. The two share only the window as parent,
                // and the window owns both.
                auto* context = new WorkspaceContext(&window);
                // Shown first at the other scale: the rows must follow a change of scale too.
                context->setScale(scale > 1 ? 1.0 : 1.5);
                auto* view = new WorkspaceView(spot, services(), &window);
                window.resize(int(900 * scale), int(760 * scale));
                view->resize(window.size());
                window.show();
                runEventLoopTurns();
                context->setScale(scale);
                // The Hand block 565 wide, or as narrow as the window lets it be at the scale.
                const int wanted = scale > 1 ? 0 : 565;
                int width = int(900 * scale);
                QWidget* card = nullptr;
                // The block's width follows from the layout and cannot be set directly, so the
                // window is corrected by the difference and laid out again. A block of 600 in a
                // window of 900 makes the next window 865. Four passes bound the search, and a
                // width still off after them is reported by the check that follows.
                for (int pass = 0; pass < 4; ++pass) {
                    window.resize(width, int(760 * scale));
                    view->resize(window.size());
                    window.show();
                    runEventLoopTurns();
                    card = view->blockColumns().block(QString::fromStdString(SpotColumn::handKey));
                    ASSERT_NE(card, nullptr);
                    if (wanted == 0 || card->width() == wanted)
                        break;
                    width += wanted - card->width();
                }
                const QString file = folder.filePath(u"workspace-nine-handed-%1-%2@%3.png"_s.arg(
                    QString::fromLatin1(handMode), QString::fromLatin1(modeName), QString::number(scale)));
                SCOPED_TRACE(file.toStdString());
                if (wanted > 0) {
                    EXPECT_EQ(card->width(), wanted);
                }
                // The first cast is unchecked and relies on the columns holding BlockCard widgets;
                // the second is checked and gives null when the content is of another type.
                auto* hand = qobject_cast<HandBlockView*>(static_cast<BlockCard*>(card)->content());
                ASSERT_NE(hand, nullptr);
                // Geometry is relative to the parent, so the rectangle is mapped to the card
                // before the two are compared. The rows and entries below are mapped in the same
                // way.
                const QRect inside = QRect(hand->mapTo(card, QPoint(0, 0)), hand->size());
                EXPECT_TRUE(card->rect().contains(inside));
                if (std::string_view(handMode) == "text") {
                    // One row for each street of the plan: preflop, flop and turn.
                    ASSERT_EQ(hand->textRows().size(), 3u);
                    for (const HandStreetRowView* row : hand->textRows()) {
                        // Height depends on width once entries wrap. A row that kept the height of
                        // its earlier scale or width would fall short here and cut off its last
                        // line.
                        EXPECT_GE(row->height(), row->heightForWidth(row->width()));
                        EXPECT_TRUE(hand->rect().contains(QRect(row->mapTo(hand, QPoint(0, 0)), row->size())));
                        for (const HandEntryText* entry : row->entryTexts()) {
                            const QRect at(entry->mapTo(row, QPoint(0, 0)), entry->size());
                            EXPECT_TRUE(row->rect().contains(at)) << entry->accessibleName().toStdString();
                        }
                    }
                } else {
                    ASSERT_NE(hand->felt(), nullptr);
                    // The felt is in the coordinates of its own widget, so it is compared with
                    // that widget's rect without mapping.
                    const QRectF felt = hand->felt()->scene().felt;
                    EXPECT_FALSE(felt.isEmpty());
                    EXPECT_TRUE(QRectF(hand->felt()->rect()).contains(felt));
                    EXPECT_LE(hand->felt()->width(), hand->width());
                }
                QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                window.render(&image);
                EXPECT_TRUE(image.save(file));
            }
        }
    }
}

TEST_F(WorkspaceViewTest, RendersTwoColumnsOneColumnAndTheAllHiddenNote)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    spot.setNotes(u"Villain 1 called the flop\nA second line"_s);
    struct Case {
        const char* name;
        QSize size;
        bool allHidden;
        int columns;
    };
    // Sizes are at scale 1 and grow with the scale, while the expected columns stay the same. At
    // 1.5 the "one" page is 2100 wide, more than the 1900 that gives two columns at scale 1, so a
    // layout that ignored the scale when counting columns would fail.
    const Case cases[] = {{"two", QSize(1900, 900), false, 2},
                          {"one", QSize(1400, 900), false, 1},
                          {"hidden", QSize(1400, 900), true, 1}};
    for (auto [mode, modeName] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            for (const Case& c : cases) {
                // Visibility outlives the page, so each entry is set either way in each case.
                // Without that, the blocks hidden by the last case would be missing from "two" in
                // the next round.
                for (const Blocks::Entry& entry : Blocks::all())
                    blocks.setVisible(entry.key, !c.allHidden && entry.defaultVisible);
                runEventLoopTurns();
                QWidget window;
                auto* context = new WorkspaceContext(&window);
                context->setScale(scale);
                auto* view = new WorkspaceView(spot, services(), &window);
                window.resize(c.size * scale);
                view->resize(c.size * scale);
                window.show();
                runEventLoopTurns();
                const QString file = folder.filePath(
                    u"workspace-columns-%1-%2@%3.png"_s.arg(QString::fromLatin1(c.name), QString::fromLatin1(modeName))
                        .arg(scale));
                SCOPED_TRACE(file.toStdString());
                const BlockColumnsView& columns = view->blockColumns();
                EXPECT_EQ(columns.inputs().blockColumns, c.columns);
                // Checked in both directions: the note must be there when no block is visible and
                // absent otherwise.
                EXPECT_EQ(columns.hiddenNote() != nullptr, c.allHidden);
                if (!c.allHidden) {
                    EXPECT_NE(columns.plan().notesFill, std::nullopt);
                    const QWidget* notes = columns.block(u"blockNotesVisible"_s);
                    ASSERT_NE(notes, nullptr);
                    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The
                    // notes must end 14 above the foot of the columns, or 21 at scale 1.5, which
                    // shows that they fill the height left over.
                    EXPECT_EQ(notes->geometry().bottom() + 1, int(std::lround(columns.height() - 14 * scale)));
                }
                QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                window.render(&image);
                EXPECT_TRUE(image.save(file));
            }
        }
    }
}

// The Board row as the block area shows it, with room under it for the picker's popover.
TEST_F(WorkspaceViewTest, RendersTheBoardRowEmptyWithGhostsWithItsPickerAndFolded)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // Made once and kept for the whole test: the "ghosts" case refers to it and attaches its hand
    // to it anew in each of the four rounds.
    const std::shared_ptr<SpotModel> played = storedSpot("Played");
    struct Case {
        const char* name;
        // A function rather than a spot, so that each round opens a fresh one after the theme and
        // the folded state are set.
        std::function<SpotSession&()> open;
        bool folded;
        bool picker;
    };
    const Case cases[] = {
        {"empty", [&]() -> SpotSession& { return newSpot(); }, false, false},
        {"ghosts",
         [&]() -> SpotSession& {
             // The hand runs on to Jc and Th, while the board is set to its flop only. The last
             // two slots are thus empty on a spot whose hand knows their cards.
             SpotSession& spot = openPlayedHand(*tabs, *store, *played);
             spot.boardSlots().setBoard({"Ah", "Kd", "Qs"});
             return spot;
         },
         false, false},
        {"picker",
         [&]() -> SpotSession& {
             return newSpot({"Ah", "7d", "2c"});
         },
         false, true},
        {"folded",
         [&]() -> SpotSession& {
             return newSpot({"As", "Kh", "?"});
         },
         true, false},
    };
    for (auto [mode, modeName] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            for (const Case& c : cases) {
                // Set in each case, unfolded too, because the state is kept in the fixture and
                // "folded" would otherwise leak into the next round.
                blocks.setFolded(Blocks::boardKey, c.folded);
                SpotSession& spot = c.open();
                QWidget window;
                auto* context = new WorkspaceContext(&window);
                context->setScale(scale);
                auto* view = new WorkspaceView(spot, services(), &window);
                const QSize size(int(1400 * scale), int(820 * scale));
                window.resize(size);
                view->resize(size);
                window.show();
                // The picker case sends a real mouse click, so the window has to be on screen
                // first.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                runEventLoopTurns();
                runEventLoopTurns();
                Block& board = *view->blockCards()[0];
                // Guards the assumption that the Board row comes first among the block cards,
                // before the code below relies on it.
                ASSERT_EQ(board.objectName(), Blocks::boardKey);
                EXPECT_EQ(board.spec().isFolded, c.folded);
                if (c.picker) {
                    BoardSelectorView& editor = boardEditorOf(*view);
                    // Chips count from 0. The flop fills 0 to 2, so chip 3 is the first empty one,
                    // the turn.
                    clickBoardChip(*editor.chip(3));
                    EXPECT_TRUE(editor.pickerAnchor()->panel().isShown());
                }
                // Covers the row and the columns together, in the coordinates of their parent, and
                // only its corner and width are used. The height is fixed at 620 with the picker
                // and 260 without, times the scale: 930 and 390 at 1.5.
                const QRect area = view->blockColumns().geometry().united(board.geometry());
                const QRect shot(view->blockColumns().parentWidget()->mapTo(&window, area.topLeft()),
                                 QSize(area.width(), int((c.picker ? 620 : 260) * scale)));
                const QString file = folder.filePath(
                    u"workspace-board-%1-%2@%3.png"_s.arg(QString::fromLatin1(c.name), QString::fromLatin1(modeName))
                        .arg(scale));
                EXPECT_TRUE(window.grab(shot).save(file)) << file.toStdString();
            }
        }
    }
    theme.setMode(ThemeMode::light);
}

TEST_F(WorkspaceViewTest, RendersTheRangeColumnWithTheStripAndTheDropBorder)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(test::stripHand().plan, *stored, *store, true);
    store->refresh();
    // Switched on before the page is built, so that the column has its strip from the start.
    defaults->setBoolean(ActionStripView::shownKey, true);
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    spot.heroModel().applyRange(rangeOf({"AsAh", "KsKh", "AsKs"}));
    // Unlike the other tests, this one keeps a single page for all four rounds, so theme, scale
    // and size change on a live page and it has to follow.
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    auto* view = new WorkspaceView(spot, services(), &window);
    window.show();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            context->setScale(scale);
            const QSize size(int(1240 * scale), int(760 * scale));
            window.resize(size);
            view->resize(size);
            runEventLoopTurns();
            WorkspaceRangeColumn& column = view->rangeColumn();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(u"/tmp/a.crange"_s)});
            // The drag is played by sending the event straight to the column, with no real drag
            // behind it. The URL is only a name: the test creates no such file.
            QDragEnterEvent enter(column.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&column, &enter);
            ASSERT_TRUE(column.isDragTargeted());
            QImage image(column.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            column.render(&image);
            // Ends the drag after painting. If the column stayed targeted, the next round's
            // assertion would pass on the old state.
            QDragLeaveEvent leave;
            QApplication::sendEvent(&column, &leave);
            const QString name =
                u"range-column-%1-%2x.png"_s.arg(mode == ThemeMode::light ? u"light"_s : u"dark"_s).arg(scale);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
        }
    }
}

TEST_F(WorkspaceViewTest, RendersTheFocusRingOfEachPaintedStopInLightAndDarkAtTwoScales)
{
    // The test owns the sample and the tabs get only its id. It is declared ahead of the windows,
    // so it outlives each page that shows it.
    const auto sample = sampleInFront();
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            QWidget window;
            WorkspaceView* view = pageAtScale(window, *sample, scale);
            const QSize size = window.size();
            window.show();
            window.activateWindow();
            // A widget reports focus only while its window is active, so hasFocus() below depends
            // on this wait.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            runEventLoopTurns();
            wait.elapse();
            runEventLoopTurns();
            const auto* analysis = qobject_cast<Block*>(view->blockColumns().block(u"blockAnalysisVisible"_s));
            const auto* nextCard = qobject_cast<Block*>(view->blockColumns().block(u"blockNextCardVisible"_s));
            ASSERT_NE(analysis, nullptr);
            ASSERT_NE(nextCard, nullptr);
            // The last two come from findChild, which gives null when nothing matches; the loop
            // checks each stop before using it.
            const std::vector<std::pair<QString, QWidget*>> stops = {
                {u"grid"_s, &view->grid()},
                {u"turn"_s, boardEditorOf(*view).chip(3)},
                {u"analysis"_s, analysis->findChild<StatsView*>()},
                {u"nextcard"_s, nextCard->findChild<NextCardView*>()},
            };
            for (const auto& [what, stop] : stops) {
                ASSERT_NE(stop, nullptr) << what.toStdString();
                stop->setFocus(Qt::TabFocusReason);
                // Focus arrives as if by Tab and a key press follows. The turn chip gets a bare
                // Shift, which types nothing, and the others get Down. The check after it makes
                // sure that the key has not moved the focus away.
                QTest::keyClick(stop, what == u"turn"_s ? Qt::Key_Shift : Qt::Key_Down);
                runEventLoopTurns();
                EXPECT_TRUE(stop->hasFocus()) << what.toStdString();
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                view->render(&image);
                const QString name = u"workspace-focus-%1-%2-%3x.png"_s.arg(
                    what, mode == ThemeMode::light ? u"light"_s : u"dark"_s, QString::number(scale));
                EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u'/' + name)) << name.toStdString();
            }
        }
    }
}

} // namespace corvane::workspaceviewtest
