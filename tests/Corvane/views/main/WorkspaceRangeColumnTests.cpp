/*
 * Drives a workspace page the way a user would, through posted commands, mouse strokes, drops and
 * dialog answers, and checks what reaches the spot's seat ranges, its undo stack, the range field
 * and the alert band. Fixture objects such as the tabs, defaults, dialogs, store and band are
 * shared between the page and the checks. Work in the page is partly queued, so a check that
 * follows an edit often has to run the event loop first, and the analysis also needs its wait to
 * elapse. Where a test counts undo steps, it empties the undo stack first, so that one undo
 * followed by an empty stack proves a single step.
 */
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/ranges/RangeSizeText.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/SpotSessionRangeFile.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/main/ActionStripView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/LiveResizePicture.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "Corvane/views/ranges/RangeToolsCard.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// The range string the tools card's field shows.
QString shownRangeString(const WorkspaceView& view)
{
    // The cast is unchecked, so this holds only while the field's editor is a QLineEdit.
    return static_cast<const QLineEdit*>(view.rangeColumn().toolsCard().rangeField()->editor())->text();
}

// The band's range-file line; empty without one.
std::string rangeFileLine(const StoreBandModel& band)
{
    // The first alert from the range-file source wins; alerts of other sources are passed over.
    for (const StoreAlert& alert : band.alerts())
        if (alert.source == StoreAlert::Source::rangeFile)
            return alert.message;
    return {};
}

// Runs a whole-range command, its undo and a second command on seat 1, comparing the model with
// the field's text and the size line.
TEST_F(WorkspaceViewTest, SelectAllIsOneUndoStepAndTheRangeColumnShowsIt)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const WeightedRange before = spot.seatModel(1)->weighted();

    post(Command::selectAll);
    // A full range is each two-card hand of a 52-card deck: 52 * 51 / 2 = 1326 combinations.
    EXPECT_DOUBLE_EQ(spot.seatModel(1)->totalWeight(), 1326);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Select All"_s);
    EXPECT_EQ(shownRangeString(*view), RangeField::rangeString(spot.seatModel(1)->composed()));
    EXPECT_EQ(view->rangeColumn().toolsCard().sizeLine()->size(), RangeSizeText(spot.seatModel(1)->totalWeight()));

    spot.undoManager().undo();
    // The field and the model are compared only after the queued updates have run.
    runEventLoopTurns();
    EXPECT_EQ(spot.seatModel(1)->weighted(), before);
    EXPECT_EQ(shownRangeString(*view), RangeField::rangeString(before));

    post(Command::invertRange);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Invert Range"_s);
    // The undo brought back the starting range, which weighs 12 combinations, so its inverse holds
    // the other 1314.
    EXPECT_DOUBLE_EQ(spot.seatModel(1)->totalWeight(), 1326 - 12);
}

TEST_F(WorkspaceViewTest, ClearAllReturnsAMovedTopSliderToZeroWithoutATopStep)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    // topSlider() gives access to the page's own state, so the assignment puts the slider at 35
    // without committing a Top % range.
    view->topSlider() = {35, false};
    post(Command::clearAll);
    EXPECT_DOUBLE_EQ(spot.heroModel().totalWeight(), 0);
    // The name on top of the undo stack is the clear's, which shows that resetting the slider
    // added no Top % step after it.
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Clear Range"_s);
    // The clear sets the flag to true along with the 0; the second half relies on this to tell a
    // reset slider from an untouched one.
    EXPECT_EQ(view->topSlider(), (TopPercentSliderState{0, true}));

    // A slider at 0 is not touched.
    view->topSlider() = {0, false};
    // The slider already stands at 0, so the flag must stay false; had the clear written the state
    // again, it would read true.
    post(Command::clearAll);
    EXPECT_EQ(view->topSlider(), (TopPercentSliderState{0, false}));
}

// Two pages are open on the same command bus, and the one shown last is in front. Both the ranges
// and the import and export logs must name that page alone.
TEST_F(WorkspaceViewTest, OnlyThePageInFrontAnswersTheRangeCommands)
{
    SpotSession& back = newSpot();
    const auto backView = show(back);
    SpotSession& front = newSpot();
    const auto frontView = show(front);
    // The back spot is compared with its own starting weight, so the test does not depend on what
    // range a new spot begins with.
    const double backWeight = back.heroModel().totalWeight();

    post(Command::selectAll);
    EXPECT_DOUBLE_EQ(front.heroModel().totalWeight(), 1326);
    EXPECT_DOUBLE_EQ(back.heroModel().totalWeight(), backWeight);
    post(Command::clearAll);
    post(Command::exportRange);
    post(Command::importRange);
    EXPECT_DOUBLE_EQ(front.heroModel().totalWeight(), 0);
    EXPECT_DOUBLE_EQ(back.heroModel().totalWeight(), backWeight);
    // Comparing whole lists also catches a second answer, either from the back page or from the
    // front page answering twice.
    EXPECT_EQ(exported, std::vector<WorkspaceView*>{frontView.get()});
    EXPECT_EQ(imported, std::vector<WorkspaceView*>{frontView.get()});
}

TEST_F(WorkspaceViewTest, HeldCommandsReachTheSpotOnceItsPageListens)
{
    SpotSession& spot = newSpot();
    // No page exists for the spot yet, so the bus has to keep the command under the spot's id
    // until one listens.
    bus.postWhenListening(spot.id(), Command::importRange);
    EXPECT_TRUE(imported.empty());
    const auto view = show(spot);
    // The list holds the view once: the held command is delivered a single time as the page is
    // shown.
    EXPECT_EQ(imported, std::vector<WorkspaceView*>{view.get()});
}

TEST_F(WorkspaceViewTest, TheRangeFieldFollowsTheSelectedSeatOfThePageInFront)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_EQ(view->rangeField().text(), RangeField::rangeString(spot.heroModel().composed()));

    view->selectCast(1);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), RangeField::rangeString(spot.seatModel(1)->composed()));

    // Another seat's range leaves the field alone, and so does any range of a hidden page.
    const QString shown = view->rangeField().text();
    // Villain 1 is selected, so an edit of seat 2 must not refill the field.
    spot.seatModel(2)->toggle(0, 0);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), shown);
    // With no active tab the page counts as hidden while villain 1 stays selected. The next edit
    // is therefore to the selected seat, and only the page's being hidden can keep the text as it
    // was.
    tabs->setActiveID(std::nullopt);
    spot.seatModel(1)->toggle(0, 0);
    runEventLoopTurns();
    EXPECT_EQ(view->rangeField().text(), shown);
}

// Follows one painted cell from the grid through the seat model to the totals, the analysis tree
// and the equity round, then back through undo. The sample spot is used because its board and
// ranges give combination counts that can be worked out by hand.
TEST_F(WorkspaceViewTest, PaintingTheSampleVillainsRangeOnTheGridReachesTheAnalysis)
{
    const auto sample = SampleSpot::make(executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    // The Hero's jacks against villain 1, as the Equity block seeds the sample's sides.
    sample->openEquitySides(std::nullopt, SampleSpot::heroHand);
    // Villain 1 is selected before the view is built, which is why the grid checked below edits
    // seat 1's model.
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    WorkspaceView view(*sample, analyzingServices());
    view.resize(1240, 760);
    view.show();
    const SpotAnalysisTree tree(*sample, *defaults);
    // The Made hands row under its label, and its sub-row; -1 where the tree draws none.
    const auto madeRow = [&tree](const QString& label, const QString& subLabel = {}) {
        for (const AnalysisTreeSection& section : tree.tree().sections) {
            if (section.title != u"Made Hands"_s)
                continue;
            for (const StatNode& row : section.rows) {
                if (row.label != label)
                    continue;
                // Without a sub-label the row's own count is the answer; with one, only a child of
                // the matching row will do.
                if (subLabel.isEmpty())
                    return row.n;
                for (const StatNode& sub : row.children)
                    if (sub.label == subLabel)
                        return sub.n;
            }
        }
        return -1.0;
    };
    // Lets an edit settle and reads the figures afterwards. Event loop turns run on both sides of
    // the wait, so that queued updates are handled before it elapses and what it sets off is
    // handled after. Totals read earlier might not have landed.
    const auto landed = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        const AnalysisTotals totals(*sample);
        EXPECT_TRUE(totals.landed);
        struct Figures {
            double combos;
            double sets;
            QString countLine;
            double treeThreeOfAKind;
            double treeSets;
        };
        return Figures{totals.stats.totalCombos, totals.stats.set,
                       tree.tree().countLine ? QString(tree.tree().countLine->figure).remove(u',') : QString(),
                       madeRow(u"Three of a Kind"_s), madeRow(u"Three of a Kind"_s, u"Set"_s)};
    };
    // Hero's equity once the round for the spot as it stands now has landed.
    const auto heroEquity = [&] {
        EquityLiveModel& live = sample->liveEquity();
        // The spy is set up before the inputs are compared, so a result that arrives from then on
        // is recorded.
        QSignalSpy landedRound(&live, &EquityLiveModel::resultChanged);
        // Waits only when the result belongs to older inputs. If it is already current no further
        // signal need come, and the wait would run its full 60 seconds and fail.
        if (live.resultInputs() != live.inputs()) {
            EXPECT_TRUE(landedRound.wait(60000));
        }
        EXPECT_EQ(live.resultInputs(), sample->equityInputs());
        EXPECT_TRUE(live.result() && live.result()->headline);
        // -1 cannot be an equity, so a missing result also shows in the comparisons that use this
        // value.
        return live.result() && live.result()->headline ? live.result()->headline->equity : -1.0;
    };
    const auto before = landed();
    const double equityBefore = heroEquity();
    MatrixView& grid = view.grid();
    // The strokes below are checked on seat 1, so the test stops here if the grid shows another
    // seat's model.
    ASSERT_EQ(&grid.model(), sample->seatModel(1));
    ASSERT_TRUE(grid.isVisible());
    // The layout's cells: 1.3 times as wide as high.
    EXPECT_NEAR(grid.geometry().cellSize.width(), 1.3 * grid.geometry().cellSize.height(), 0.1);
    MatrixModel& villain = *sample->seatModel(1);
    // The aces must start full, because the click is expected to take them out.
    ASSERT_TRUE(villain.isFull(0, 0));
    // Empties the undo stack so that the canUndo checks below count only the strokes made here.
    sample->undoManager().removeAll();

    // AA out: A♠ 7♦ 2♣ leaves three of its combinations, each a set, as are 77's and 22's.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    EXPECT_DOUBLE_EQ(villain.cellState(0, 0).mean, 0);
    EXPECT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    const auto painted = landed();
    // Aces have 6 combinations, 3 of which use the ace on the board. Only the other 3 were
    // counted, so the total drops by 3.
    EXPECT_DOUBLE_EQ(painted.combos, before.combos - 3);
    // Each of the three pairs that match a board card has 3 combinations left, 3 * 3 = 9 sets;
    // without the aces, 6 remain.
    EXPECT_DOUBLE_EQ(before.sets, 9);
    EXPECT_DOUBLE_EQ(painted.sets, 6);
    // The Analysis rows follow the publish.
    EXPECT_DOUBLE_EQ(before.treeThreeOfAKind, 9);
    // The parent row and its Set sub-row carry the same number, so all the three of a kind in this
    // range is made with pocket pairs.
    EXPECT_DOUBLE_EQ(before.treeSets, 9);
    EXPECT_DOUBLE_EQ(painted.treeThreeOfAKind, 6);
    EXPECT_DOUBLE_EQ(painted.treeSets, 6);
    EXPECT_EQ(painted.countLine.toDouble() + 3, before.countLine.toDouble()) << painted.countLine.toStdString();
    // Hero's jacks no longer meet the three sets of aces.
    EXPECT_GT(heroEquity(), equityBefore);

    sample->undoManager().undo();
    // One undo empties the stack, so the click was recorded as a single step.
    EXPECT_FALSE(sample->undoManager().canUndo());
    const auto undone = landed();
    EXPECT_DOUBLE_EQ(undone.combos, before.combos);
    EXPECT_DOUBLE_EQ(undone.sets, before.sets);
    EXPECT_DOUBLE_EQ(undone.treeSets, 9);
    EXPECT_EQ(undone.countLine, before.countLine);
    // The round is computed for the same inputs as the first one and must give the same equity,
    // with no tolerance for sampling noise.
    EXPECT_DOUBLE_EQ(heroEquity(), equityBefore);

    // A stroke along the 7 row from 77 to 72s takes out what it crosses, as one step.
    const RangeGridDrag::Geometry& g = grid.geometry();
    // The stroke is a press on row 5, column 5, a move over each of columns 6 to 12, and a release
    // on the last. Moving cell by cell makes the path cross eight cells without relying on how
    // gaps are filled.
    QTest::mousePress(&grid, Qt::LeftButton, {}, g.cellRect(5, 5).center().toPoint());
    for (int col = 6; col <= 12; ++col)
        QTest::mouseMove(&grid, g.cellRect(5, col).center().toPoint());
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, g.cellRect(5, 12).center().toPoint());
    EXPECT_FALSE(villain.cellState(5, 5).weightedCount);
    EXPECT_FALSE(villain.cellState(5, 6).weightedCount);
    EXPECT_EQ(sample->undoManager().undoActionName(), u"Paint"_s);
    sample->undoManager().undo();
    // The stack was empty before the stroke, so eight painted cells have to come back with a
    // single undo.
    EXPECT_FALSE(sample->undoManager().canUndo());
    EXPECT_TRUE(villain.isFull(5, 5));
}

// Lays the page out at two scales and compares the widgets with what SpotLayout resolves for the
// same area. Fixed paddings grow with the scale.
TEST_F(WorkspaceViewTest, TheSpotAreaSplitsIntoTheRangeColumnAndTheBlockArea)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    QWidget window;
    auto* context = new WorkspaceContext(&window);
    // The context hangs on the window, and the view becomes the window's child so that the scale
    // set there applies to it.
    view->setParent(&window);
    window.resize(1240, 760);
    window.show();
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        view->resize(1240, 760);
        runEventLoopTurns();
        WorkspaceRangeColumn& column = view->rangeColumn();
        const QWidget& area = *column.parentWidget();
        // Resolved from the area's real size rather than the window's, so the expected numbers
        // rest on the same width and height the page has to divide.
        const SpotLayout::Resolved layout = SpotLayout::resolve(area.width(), area.height(), ws, 0, false);
        EXPECT_EQ(column.geometry(), QRect(0, 0, int(std::lround(layout.sideW)), area.height()));
        // The grid's box, padded 14 at the top and 24 at the side, under the 13-point editing line.
        const QRect grid = column.gridPicture().geometry();
        // The box is 13 cells wide plus a fixed 55 points: at scale 1.5 the fixed part is 82.5.
        // The tolerance of 1 covers rounding to whole pixels.
        EXPECT_NEAR(grid.width(), 13 * layout.cellW + 55 * ws, 1);
        EXPECT_NEAR(grid.height(), 13 * layout.cellH + 49 * ws, 1);
        EXPECT_NEAR(grid.left(), 24 * ws, 1);
        EXPECT_NEAR(column.editingLine().geometry().top(), 14 * ws, 1);
        // Top padding 14, the line's 13 and a gap of 10 put the grid at 37, or at 55.5 when the
        // scale is 1.5.
        EXPECT_NEAR(grid.top(), (14 + 13 + 10) * ws, 1);
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1 before the gap.
        EXPECT_NEAR(column.toolsCard().geometry().top(), grid.bottom() + 1 + 10 * ws, 1);
        EXPECT_EQ(column.toolsCard().height(), column.toolsCard().sizeHint().height());
        EXPECT_EQ(view->grid().size(), grid.size());
        // The rule between them straddles the column's edge, over the column.
        const QWidget* rule = area.findChild<QWidget*>(u"splitRule"_s);
        ASSERT_NE(rule, nullptr);
        // Half a pixel is taken off before rounding down: a column 400 wide puts the rule's left
        // edge at 399, on the column's last pixel.
        EXPECT_EQ(rule->geometry().left(), int(std::floor(layout.sideW - 0.5)));
        EXPECT_EQ(rule->height(), area.height());
        // Qt stacks siblings in child order, later ones on top, so a higher index means the rule
        // is drawn over the column. The const_cast is there because the child list holds non-const
        // pointers.
        EXPECT_GT(area.children().indexOf(const_cast<QWidget*>(rule)), area.children().indexOf(&column));
        // The blocks take the width the layout leaves them, right of the column.
        const QRect blocks = view->blockColumns().geometry();
        EXPECT_EQ(blocks.left(), column.width());
        // The layout's column width can fall below zero in a narrow area; the blocks then get
        // width 0.
        EXPECT_EQ(blocks.width(), int(std::lround(std::max(layout.columnW, 0.0))));
    }
    // The window is declared after the view and is destroyed first, deleting its children. Without
    // this the view would be deleted there and again by its own smart pointer.
    view->setParent(nullptr);
}

TEST_F(WorkspaceViewTest, AStripAboveTheEditingLineTakesItsHeightAndASpacerFromTheGrid)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    WorkspaceRangeColumn& column = view->rangeColumn();
    const QSize without = view->grid().size();
    const int editingTop = column.editingLine().geometry().top();

    // A strip whose ideal height is 60 points.
    struct Strip final : QWidget {
        QSize sizeHint() const override { return {200, 60}; }
    };
    auto* strip = new Strip;
    column.setActionStrip(strip);
    // One pixel more makes this a real resize, since Qt sends no resize event for an unchanged
    // size. Going back to 760 below does the same and restores the height at which the grid was
    // first measured.
    view->resize(1240, 761);
    runEventLoopTurns();
    EXPECT_EQ(column.actionStripHeight(), 60);
    // The line moves down by the strip's 60 and the spacer's 10, and the grid gives up the room.
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop + 60 + 10);
    EXPECT_LT(view->grid().height(), without.height());

    strip->hide();
    view->resize(1240, 760);
    runEventLoopTurns();
    // A hidden strip counts as height 0 and its spacer goes too, otherwise the editing line would
    // stay 10 points low.
    EXPECT_EQ(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop);
    EXPECT_EQ(view->grid().size(), without);
}

TEST_F(WorkspaceViewTest, TopPercentCommitsOnTheSelectedSeatAsOneStepHoweverOftenItCommits)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    spot.undoManager().removeAll();
    const WeightedRange before = spot.seatModel(2)->weighted();
    // The card's callbacks are called directly, which commits a percentage without moving the
    // slider.
    const RangeToolsCard::Inputs& tools = view->rangeColumn().toolsCard().inputs();
    // Set after the page was built: the commit reads the rounding in force.
    defaults->setBoolean(u"roundTopPercentToWholeHands"_s, false);
    tools.onTopPercent(10);
    // The second commit has to join the first one's step. The undo below therefore returns to the
    // range before 10 percent, not to the 10 percent range.
    tools.onTopPercent(20);
    // The strongest fifth of 1326 combinations, the last class in part (weights kept to a step).
    EXPECT_NEAR(spot.seatModel(2)->totalWeight(), 0.2 * 1326, 0.5);
    // The Hero is not the selected seat, so its 2 combinations stay as they were.
    EXPECT_EQ(spot.heroModel().totalWeight(), 2);
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Top %"_s);
    spot.undoManager().undo();
    EXPECT_FALSE(spot.undoManager().canUndo());
    EXPECT_EQ(spot.seatModel(2)->weighted(), before);
}

TEST_F(WorkspaceViewTest, ExportWritesTheSelectedSeatsRangeAndTellsTheBandWhatFailed)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    const QString written = QDir(file.folder()).filePath(u"villain.crange"_s);
    const std::string notWritten =
        "Corvane could not write the range file, so the range was not exported; try another folder. The system says: ";
    struct Case {
        const char* name;
        QString path;
        // The band's line after the export, a prefix of it when it ends in ": ".
        std::string line;
    };
    // The order matters, as the band carries over from case to case: the failure sets the line,
    // the cancel must leave it standing, and the written file must clear it.
    const Case cases[] = {
        {"a folder that does not exist", QDir(file.folder()).filePath(u"missing/villain.crange"_s), notWritten},
        {"a cancel leaves the earlier line", QString(), notWritten},
        {"a written file clears the line", written, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.answer = c.path;
        post(Command::exportRange);
        EXPECT_EQ(dialogs.choices.back().suggestedName, u"range.crange"_s);
        EXPECT_EQ(dialogs.choices.back().nameFilters, QStringList{u"Range files (*.crange)"_s});
        // Only the prefix is compared, since the system's own words follow it. For an empty
        // expected line this comparison holds for any message, which is why the next check on
        // emptiness is needed.
        EXPECT_EQ(rangeFileLine(band).substr(0, c.line.size()), c.line);
        EXPECT_EQ(rangeFileLine(band).empty(), c.line.empty());
    }
    ASSERT_TRUE(QFileInfo::exists(written));

    // The file comes back into another seat as one step.
    spot.setActiveCast(2);
    spot.undoManager().removeAll();
    dialogs.answer = written;
    post(Command::importRange);
    EXPECT_EQ(spot.seatModel(2)->weighted(), spot.seatModel(1)->weighted());
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Import Range"_s);
}

TEST_F(WorkspaceViewTest, ImportSaysWhichFileIsNoRangeAndACancelDoesNothing)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    const WeightedRange before = spot.heroModel().weighted();
    // An empty answer stands for a cancelled dialog: the dialog is still opened, but neither the
    // band nor the range changes.
    dialogs.answer.clear();
    post(Command::importRange);
    EXPECT_EQ(dialogs.opens, std::vector<WorkspaceView*>{view.get()});
    EXPECT_EQ(dialogs.choices.back().mode, FileChoice::Mode::open);
    EXPECT_EQ(rangeFileLine(band), "");

    const QString notes = QDir(file.folder()).filePath(u"notes.crange"_s);
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Raised pre, called a 3-bet.");
    text.close();
    dialogs.answer = notes;
    post(Command::importRange);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the
    // message starts with this text. What follows it is left open.
    EXPECT_EQ(rangeFileLine(band).rfind("Corvane could not read \u201Cnotes.crange\u201D as a range, so the spot is as "
                                        "it was.",
                                        0),
              0u)
        << rangeFileLine(band);
    EXPECT_EQ(spot.heroModel().weighted(), before);
}

TEST_F(WorkspaceViewTest, ADroppedRangeFileImportsIntoTheSelectedSeatAndOtherFilesDoNothing)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    // A file of the Hero's range, under each name.
    SpotSessionRangeFile spotFile(spot);
    // Writes the range of whichever seat is selected at the time of the call, so the selection has
    // to be set before it is used.
    const auto fileNamed = [&](const QString& name) {
        const QString path = QDir(file.folder()).filePath(name);
        RangeFile::writeFile(CrangeFileDocument{RangeFile::document(spotFile, {})}, path);
        return QUrl::fromLocalFile(path);
    };
    spot.setActiveCast(0);
    const QUrl upper = fileNamed(u"a.CRANGE"_s);
    const QUrl text = fileNamed(u"b.TXT"_s);
    const QUrl json = fileNamed(u"c.json"_s);
    // Back to villain 1, so that the import's target differs from the seat the files were written
    // from.
    spot.setActiveCast(1);
    runEventLoopTurns();
    WorkspaceRangeColumn& column = view->rangeColumn();
    // Sends the enter and drop events straight to the column. An empty list becomes a plain text
    // drag, and the mime data lives until both events are handled.
    const auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        else
            data.setText(u"AA,KK"_s);
        const QPoint at = column.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&column, &enter);
        // The highlight goes by whether the drag carries URLs at all; a file the drop will ignore
        // still turns it on.
        EXPECT_EQ(column.isDragTargeted(), !urls.isEmpty());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&column, &dropped);
        EXPECT_FALSE(column.isDragTargeted());
        runEventLoopTurns();
    };
    const WeightedRange villain = spot.seatModel(1)->weighted();
    // Each of these fails in its own way: the wrong suffix twice, no URL at all, and a fitting
    // suffix on a URL that is not a local file.
    for (const QList<QUrl>& ignored :
         {QList<QUrl>{text}, QList<QUrl>{json}, QList<QUrl>{}, QList<QUrl>{QUrl(u"https://example.com/a.crange"_s)}}) {
        drop(ignored);
        EXPECT_EQ(spot.seatModel(1)->weighted(), villain);
    }
    // The suffix is matched regardless of case, and an unsuitable file in the same drop does not
    // stop the import.
    drop({upper, text});
    EXPECT_EQ(spot.seatModel(1)->weighted(), spot.heroModel().weighted());
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Import Range"_s);
}

TEST_F(WorkspaceViewTest, TheStripShowsAStoredHandWhilePreferredAndItsPillsMoveTheReplayCursor)
{
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(test::stripHand().plan, *stored, *store, true);
    store->refresh();
    tabs->openInNewTab(stored->id());
    SpotSession& spot = *tabs->activeSession();
    const auto view = show(spot);
    WorkspaceRangeColumn& column = view->rangeColumn();
    // The stored hand alone does not bring up the strip; its preference has to be set as well.
    EXPECT_EQ(column.actionStripHeight(), 0);
    const int editingTop = column.editingLine().geometry().top();

    defaults->setBoolean(ActionStripView::shownKey, true);
    runEventLoopTurns();
    ActionStripView& strip = view->actionStrip();
    ASSERT_GT(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), int(std::lround(editingTop + strip.height() + 10)));
    ASSERT_EQ(strip.pills().size(), 7u);

    // The flop's bet: the cursor stored on it, the flop on the board.
    ActionStripPill* bet = strip.pills()[3];
    // The click lands near the pill's right edge, away from the position label, where a click
    // opens the rename popover instead.
    QTest::mouseClick(bet, Qt::LeftButton, {}, QPoint(bet->width() - 4, bet->height() / 2));
    const auto replay = store->spotModel(stored->id())->replay();
    EXPECT_EQ(replay->cursorStreetRaw(), "flop");
    // The cursor's action number is not the pill's index: the pill at index 3 stores action 5.
    EXPECT_EQ(replay->cursorAction(), 5);
    EXPECT_EQ(spot.boardSlots().cardStrings()[2], "2c");
    runEventLoopTurns();
    // The pill is fetched again after the event loop has run instead of using the earlier pointer,
    // in case the strip has replaced its pills.
    EXPECT_TRUE(view->actionStrip().pills()[3]->isCurrent());

    defaults->setBoolean(ActionStripView::shownKey, false);
    runEventLoopTurns();
    EXPECT_EQ(column.actionStripHeight(), 0);
    EXPECT_EQ(column.editingLine().geometry().top(), editingTop);
}

TEST_F(WorkspaceViewTest, AStripPositionLabelsThePlayerForEveryHandOfItsSource)
{
    SpotReplayStore::Plan plan = test::stripHand().plan;
    // Both spots are attached with this one plan, so their hands share a tournament number and
    // with it the source a label applies to.
    plan.tournamentNumber = "T123";
    const auto stored = storedSpot("River");
    SpotReplayStore::attach(plan, *stored, *store, true);
    const auto otherHand = storedSpot("Turn");
    SpotReplayStore::attach(plan, *otherHand, *store, true);
    store->refresh();
    defaults->setBoolean(ActionStripView::shownKey, true);
    tabs->openInNewTab(stored->id());
    const auto view = show(*tabs->activeSession());
    // Qt gives keyboard focus only within the active window, and the popover's field is about to
    // be typed into.
    QApplication::setActiveWindow(view.get());
    ActionStripView& strip = view->actionStrip();
    ASSERT_EQ(strip.pills().size(), 7u);
    ActionStripPill* call = strip.pills()[1];
    EXPECT_EQ(call->pill().position, "BB");

    QTest::mouseClick(call, Qt::LeftButton, {}, call->positionRect().center().toPoint());
    runEventLoopTurns();
    // The popover is looked up by the key of the pill that was clicked.
    AliasRenamePopover* popover = strip.renamePopover(call->key());
    ASSERT_NE(popover, nullptr);
    ASSERT_NE(popover->view(), nullptr);
    auto* field = qobject_cast<QLineEdit*>(popover->view()->field()->editor());
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"reg"_s);
    // Return commits the typed label; the turns after it let the strip take it up.
    QTest::keyClick(field, Qt::Key_Return);
    runEventLoopTurns();

    ASSERT_EQ(view->actionStrip().pills().size(), 7u);
    EXPECT_EQ(view->actionStrip().pills()[1]->pill().position, "reg·BB");
    // The other hand has no page open, so its content is built straight from the store. Finding
    // the label there shows that it was stored for the source and not just drawn on this strip.
    const auto other = HandBlockContent::make(*store->spotModel(otherHand->id()), *store);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->rows[0].entries.back().who, "reg·BB");
}

// Holds a refill of the field halfway and switches seats in between, then records each text the
// field takes on.
TEST_F(WorkspaceViewTest, ASeatSwitchWhileTheFieldRefillsNeverShowsTheOldSeatsText)
{
    // Jobs on this executor finish when finishJobs() is called, which lets the test place the seat
    // switch between the start of a refill and its end.
    SteppedExecutor stepped;
    SpotSession& spot = newSpot();
    const auto view = std::make_unique<WorkspaceView>(spot, services(stepped));
    view->show();
    runEventLoopTurns();
    stepped.finishJobs();
    const QString villain = RangeField::rangeString(spot.seatModel(1)->composed());
    // The two texts must differ at the start, or the change to the villain's range would not be
    // seen.
    ASSERT_NE(view->rangeField().text(), villain);

    // The Hero's text is still being written when villain 1 is selected.
    spot.heroModel().toggle(5, 5);
    // Starts the Hero's refill, and the next line selects villain 1 before any job has finished.
    // The late Hero text must then be dropped.
    view->syncRangeField(std::nullopt, 0);
    view->selectCast(1);
    std::vector<QString> shown;
    QObject::connect(&view->rangeField(), &RangeField::textChanged, view.get(),
                     [&] { shown.push_back(view->rangeField().text()); });
    runEventLoopTurns();
    stepped.finishJobs();
    runEventLoopTurns();
    // Exactly one change, straight to the villain's range: a Hero text arriving late would appear
    // as an extra entry, even if it were overwritten at once.
    EXPECT_EQ(shown, std::vector<QString>{villain});
    EXPECT_EQ(shownRangeString(*view), villain);
}

} // namespace corvane::workspaceviewtest
