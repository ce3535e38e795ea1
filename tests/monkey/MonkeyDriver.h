#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

class QWidget;
class QWindow;

namespace monkey {

// Seeded random input to whatever is under a random point of the main window and of any panel,
// popup or dialog that is open: clicks with and without modifiers, double clicks, drags, wheel
// steps, typed text and the application's shortcuts. A popup or modal dialog that an event
// opens, which would wait for a person, gets input of its own and is then answered or closed.
// Every checkEvery events it checks that the event loop answers and no widget of ours lies
// outside its window.
class Driver final : public QObject {
public:
    struct Figures {
        int events = 0;
        int checks = 0;
        std::chrono::milliseconds slowestAnswer{0};
        int lateAnswers = 0;
        // Popups, dialogs and loops of their own that waited for a person and were answered.
        int answers = 0;
    };

    Driver(QWidget& mainWindow, std::uint64_t seed, int events, std::function<void()> finished);
    ~Driver() override;

    void start();
    const Figures& figures() const { return mFigures; }
    // The last event sent, for a report.
    static std::string lastEvent();
    bool isDone() const { return mDone; }
    const std::vector<std::string>& faults() const { return mFaults; }
    // Closes every popup and modal dialog that is open.
    void closeWaiting();

    static constexpr int checkEvery = 500;
    // Above this a posted event's answer is reported; above the hang limit the run fails.
    static constexpr std::chrono::milliseconds lateAnswer{250};
    static std::chrono::milliseconds hangLimit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void answerTick();
    void sendOne(QWidget& top);
    void answerWaiting();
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
    std::vector<QKeySequence> shortcuts() const;
    void noteKeys(const char* what);
    void note(const char* what, QPoint at = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    int pick(int below) { return std::uniform_int_distribution(0, below - 1)(*mDraw); }

    QPointer<QWidget> mMainWindow;
    // The window the event in hand goes to.
    QPointer<QWidget> mTop;
    std::mt19937_64 mRandom;
    std::mt19937_64 mAnswerRandom;
    // The stream the event in hand draws on.
    std::mt19937_64* mDraw = &mRandom;
    int mEvents;
    std::function<void()> mFinished;
    QTimer mTimer;
    int mDepth = 0;
    int mStuckLooks = 0;
    bool mDone = false;
    bool mChecking = false;
    std::set<std::string> mOutside;
    std::vector<QKeySequence> mShortcuts;
    Figures mFigures;
    std::vector<std::string> mFaults;
    std::chrono::steady_clock::time_point mStarted;
};

// Prints the seed and the event a fault happened at when the process dies of a signal, an
// assertion or a sanitizer report, and ends a run that stops answering for the hang limit.
void watchForFaults(std::uint64_t seed, int events);
// The run is over: from here on a slow end is no hang.
void stopWatching();

} // namespace monkey
