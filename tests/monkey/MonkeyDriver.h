#pragma once

#include "tests/monkey/RunClock.h"

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

class QAction;
class QWidget;
class QWindow;

namespace monkey {

// Seeded random input to whatever is under a random point of the main window and of any panel,
// popup or dialog that is open, or of a random widget of it: clicks with and without modifiers,
// double clicks, drags, wheel steps, typed text, the application's shortcuts and its menus'
// items. An open popup or modal dialog takes the input, and now and then it is answered or
// closed; one that runs a loop of its own inside an event is given input from a timer. Each
// event waits for the background work the last one started, so that what it is and where it
// lands follow from the seed and what the window shows, never from the clock. Every checkEvery
// events it checks that the event loop answers and no widget of ours lies outside its window.
class Driver final : public QObject {
public:
    struct Figures {
        int events = 0;
        int checks = 0;
        // Popups, dialogs and loops of their own that were answered or closed.
        int answers = 0;
        // The events each window and each part of a window took, by name.
        std::map<std::string, int> byWindow;
        std::map<std::string, int> byPart;
    };
    // What the clock shows of a run, which differs from run to run.
    struct Timing {
        std::chrono::milliseconds slowestAnswer{0};
        int lateAnswers = 0;
    };

    // background: the work the window waits for between two events.
    Driver(QWidget& mainWindow, std::uint64_t seed, int events, Background background, std::function<void()> finished);
    ~Driver() override;

    void start();
    const Figures& figures() const { return mFigures; }
    const Timing& timing() const { return mTiming; }
    // The last event sent, for a report.
    static std::string lastEvent();
    bool isDone() const { return mDone; }
    const std::vector<std::string>& faults() const { return mFaults; }
    // Closes every popup and modal dialog that is open.
    void closeWaiting();

    static constexpr int checkEvery = 500;
    // Turns of posted events the window may take to come to rest after an event.
    static constexpr int settleTurns = 1000;
    // The longest the background work an event started may run: only a hang guard.
    static constexpr std::chrono::seconds backgroundLimit{120};
    // The run's clock moves on by this before each event.
    static constexpr std::chrono::milliseconds eventPace{25};
    // Above this a posted event's answer is counted late; above the hang limit the run fails.
    static constexpr std::chrono::milliseconds lateAnswer{250};
    static std::chrono::milliseconds hangLimit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void answerTick();
    // Waits for the background work and delivers what it and the events before posted.
    void settle();
    void sendOne(QWidget& top);
    void answer();
    void check();
    QWidget* randomTop();
    QPoint randomPoint(const QWidget& top);
    Qt::KeyboardModifiers randomModifiers();
    void click(QWindow& window, QPoint at);
    void drag(QWindow& window, QPoint from, QPoint to);
    void wheel(QWidget& top, QPoint at);
    void type(QWindow& window);
    void shortcut(QWindow& window);
    void menuItem();
    std::vector<QKeySequence> shortcuts() const;
    void noteKeys(const char* what);
    void note(const char* what, QPoint at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Counts the event for its window and the parts of it the widget lies in.
    void count(const QWidget& top, const QWidget* target);
    int pick(int below) { return std::uniform_int_distribution(0, below - 1)(mRandom); }

    QPointer<QWidget> mMainWindow;
    // The window the event in hand goes to.
    QPointer<QWidget> mTop;
    std::mt19937_64 mRandom;
    int mEvents;
    Background mBackground;
    std::function<void()> mFinished;
    QTimer mTimer;
    int mDepth = 0;
    // The event loop's level the run's own events come from; deeper is a loop an event opened.
    int mBaseLoopLevel = -1;
    bool mDone = false;
    bool mChecking = false;
    bool mEndlessPostsFound = false;
    bool mEndlessWorkFound = false;
    std::set<std::string> mOutside;
    std::vector<QKeySequence> mShortcuts;
    Figures mFigures;
    Timing mTiming;
    std::vector<std::string> mFaults;
};

// The enabled items of the window's menu bar, its submenus' included, but those held back (Quit).
std::vector<QAction*> menuItems(const QWidget& mainWindow);

// Prints the seed and the event a fault happened at when the process dies of a signal, an
// assertion or a sanitizer report, and ends a run that stops answering for the hang limit.
void watchForFaults(std::uint64_t seed, int events);
// The run is over: from here on a slow end is no hang.
void stopWatching();

} // namespace monkey
