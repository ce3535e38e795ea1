#include "tests/monkey/MonkeyDriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QShortcut>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)());
#endif

namespace monkey {

namespace {

using namespace std::chrono_literals;

// What the fault report needs, written by the GUI thread and read by a signal handler.
std::atomic<int> faultEvent{0};
std::atomic<long long> heartbeat{0};
std::atomic<bool> watching{true};
std::uint64_t faultSeed = 0;
int faultEvents = 0;
char lastEventText[200] = "none yet";
char faultLine[400];

void writeFaultLine(const char* cause)
{
    const int length = std::snprintf(faultLine, sizeof faultLine,
                                     "monkey: %s at event %d of seed %llu (last: %s); run it again with "
                                     "scripts/monkey.sh %d %llu\n",
                                     cause, faultEvent.load(), static_cast<unsigned long long>(faultSeed),
                                     lastEventText, faultEvents, static_cast<unsigned long long>(faultSeed));
    if (length > 0) [[maybe_unused]]
        const auto written = ::write(STDERR_FILENO, faultLine, std::strlen(faultLine));
}

void onFatalSignal(int signalNumber)
{
    writeFaultLine(signalNumber == SIGABRT ? "abort (a failed assertion?)" : "fatal signal");
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

#if defined(__SANITIZE_ADDRESS__)
void onSanitizerDeath()
{
    writeFaultLine("sanitizer report");
}
#endif

const std::array<Qt::KeyboardModifiers, 6> modifierChoices{
    Qt::NoModifier,  Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
    Qt::MetaModifier};

// Letters, digits and what range strings are written with.
constexpr std::string_view typedCharacters = "abcdefghijklmnopqrstuvwxyzAKQJT0123456789+-,.:%*@ ";
const std::array<Qt::Key, 4> typedKeys{Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backspace};

// Keys everybody tries beside the menus' own.
const std::array<QKeySequence::StandardKey, 12> standardShortcuts{
    QKeySequence::Undo,      QKeySequence::Redo,          QKeySequence::Copy,      QKeySequence::Cut,
    QKeySequence::Paste,     QKeySequence::Delete,        QKeySequence::SelectAll, QKeySequence::Find,
    QKeySequence::NextChild, QKeySequence::PreviousChild, QKeySequence::ZoomIn,    QKeySequence::ZoomOut};

// A key press and release as the platform sends them, shortcuts first. QTest's own key functions
// go on sending to a window that one of their events closed.
void pressAndRelease(QPointer<QWindow>& window, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (!window)
            return;
        qt_handleKeyEvent(window, type, key, modifiers, text);
        QCoreApplication::processEvents();
    }
}

void pressAndRelease(QPointer<QWindow>& window, char character)
{
    const bool upper = character >= 'A' && character <= 'Z';
    const int key = character >= 'a' && character <= 'z' ? Qt::Key_A + (character - 'a') : character;
    pressAndRelease(window, key, upper ? Qt::ShiftModifier : Qt::NoModifier, QString(QLatin1Char(character)));
}

bool isOurs(const QWidget& widget)
{
    return std::strncmp(widget.metaObject()->className(), "corvane::", 9) == 0;
}

// A widget in a scroll area's viewport may lie anywhere on the area's content.
bool insideScrollArea(const QWidget& widget)
{
    for (const QWidget* at = &widget; at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(at->parentWidget()); area && area->viewport() == at)
            return true;
    return false;
}

bool quits(const QKeySequence& sequence)
{
    return sequence.matches(QKeySequence(QKeySequence::Quit)) == QKeySequence::ExactMatch ||
           sequence.matches(QKeySequence(Qt::ControlModifier | Qt::Key_Q)) == QKeySequence::ExactMatch;
}

} // namespace

std::chrono::milliseconds Driver::hangLimit()
{
#if defined(__SANITIZE_ADDRESS__)
    return 30s;
#else
    return 10s;
#endif
}

void watchForFaults(std::uint64_t seed, int events)
{
    faultSeed = seed;
    faultEvents = events;
    for (int signalNumber : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reports faults itself, and tells us when it does.
        if (signalNumber != SIGABRT)
            continue;
#endif
        std::signal(signalNumber, onFatalSignal);
    }
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
    // A window that stops answering never reaches the next check, so a thread watches the beat.
    std::thread([] {
        long long seen = heartbeat.load();
        auto since = std::chrono::steady_clock::now();
        for (;;) {
            std::this_thread::sleep_for(500ms);
            if (!watching)
                return;
            const long long now = heartbeat.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > Driver::hangLimit() + 5s) {
                writeFaultLine("hang: the window stopped answering");
                std::signal(SIGABRT, SIG_DFL);
                std::abort();
            }
        }
    }).detach();
}

void stopWatching()
{
    watching = false;
}

Driver::Driver(QWidget& mainWindow, std::uint64_t seed, int events, std::function<void()> finished)
    : mMainWindow(&mainWindow), mRandom(seed), mAnswerRandom(seed + 1), mEvents(events), mFinished(std::move(finished))
{
    mTimer.setInterval(0);
    connect(&mTimer, &QTimer::timeout, this, &Driver::tick);
    mainWindow.installEventFilter(this);
    // The run quits only at its end: the Quit item and its key do nothing till then.
    int held = 0;
    for (QAction* action : mainWindow.findChildren<QAction*>()) {
        const auto shortcuts = action->shortcuts();
        if (std::any_of(shortcuts.begin(), shortcuts.end(), quits)) {
            action->blockSignals(true);
            ++held;
        }
    }
    if (held == 0)
        mFaults.push_back("the window has no Quit item to hold back");
}

bool Driver::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the main window quits; until the run's end the window stays.
    if (watched == mMainWindow && event->type() == QEvent::Close && !mDone) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

Driver::~Driver() = default;

std::string Driver::lastEvent()
{
    return lastEventText;
}

void Driver::start()
{
    mStarted = std::chrono::steady_clock::now();
    mTimer.start();
    answerTick();
}

void Driver::answerTick()
{
    if (mDone)
        return;
    // A timer does not fire again inside its own callback, so each look is a timer of its own,
    // set before this one may open a loop of its own.
    QTimer::singleShot(10, this, &Driver::answerTick);
    ++heartbeat;
    if (mChecking || mDepth == 0) {
        mStuckLooks = 0;
        return;
    }
    // An event of ours opened something that waits for a person.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || ++mStuckLooks > 20) {
        mStuckLooks = 0;
        answerWaiting();
    }
}

void Driver::tick()
{
    ++heartbeat;
    if (mDone || mChecking || mDepth > 0)
        return;
    if (mFigures.events >= mEvents) {
        mDone = true;
        mTimer.stop();
        closeWaiting();
        if (mFigures.checks * checkEvery < mFigures.events)
            check();
        mFinished();
        return;
    }
    QWidget* top = randomTop();
    if (!top) {
        mFaults.push_back("the main window is gone at event " + std::to_string(mFigures.events));
        mDone = true;
        mTimer.stop();
        mFinished();
        return;
    }
    sendOne(*top);
    if (mFigures.events / checkEvery > mFigures.checks)
        check();
}

QWidget* Driver::randomTop()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    std::vector<QWidget*> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != mMainWindow && widget->isVisible() && widget->windowHandle())
            others.push_back(widget);
    if (!others.empty() && pick(5) == 0)
        return others[pick(static_cast<int>(others.size()))];
    return mMainWindow && mMainWindow->isVisible() ? mMainWindow.data() : nullptr;
}

QPoint Driver::randomPoint(const QWidget& top)
{
    return {pick(std::max(1, top.width())), pick(std::max(1, top.height()))};
}

Qt::KeyboardModifiers Driver::randomModifiers()
{
    return pick(4) == 0 ? modifierChoices[pick(static_cast<int>(modifierChoices.size()))] : Qt::NoModifier;
}

void Driver::note(const char* what, QPoint at, Qt::KeyboardModifiers modifiers)
{
    faultEvent = mFigures.events;
    const QWidget* top = mTop;
    const QWidget* under = top ? top->childAt(at) : nullptr;
    const char* className = under ? under->metaObject()->className() : top ? top->metaObject()->className() : "-";
    std::string keys;
    for (const auto& [modifier, name] : {std::pair{Qt::ControlModifier, "Ctrl"}, std::pair{Qt::ShiftModifier, "Shift"},
                                         std::pair{Qt::AltModifier, "Alt"}, std::pair{Qt::MetaModifier, "Meta"}})
        if (modifiers.testFlag(modifier))
            keys += (keys.empty() ? " with " : "+") + std::string(name);
    std::snprintf(lastEventText, sizeof lastEventText, "%s%s at %d,%d on %s", what, keys.c_str(), at.x(), at.y(),
                  className);
    ++heartbeat;
}

void Driver::noteKeys(const char* what)
{
    faultEvent = mFigures.events;
    const QWidget* focus = QApplication::focusWidget();
    std::snprintf(lastEventText, sizeof lastEventText, "%s into %s", what,
                  focus ? focus->metaObject()->className() : "no focus");
    ++heartbeat;
}

void Driver::sendOne(QWidget& top)
{
    QPointer<QWindow> window = top.windowHandle();
    if (!window)
        return;
    const QPointer<QWidget> outerTop = mTop;
    mTop = &top;
    ++mFigures.events;
    ++mDepth;
    const QPoint at = randomPoint(top);
    const int roll = pick(100);
    if (roll < 40) {
        click(*window, at);
    } else if (roll < 48) {
        const Qt::KeyboardModifiers modifiers = randomModifiers();
        note("double click", at, modifiers);
        QTest::mouseDClick(window, Qt::LeftButton, modifiers, at);
    } else if (roll < 56) {
        drag(*window, at, randomPoint(top));
    } else if (roll < 64) {
        wheel(top, at);
    } else if (roll < 68) {
        note("hover", at);
        QTest::mouseMove(window, at);
    } else if (roll < 88) {
        type(*window);
    } else {
        shortcut(*window);
    }
    mTop = outerTop;
    --mDepth;
}

void Driver::click(QWindow& window, QPoint at)
{
    const Qt::MouseButton button = pick(8) == 0 ? Qt::RightButton : Qt::LeftButton;
    const Qt::KeyboardModifiers modifiers = randomModifiers();
    note(button == Qt::RightButton ? "right click" : "click", at, modifiers);
    QPointer<QWindow> target(&window);
    QTest::mousePress(target, button, modifiers, at);
    if (target)
        QTest::mouseRelease(target, button, modifiers, at);
}

void Driver::drag(QWindow& window, QPoint from, QPoint to)
{
    QPointer<QWindow> target(&window);
    const Qt::KeyboardModifiers modifiers = randomModifiers();
    note("drag", from, modifiers);
    QTest::mousePress(target, Qt::LeftButton, modifiers, from);
    constexpr int steps = 4;
    for (int step = 1; step <= steps && target; ++step)
        QTest::mouseMove(target, from + (to - from) * step / steps);
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, to);
}

void Driver::wheel(QWidget& top, QPoint at)
{
    QPointer<QWidget> target = top.childAt(at);
    if (!target)
        target = &top;
    const int steps = (pick(3) + 1) * (pick(2) ? 1 : -1);
    const QPoint angle = pick(5) == 0 ? QPoint(120 * steps, 0) : QPoint(0, 120 * steps);
    const Qt::KeyboardModifiers modifiers = randomModifiers();
    note("wheel", at, modifiers);
    QWheelEvent event(target->mapFrom(&top, at), top.mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void Driver::type(QWindow& window)
{
    noteKeys("typing");
    QPointer<QWindow> target = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : &window;
    const int count = pick(8) + 1;
    for (int index = 0; index < count && target; ++index) {
        if (pick(6) == 0)
            pressAndRelease(target, typedKeys[pick(static_cast<int>(typedKeys.size()))], Qt::NoModifier);
        else
            pressAndRelease(target, typedCharacters[pick(static_cast<int>(typedCharacters.size()))]);
    }
}

std::vector<QKeySequence> Driver::shortcuts() const
{
    std::set<QKeySequence> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (const QAction* action : top->findChildren<QAction*>())
            for (const QKeySequence& sequence : action->shortcuts())
                found.insert(sequence);
        for (const QShortcut* shortcut : top->findChildren<QShortcut*>())
            found.insert(shortcut->key());
    }
    for (QKeySequence::StandardKey key : standardShortcuts)
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key))
            found.insert(sequence);
    std::vector<QKeySequence> usable;
    for (const QKeySequence& sequence : found)
        if (!sequence.isEmpty() && !quits(sequence))
            usable.push_back(sequence);
    return usable;
}

void Driver::shortcut(QWindow& window)
{
    // Walking every widget for them costs more than the event; they are gathered again at each check.
    if (mShortcuts.empty())
        mShortcuts = shortcuts();
    const std::vector<QKeySequence>& all = mShortcuts;
    if (all.empty())
        return;
    const QKeySequence sequence = all[pick(static_cast<int>(all.size()))];
    const QByteArray text = sequence.toString().toUtf8();
    noteKeys(text.constData());
    QPointer<QWindow> target = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : &window;
    const QKeyCombination combination = sequence[0];
    pressAndRelease(target, combination.key(), combination.keyboardModifiers());
}

void Driver::answerWaiting()
{
    ++mFigures.answers;
    // Answers come as the clock allows, so they and the input they send draw on numbers of their
    // own and leave the main input as the seed gives it.
    std::mt19937_64* const outer = std::exchange(mDraw, &mAnswerRandom);
    answer();
    mDraw = outer;
}

void Driver::answer()
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* waiting = popup ? popup : modal;
    if (waiting && mDepth < 6 && pick(3) != 0 && mFigures.events < mEvents) {
        sendOne(*waiting);
        return;
    }
    if (waiting) {
        note("answering a waiting window");
        auto* box = qobject_cast<QMessageBox*>(waiting);
        const auto buttons = box ? box->buttons() : QList<QAbstractButton*>{};
        if (!buttons.isEmpty())
            buttons[pick(static_cast<int>(buttons.size()))]->click();
        else if (auto* dialog = qobject_cast<QDialog*>(waiting))
            dialog->reject();
        else
            waiting->close();
        return;
    }
    // A loop of its own with nothing on screen, as a drag holds: let go of the mouse and press
    // Escape, as a person would.
    note("ending a waiting loop");
    QPointer<QWindow> focus = QGuiApplication::focusWindow();
    if (focus)
        QTest::mouseRelease(focus, Qt::LeftButton);
    if (focus)
        pressAndRelease(focus, Qt::Key_Escape, Qt::NoModifier);
}

void Driver::closeWaiting()
{
    ++heartbeat;
    for (int round = 0; round < 20; ++round) {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* modal = QApplication::activeModalWidget();
        if (!popup && !modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(popup ? popup : modal))
            dialog->reject();
        else
            (popup ? popup : modal)->close();
        QCoreApplication::processEvents();
    }
}

void Driver::check()
{
    mChecking = true;
    ++mFigures.checks;
    mShortcuts.clear();
    note("checking");

    bool answered = false;
    QElapsedTimer answer;
    answer.start();
    QMetaObject::invokeMethod(
        this, [&answered] { answered = true; }, Qt::QueuedConnection);
    const bool inTime = QTest::qWaitFor(
        [&] {
            ++heartbeat;
            return answered;
        },
        static_cast<int>(hangLimit().count()));
    const auto took = std::chrono::milliseconds(answer.elapsed());
    mFigures.slowestAnswer = std::max(mFigures.slowestAnswer, took);
    if (!inTime)
        mFaults.push_back("the event loop did not answer within " + std::to_string(hangLimit().count()) +
                          " ms at event " + std::to_string(mFigures.events));
    else if (took > lateAnswer) {
        ++mFigures.lateAnswers;
        std::printf("monkey: the event loop answered in %lld ms at event %d\n", static_cast<long long>(took.count()),
                    mFigures.events);
    }

    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QRect bounds = top->rect();
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // A shadow behind a panel, taking no input, may spread past the window's edge.
            if (!widget->isVisible() || !isOurs(*widget) || insideScrollArea(*widget) ||
                widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect placed(widget->mapTo(top, QPoint(0, 0)), widget->size());
            if (placed.isEmpty() || bounds.contains(placed))
                continue;
            const std::string name = widget->metaObject()->className();
            if (mOutside.insert(name).second) {
                const auto rect = [](const QRect& r) {
                    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                           std::to_string(r.height());
                };
                mFaults.push_back(name + " \"" + widget->objectName().toStdString() + "\" lies at " + rect(placed) +
                                  ", outside its window " + rect(bounds) + " (event " +
                                  std::to_string(mFigures.events) + ")");
            }
        }
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStarted).count();
    std::printf("monkey: %d of %d events, %.1f s, slowest answer %lld ms\n", mFigures.events, mEvents, seconds,
                static_cast<long long>(mFigures.slowestAnswer.count()));
    std::fflush(stdout);
    mChecking = false;
}

} // namespace monkey
