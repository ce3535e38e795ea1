#include "Corvane/app/CommandBus.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/devrig/TabSwitchLoop.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "tests/Corvane/devrig/RigTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <map>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A main window as the loop sees one: the program's title and, for each open spot, a page with
// a notes editor bound to the spot's notes; only the active spot's page shows.
class SwitchLoopWindow final : public QMainWindow {
public:
    SwitchLoopWindow(TabManager& tabs, bool withNotes) : mTabs(tabs), mWithNotes(withNotes)
    {
        setWindowTitle(u"Corvane"_s);
        mPages = new QStackedWidget(this);
        mHome = new QWidget(mPages);
        // A stacked widget shows the first page it is given, so Home is in front before any tab
        // becomes active.
        mPages->addWidget(mHome);
        setCentralWidget(mPages);
        QObject::connect(&tabs, &TabManager::activeIDChanged, this, [this] { showActive(); });
        resize(800, 600);
    }

private:
    void showActive()
    {
        SpotSession* session = mTabs.activeSession();
        if (!session) {
            mPages->setCurrentWidget(mHome);
            return;
        }
        // The first lookup of a spot inserts a null pointer, which leads to its page being built
        // once. The QPointer also turns null if the page is deleted, and a later visit then builds
        // a new one.
        QPointer<QWidget>& page = mPageOf[session->id()];
        if (!page) {
            // A page is kept when another spot comes to the front, so its editor lives on while
            // hidden; the focus check after a swap needs such a hidden editor.
            page = new QWidget(mPages);
            if (mWithNotes) {
                auto* notes = new QTextEdit(page);
                notes->setPlainText(session->notes());
                // Editor and notes update each other. Comparing first stops the echo: typing sets
                // the notes, their signal returns here, the texts already match and the editor is
                // not reset.
                QObject::connect(session, &SpotSession::notesChanged, notes, [notes, session] {
                    if (notes->toPlainText() != session->notes())
                        notes->setPlainText(session->notes());
                });
                QObject::connect(notes, &QTextEdit::textChanged, session,
                                 [notes, session] { session->setNotes(notes->toPlainText()); });
            }
            mPages->addWidget(page);
        }
        mPages->setCurrentWidget(page);
    }

    TabManager& mTabs;
    bool mWithNotes;
    QStackedWidget* mPages = nullptr;
    QWidget* mHome = nullptr;
    std::map<Uuid, QPointer<QWidget>> mPageOf;
};

class TabSwitchLoopTest : public rigtest::RigTabsTest {
protected:
    void TearDown() override
    {
        // The window holds a reference to the tab manager and its editors are connected to the
        // sessions, so it goes before the base class destroys the tabs.
        window.reset();
        RigTabsTest::TearDown();
    }

    void showWindow(bool withNotes)
    {
        window = std::make_unique<SwitchLoopWindow>(*tabs, withNotes);
        window->show();
        // A widget has keyboard focus only in the active window, so the check on the notes editor
        // needs the window activated.
        window->activateWindow();
    }

    // Runs the loop with every wait cut short, events delivered between steps, to its quit.
    std::optional<int> runLoop()
    {
        std::deque<std::function<void()>> due;
        std::optional<int> status;
        // The loop gets only the tabs, the store, the bus and a way to quit; the remaining hooks
        // are left empty because it has no use for them.
        ShellRigs::Hooks hooks{
            .tabs = *tabs,
            .store = *store,
            .bus = bus,
            .stageHHImport = {},
            .stageHandEntry = {},
            .beginRename = {},
            .openGallery = {},
            .frameWindow = {},
            .quit = [&status](int code) { status = code; },
        };
        TabSwitchLoop::start(
            hooks, [&due](std::chrono::milliseconds, std::function<void()> work) { due.push_back(std::move(work)); });
        // The loop stops at the first quit and drops any work still queued. If the queue runs dry
        // without a quit, the status stays empty and matches none of the expected values.
        while (!due.empty() && !status) {
            auto work = std::move(due.front());
            // The step is taken off the queue before it runs, since it may add the next one.
            due.pop_front();
            work();
            // Focus changes and queued signals are delivered here, so the next step sees the
            // window as it settled.
            QCoreApplication::processEvents();
        }
        return status;
    }

    long count(const QString& part) const
    {
        // Counts lines that contain the text, so a line that holds it twice counts once.
        return std::ranges::count_if(lines, [&part](const QString& line) { return line.contains(part); });
    }

    std::unique_ptr<SwitchLoopWindow> window;
};

} // namespace

TEST_F(TabSwitchLoopTest, ChecksEveryStepKeepsTypingOutOfTheHiddenNotesAndPasses)
{
    storedSpot("A");
    storedSpot("B");
    showWindow(true);
    EXPECT_EQ(runLoop(), TabSwitchLoop::passStatus);

    std::vector<QString> expected{
        u"[P10.1] launch: toolbarItems=0 (expect 0) title='Corvane' (expect 'Corvane') OK"_s,
        u"[P10.1] open A: toolbarItems=0 (expect 0) title='Corvane' (expect 'Corvane') OK"_s,
        u"[P10.2] focus staged: notes editor focused=true"_s,
        u"[P10.1] open B: toolbarItems=0 (expect 0) title='Corvane' (expect 'Corvane') OK"_s,
        u"[P10.2] focus-after-swap: inBackgroundTree=false notesIntact=true OK"_s,
    };
    for (int n = 0; n < TabSwitchLoop::switches; ++n)
        expected.push_back(
            u"[P10.1] switch %1: toolbarItems=0 (expect 0) title='Corvane' (expect 'Corvane') OK"_s.arg(n));
    expected.push_back(u"[P10.1] back to start: toolbarItems=0 (expect 0) title='Corvane' (expect 'Corvane') OK"_s);
    expected.push_back(u"[P10.1] PASS"_s);
    // The full list is compared, so an extra, missing or misplaced line fails as well as a wrong
    // one.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(tabs->activeSession(), nullptr);
}

TEST_F(TabSwitchLoopTest, AToolbarItemFailsEveryWindowCheck)
{
    storedSpot("A");
    storedSpot("B");
    showWindow(true);
    QToolBar* bar = window->addToolBar(u"Tools"_s);
    // The object name matters: it is what the loop lists as the offending item's id.
    bar->addAction(u"Sync"_s)->setObjectName(u"sync"_s);
    EXPECT_EQ(runLoop(), TabSwitchLoop::failStatus);
    // The bar stays for the whole run, so each window check fails: launch, two openings, 20
    // switches and the return, 24 in all.
    EXPECT_EQ(count(u"VIOLATION ids=[\"sync\"]"_s), 24);
    EXPECT_EQ(lines.back(), u"[P10.1] FAIL — 24 violations"_s);
}

TEST_F(TabSwitchLoopTest, WithoutANotesEditorTheSwapCheckIsSkippedAndTheRunFails)
{
    storedSpot("A");
    storedSpot("B");
    showWindow(false);
    EXPECT_EQ(runLoop(), TabSwitchLoop::failStatus);
    // The missing editor is the run's single violation. The swap check is left out, but the 20
    // switches still run and find the window in order.
    EXPECT_EQ(count(u"[P10.2] VIOLATION — Notes editor not found (block hidden?)"_s), 1);
    EXPECT_EQ(count(u"focus-after-swap"_s), 0);
    EXPECT_EQ(count(u"[P10.1] switch "_s), 20);
    EXPECT_EQ(lines.back(), u"[P10.1] FAIL — 1 violations"_s);
}

TEST_F(TabSwitchLoopTest, WithOneStoredSpotNothingRunsAndTheStatusSaysSo)
{
    storedSpot("A");
    showWindow(true);
    EXPECT_EQ(runLoop(), TabSwitchLoop::notRunStatus);
    // The launch check comes before the spots are counted, so its line is printed even though no
    // tab is opened.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].startsWith(u"[P10.1] launch: "_s));
    EXPECT_EQ(lines[1], u"[P10.1] NOT RUN — fewer than two stored spots"_s);
    EXPECT_TRUE(tabs->sessions().empty());
}
