/*
 * Drives the spot page by keys and through an accessibility client: Escape between tour and
 * selection, the Tab order, range and board editing, and a screen reader's actions. The keyboard
 * tests run in this process and read the outcome from the tour, the session and the page's
 * widgets. The screen reader test is disabled by name because it needs the xcb platform and an
 * accessibility bus. A plain test starts this same program again under a virtual display and a
 * private session bus, runs only the disabled test there, and judges it by exit code and output.
 */
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/MatrixCellSpec.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "tests/Corvane/support/AccessibilityClient.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/TestBusSupport.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// Where a widget stands on the page.
QRect pageRectOf(const QWidget& widget, const WorkspaceView& view)
{
    // Mapped into the page's coordinates, so widgets with different parents can be compared. The
    // view has to be an ancestor of the widget.
    return {widget.mapTo(&view, QPoint(0, 0)), widget.size()};
}

// Each case opens a new spot, puts the tour and the tab in the given state, selects one cell and
// presses Escape. The key has one effect at most: it dismisses the tour, clears the selection, or,
// with the page not in front, does neither.
TEST_F(WorkspaceViewTest, EscapeDismissesTheTourOnAGridStepAndClearsSelectionsOtherwise)
{
    struct Case {
        const char* name;
        // Empty means that no phase is set and the tour is not revealed.
        std::optional<OnboardingTour::Phase::Kind> kind; // the grid's sample step, or the Analysis's guided one
        bool inFront;
        bool dismissed;
        bool selectionKept;
    };
    const Case cases[] = {
        {"no tour", std::nullopt, true, false, false},
        {"the tour shows the grid", OnboardingTour::Phase::Kind::sample, true, true, true},
        {"the tour shows the Analysis", OnboardingTour::Phase::Kind::guided, true, false, false},
        {"the page is not in front", OnboardingTour::Phase::Kind::sample, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpotSession& spot = newSpot();
        const auto view = show(spot);
        // The tour is shared by the cases, so the phase left by the previous one is ended first.
        tour.finish();
        if (c.kind == OnboardingTour::Phase::Kind::sample)
            tour.setPhase(OnboardingTour::Phase::sample(spot.id(), 0));
        else if (c.kind)
            tour.setPhase(OnboardingTour::Phase::guided(spot.id(), 3));
        tour.setRevealed(c.kind.has_value());
        if (!c.inFront)
            tabs->setActiveID(std::nullopt);
        spot.heroModel().toggleSelection(2, 2);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        EXPECT_EQ(tour.transition() == OnboardingTour::Change::dismiss(), c.dismissed);
        // Emptiness is compared with the opposite of "kept": in the grid case the selection is
        // kept, so the set of cells must not be empty.
        EXPECT_EQ(spot.heroModel().selectedCells().empty(), !c.selectionKept);
    }
}

// Takes the page's own list of stops as the expected order, then walks it with real key presses
// and compares the two. The later checks look at the positions of the visited widgets, so a list
// that is wrong in itself is noticed as well.
TEST_F(WorkspaceViewTest, TabWalksTheSampleSpotInThePagesOrderAndCtrlTabLeavesTheNotesAsTheyWere)
{
    ASSERT_TRUE(seedSample());
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const QString notesBefore = spot->notes();

    const std::vector<QWidget*> stops = view->tabStops();
    ASSERT_GT(stops.size(), 10u);
    HandHeader& header = view->handHeader();
    ASSERT_TRUE(header.isAncestorOf(stops.front()));
    // The first stop gets the focus directly and the loop makes one move fewer than there are
    // stops: 30 stops take 29 moves and give 30 entries.
    stops.front()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked = {QApplication::focusWidget()};
    for (std::size_t step = 1; step < stops.size(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Tab stays in the notes as a text editor's key: Ctrl+Tab leaves them.
        const bool inNotes = qobject_cast<BulletNotesEditor*>(focused) != nullptr;
        QTest::keyClick(focused, Qt::Key_Tab, inNotes ? Qt::ControlModifier : Qt::NoModifier);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, stops);
    // A Tab that the editor took as text would show up here.
    EXPECT_EQ(spot->notes(), notesBefore);

    // A widget that was never visited gives the size of the walk, which is why the result is
    // checked against that size before use.
    const auto indexOf = [&](const QWidget* widget) {
        return std::size_t(std::find(walked.begin(), walked.end(), widget) - walked.begin());
    };
    // The Hand header first, left to right, its villain's remove cross among it; then the grid
    // and its tools.
    const std::size_t gridAt = indexOf(&view->grid());
    ASSERT_LT(gridAt, walked.size());
    for (std::size_t at = 0; at < gridAt; ++at)
        EXPECT_TRUE(header.isAncestorOf(walked[at])) << at;
    // Searches only the stops before the grid, so "not found" is the grid's position and not the
    // end of the walk.
    const auto remove = std::find_if(walked.begin(), walked.begin() + std::ptrdiff_t(gridAt),
                                     [](QWidget* w) { return w->accessibleName() == u"Remove villain"_s; });
    EXPECT_NE(remove, walked.begin() + std::ptrdiff_t(gridAt));
    // Equal left edges are allowed, as for controls that stand one above the other.
    for (std::size_t at = 1; at < gridAt; ++at)
        EXPECT_LE(pageRectOf(*walked[at - 1], *view).left(), pageRectOf(*walked[at], *view).left()) << at;

    // Every block's controls follow one another, a block's from its top down; Equity's are
    // reached going forward, before the Notes.
    const auto* equity = qobject_cast<Block*>(view->blockColumns().block(u"blockEquityVisible"_s));
    const auto* notes = qobject_cast<Block*>(view->blockColumns().block(u"blockNotesVisible"_s));
    ASSERT_NE(equity, nullptr);
    ASSERT_NE(notes, nullptr);
    std::vector<std::size_t> equityStops;
    for (std::size_t at = 0; at < walked.size(); ++at)
        if (equity->isAncestorOf(walked[at]))
            equityStops.push_back(at);
    ASSERT_GE(equityStops.size(), 2u);
    // Holds only for an unbroken run: stops 20, 21, 22 give 22 - 20 + 1 = 3, their count, while
    // 20, 21, 25 would give 6 for three stops.
    EXPECT_EQ(equityStops.back() - equityStops.front() + 1, equityStops.size());
    // The earlier control's top is compared with the later one's bottom, so controls of different
    // heights on one line pass. Only a move to a control lying wholly above the previous one
    // fails.
    for (std::size_t k = 1; k < equityStops.size(); ++k)
        EXPECT_LE(pageRectOf(*walked[equityStops[k - 1]], *view).top(),
                  pageRectOf(*walked[equityStops[k]], *view).bottom())
            << k;
    const auto notesEditor =
        std::find_if(walked.begin(), walked.end(), [&](QWidget* w) { return notes->isAncestorOf(w); });
    ASSERT_NE(notesEditor, walked.end());
    // Equal left edges mean that the two blocks share a column; only then does the page's order
    // put Equity before the Notes.
    if (pageRectOf(*equity, *view).left() == pageRectOf(*notes, *view).left()) {
        EXPECT_LT(equityStops.back(), std::size_t(notesEditor - walked.begin()));
    }
    EXPECT_EQ((*notesEditor)->accessibleName(), u"Notes"_s);
}

TEST_F(WorkspaceViewTest, ByKeysAloneTheGridAddsAHandAndTheTurnSlotTakesAClubKing)
{
    ASSERT_TRUE(seedSample());
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    // The test supplies Ctrl+Z itself, as an action on the page that calls the session's undo
    // manager. The window context lets it fire whichever child has the focus.
    auto* undo = new QAction(view.get());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(undo, &QAction::triggered, [&] { spot->undoManager().undo(); });
    view->addAction(undo);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    MatrixView& grid = view->grid();
    MatrixModel& model = grid.model();
    // AKo sits below AA: the Down arrow reaches it.
    if (model.cellWeights(1, 0).weightedCount > 0)
        model.toggle(1, 0);
    // Counted once AKo is surely out of the range, so the toggle below has to add exactly its
    // combos.
    const int before = model.composed().size();
    grid.setFocus(Qt::TabFocusReason);
    ASSERT_EQ(grid.currentCell(), 0);
    QTest::keyClick(&grid, Qt::Key_Down);
    // Cells are numbered row by row, 13 to a row, so row 1, column 0 is cell 13.
    EXPECT_EQ(grid.currentCell(), 13);
    EXPECT_EQ(grid.cellSpec(1, 0).label, u"AKo"_s);
    QTest::keyClick(&grid, Qt::Key_Space);
    // An offsuit hand has 4 x 3 = 12 combos; a single undo has to take all of them back.
    EXPECT_EQ(model.composed().size(), before + 12);
    QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.composed().size(), before);
    // Shift+arrows select what they cross; the arrows stop at the grid's edge.
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(grid.cellSpec(1, 0).isSelected);
    EXPECT_TRUE(grid.cellSpec(1, 1).isSelected);
    // The grid is on cell 14 after the move right. The first Up leads to 14 - 13 = 1, in the top
    // row, and the second has to leave it there.
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.currentCell(), 1);
    model.clearSelection();

    // Tab from the grid goes on to the Turn slot; Return opens its picker, which has the keys.
    BoardSelectorView& board = boardEditorOf(*view);
    // Slots count from 0, so 3 is the fourth card of the board, the turn.
    CardSlotChip* turn = board.chip(3);
    // Capped at 40 presses, so a Tab order that misses the slot ends in the assertion below and
    // not in an endless loop.
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != turn; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), turn);
    QTest::keyClick(turn, Qt::Key_Return);
    runEventLoopTurns();
    ASSERT_TRUE(board.pickerAnchor()->panel().isShown());
    CardPickerGrid* cards = board.picker()->grid();
    ASSERT_EQ(QApplication::focusWidget(), cards);
    const int clubKing = CardPickerGrid::indexOf(card("Kc"));
    // An index divided by the column count gives the row, and the remainder gives the column: with
    // 13 columns, index 30 would be row 2, column 4. The rows are walked downwards only, so the
    // picker has to start at or above the king's row. The column loops read the index again after
    // each press.
    for (int row = cards->currentIndex() / CardPickerGrid::columns; row < clubKing / CardPickerGrid::columns; ++row)
        QTest::keyClick(cards, Qt::Key_Down);
    while (cards->currentIndex() % CardPickerGrid::columns > clubKing % CardPickerGrid::columns)
        QTest::keyClick(cards, Qt::Key_Left);
    while (cards->currentIndex() % CardPickerGrid::columns < clubKing % CardPickerGrid::columns)
        QTest::keyClick(cards, Qt::Key_Right);
    ASSERT_EQ(cards->currentIndex(), clubKing);
    QTest::keyClick(cards, Qt::Key_Return);
    runEventLoopTurns();
    // The flop and the empty river slot must be untouched, with the king in the fourth place only.
    EXPECT_EQ(spot->boardSlots().cardStrings(), (BoardSlots::Strings{"As", "7d", "2c", "Kc", ""}));
}

// Run by the session test below, under Xvfb with a session bus of its own: a screen reader's
// client toggles a grid cell, types a range into the range field and sets it, hears an
// Analysis row's figures and finds no markup in any description of the page.
TEST_F(WorkspaceViewTest, DISABLED_AScreenReaderActsOnTheSpotPageAndHearsItsFigures)
{
    // Stops at once on another platform, such as when the test is started by hand without the
    // session that the test below sets up.
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s);
    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"enable"_s}).endsWith(u"enabled"_s));
    const auto sample = sampleInFront();
    WorkspaceView view(*sample, analyzingServices());
    view.resize(1240, 760);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The row's figures read further down need finished totals, so up to 20 seconds are allowed
    // for them to land.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wait.elapse();
            return AnalysisTotals(*sample).landed;
        },
        20000));
    runEventLoopTurns();
    const QString app = QCoreApplication::applicationName();

    MatrixView& grid = view.grid();
    MatrixModel& model = grid.model();
    if (model.cellWeights(1, 0).weightedCount > 0)
        model.toggle(1, 0);
    // The accessible name is also the handle by which the client finds the cell, so it is read
    // after AKo has been taken out of the range.
    const QString ako = MatrixCellSpec::accessibleName(grid.cellSpec(1, 0));
    EXPECT_EQ(ako, u"AKo, not in range"_s);
    EXPECT_TRUE(
        corvane::test::askAccessibilityClient({u"act"_s, app, u"table cell"_s, ako, u"Toggle"_s}).startsWith(u"did"_s));
    // The client's reply may come before the model has changed, so the event loop runs until the
    // 12 offsuit combos are there, for at most 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.cellWeights(1, 0).weightedCount == 12; }, 5000));

    EXPECT_TRUE(corvane::test::askAccessibilityClient({u"settext"_s, app, u"text"_s, u"Range"_s, u"AA,KK"_s})
                    .startsWith(u"set"_s));
    // Setting the text alone is not relied on: the range is applied by pressing the button, as a
    // user would.
    EXPECT_TRUE(
        corvane::test::askAccessibilityClient({u"press"_s, app, u"push button"_s, u"Set"_s}).startsWith(u"pressed"_s));
    // AA and KK have 6 combos each, 12 together. As this is the size of the whole range, the new
    // text must have replaced the earlier hands, AKo included.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.composed().size() == 12; }, 5000)) << model.composed().size();

    const auto* analysis = qobject_cast<Block*>(view.blockColumns().block(u"blockAnalysisVisible"_s));
    ASSERT_NE(analysis, nullptr);
    const StatsView* stats = analysis->findChild<StatsView*>();
    ASSERT_NE(stats, nullptr);
    ASSERT_FALSE(stats->currentLayout().rows.empty());
    const AnalysisRow::Spec& first = stats->currentLayout().rows.front().spec;
    // Qt's bridge gives a tree's items the table cell's role.
    const QString heard =
        corvane::test::askAccessibilityClient({u"named"_s, app, u"table cell"_s, first.name + u", "_s});
    // The spoken text has to carry name, share and combos, as in 'Top pair, 12.5%, 48 combos',
    // optionally followed by a dot and more. The pattern is anchored only at the end, so the
    // client's reply may have words before the quote.
    EXPECT_TRUE(QRegularExpression(u"'.+, [0-9.]+%, [0-9.,]+ combos?( ·.*)?'$"_s).match(heard).hasMatch())
        << heard.toStdString();

    EXPECT_EQ(corvane::test::askAccessibilityClient({u"markup"_s, app}), u"no markup"_s);
}

// Needs three system tools and fails, with a hint, if one is missing; it does not skip. The
// assertions on them come before anything is started.
TEST(SpotPageAccessibilitySession, AScreenReaderActsOnTheSpotPageAndHearsItsFigures)
{
    const QString xvfb = QStandardPaths::findExecutable(u"xvfb-run"_s);
    const QString runSession = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    // Given a list of folders, the search looks in those and not in PATH, where this launcher is
    // usually not found.
    const QString launcher = QStandardPaths::findExecutable(
        u"at-spi-bus-launcher"_s, {u"/usr/libexec"_s, u"/usr/lib/at-spi2-core"_s, u"/usr/lib/at-spi2"_s});
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is missing: scripts/setup.sh installs it";
    ASSERT_FALSE(runSession.isEmpty()) << "dbus-run-session is missing: scripts/setup.sh installs dbus-daemon";
    ASSERT_FALSE(launcher.isEmpty()) << "at-spi-bus-launcher is missing: scripts/setup.sh installs at-spi2-core";

    // A session bus that starts only the accessibility bus, from a service folder of the test's own.
    childtest::ChildFolders folders;
    bustest::BusConfiguration bus(folders.path(u"runtime/bus"_s));
    ASSERT_TRUE(bus.isWritten());
    // The bus starts the launcher on demand, when a client first asks for this name.
    ASSERT_TRUE(bus.addService(u"org.a11y.Bus"_s, launcher));

    QProcessEnvironment environment = folders.environment();
    // Meets the platform check that opens the inner test. The next variable switches Qt's
    // accessibility bridge on without waiting for a screen reader to announce itself.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    QProcess session;
    session.setProcessEnvironment(environment);
    // Both streams go into one, so the failure messages below show all that the inner run printed.
    session.setProcessChannelMode(QProcess::MergedChannels);
    // The commands are nested: xvfb-run starts a display, dbus-run-session starts the bus from the
    // test's own configuration, and that runs this program again. The flag for disabled tests is
    // required, because the filter alone would not run a test with that prefix.
    session.start(xvfb,
                  {u"-a"_s, u"-s"_s, u"-screen 0 1440x960x24"_s, runSession, u"--config-file="_s + bus.file(), u"--"_s,
                   childtest::selfPath(), u"--gtest_also_run_disabled_tests"_s,
                   u"--gtest_filter=WorkspaceViewTest.DISABLED_AScreenReaderActsOnTheSpotPageAndHearsItsFigures"_s});
    ASSERT_TRUE(session.waitForStarted(5000));
    // Three minutes leave room for the inner test's own waits, the longest of which is 20 seconds.
    ASSERT_TRUE(session.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(session.readAll());
    EXPECT_EQ(session.exitCode(), 0) << output.toStdString();
    // The exit code is not enough: a filter that matches no test also ends with 0, for instance
    // after the inner test has been renamed. The count shows that exactly one test ran and passed.
    EXPECT_TRUE(output.contains(u"[  PASSED  ] 1 test"_s)) << output.toStdString();
}

} // namespace corvane::workspaceviewtest
