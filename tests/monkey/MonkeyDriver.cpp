#include "tests/monkey/MonkeyDriver.h"

#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "tests/monkey/RunClock.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTest>
#include <QThread>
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
// Escape comes last: a dialog's own keys leave it out, so that a sheet lasts long enough to be
// worked through.
const std::array<Qt::Key, 4> typedKeys{Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backspace, Qt::Key_Escape};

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

// Counts the events delivered while it is installed on the application.
class DeliveryCount final : public QObject {
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++delivered;
        return false;
    }
};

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

Driver::Driver(QWidget& mainWindow, std::uint64_t seed, int events, Background background,
               std::function<void()> finished)
    : mMainWindow(&mainWindow), mRandom(seed), mEvents(events), mBackground(std::move(background)),
      mFinished(std::move(finished))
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
    mTimer.start();
    answerTick();
}

void Driver::settle()
{
    // The background work runs out first, then what it and the last events posted, step by
    // step, until a turn delivers nothing and no result is still to come. A window left alone
    // does no work, so posted events that never run out are a fault, found once; after it a few
    // turns an event keep the run going. Only a job that never ends is limited by the machine's
    // clock.
    const auto limit = realTime() + backgroundLimit;
    const auto waitAwhile = [&] {
        if (realTime() < limit) {
            std::this_thread::sleep_for(100us);
            ++heartbeat;
            return true;
        }
        if (!std::exchange(mEndlessWorkFound, true))
            mFaults.push_back("the background work did not end within " + std::to_string(backgroundLimit.count()) +
                              " s after event " + std::to_string(mFigures.events) + " (last: " + lastEventText + ")");
        return false;
    };
    DeliveryCount count;
    const int turns = mEndlessPostsFound ? 10 : settleTurns;
    for (int turn = 0; turn < turns;) {
        if (mBackground.working && mBackground.working()) {
            if (!waitAwhile())
                return;
            continue;
        }
        ++heartbeat;
        count.delivered = 0;
        QCoreApplication::instance()->installEventFilter(&count);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::instance()->removeEventFilter(&count);
        if (count.delivered > 0) {
            ++turn;
            continue;
        }
        if (!(mBackground.awaited && mBackground.awaited()))
            return;
        if (!waitAwhile())
            return;
    }
    if (!std::exchange(mEndlessPostsFound, true))
        mFaults.push_back("posted events did not run out in " + std::to_string(settleTurns) + " turns after event " +
                          std::to_string(mFigures.events) + " (last: " + lastEventText + ")");
}

void Driver::answerTick()
{
    if (mDone)
        return;
    // A timer does not fire again inside its own callback, so each look is a timer of its own,
    // set before this one may open a loop of its own.
    QTimer::singleShot(10, this, &Driver::answerTick);
    ++heartbeat;
    // Only a loop an event of ours opened waits here; everything else waits for the next tick.
    if (mChecking || mDepth == 0 || QThread::currentThread()->loopLevel() <= mBaseLoopLevel)
        return;
    settle();
    QWidget* waiting =
        QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    if (waiting && mDepth < 6 && mFigures.events < mEvents) {
        sendOne(*waiting);
        return;
    }
    ++mFigures.answers;
    if (waiting) {
        answer();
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

void Driver::tick()
{
    ++heartbeat;
    if (mBaseLoopLevel < 0)
        mBaseLoopLevel = QThread::currentThread()->loopLevel();
    if (mDone || mChecking || mDepth > 0)
        return;
    settle();
    // A person's pace on the run's clock, so the window's timers fire between events as they
    // would.
    advanceRunClock(eventPace);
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
    // A tool tip comes and goes with the clock and takes no input.
    std::vector<QWidget*> others;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != mMainWindow && widget->isVisible() && widget->windowHandle() &&
            widget->windowType() != Qt::ToolTip && !widget->testAttribute(Qt::WA_TransparentForMouseEvents))
            others.push_back(widget);
    if (!others.empty() && pick(5) == 0)
        return others[pick(static_cast<int>(others.size()))];
    return mMainWindow && mMainWindow->isVisible() ? mMainWindow.data() : nullptr;
}

QPoint Driver::randomPoint(const QWidget& top)
{
    const QRect bounds = top.rect();
    // Half the time a point of a random widget that shows, so that small controls get their share.
    if (pick(2) == 0) {
        std::vector<QRect> shown;
        for (const QWidget* widget : top.findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->testAttribute(Qt::WA_TransparentForMouseEvents))
                continue;
            const QRect visible = widget->visibleRegion().boundingRect();
            if (visible.isEmpty())
                continue;
            const QRect placed = QRect(widget->mapTo(&top, visible.topLeft()), visible.size()) & bounds;
            if (!placed.isEmpty())
                shown.push_back(placed);
        }
        if (!shown.empty()) {
            const QRect& chosen = shown[pick(static_cast<int>(shown.size()))];
            return {chosen.x() + pick(chosen.width()), chosen.y() + pick(chosen.height())};
        }
    }
    return {pick(std::max(1, bounds.width())), pick(std::max(1, bounds.height()))};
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
    const bool waits = &top == QApplication::activePopupWidget() || &top == QApplication::activeModalWidget();
    const QPoint at = randomPoint(top);
    const int roll = pick(100);
    // Keys go where the focus is; the rest to the point.
    count(top, roll < 68 ? top.childAt(at) : QApplication::focusWidget());
    // A menu is answered often, a dialog seldom: its own buttons close it too.
    if (waits && pick(&top == QApplication::activePopupWidget() ? 12 : 40) == 0) {
        ++mFigures.answers;
        answer();
    } else if (roll < 40) {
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
    } else if (roll < 86) {
        type(*window);
    } else if (roll < 96) {
        shortcut(*window);
    } else {
        menuItem();
    }
    mTop = outerTop;
    --mDepth;
}

void Driver::count(const QWidget& top, const QWidget* target)
{
    std::string window = top.metaObject()->className();
    if (&top != mMainWindow && !top.windowTitle().isEmpty())
        window += " \"" + top.windowTitle().toStdString() + "\"";
    ++mFigures.byWindow[window];
    // The hands' views by class, the Hand block's note and mode row, the Settings panes by name.
    std::set<std::string> parts;
    bool inModeControl = false;
    for (const QWidget* at = target; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        const std::string name = at->metaObject()->className();
        for (const char* shown : {"corvane::Hand", "corvane::HHImport", "corvane::AliasRename"})
            if (name.starts_with(shown))
                parts.insert(name.substr(std::strlen("corvane::")));
        inModeControl = inModeControl || qobject_cast<const corvane::SegmentedControl*>(at);
        if (at->accessibleName() == corvane::HandBlockView::noteLabel)
            parts.insert("HandBlockView note");
        if (inModeControl && qobject_cast<const corvane::HandBlockView*>(at))
            parts.insert("HandBlockView modes");
        if (const auto* settings = qobject_cast<const corvane::CorvaneSettingsView*>(at))
            parts.insert("Settings " + std::string(corvane::rawValue(settings->pane())));
    }
    for (const std::string& part : parts)
        ++mFigures.byPart[part];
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
    const bool inDialog = QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    const int keys = static_cast<int>(typedKeys.size()) - (inDialog ? 1 : 0);
    for (int index = 0; index < count && target; ++index) {
        if (pick(6) == 0)
            pressAndRelease(target, typedKeys[pick(keys)], Qt::NoModifier);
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

void Driver::answer()
{
    QWidget* waiting =
        QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    if (!waiting)
        return;
    note("answering a waiting window");
    auto* box = qobject_cast<QMessageBox*>(waiting);
    const auto buttons = box ? box->buttons() : QList<QAbstractButton*>{};
    if (!buttons.isEmpty())
        buttons[pick(static_cast<int>(buttons.size()))]->click();
    else if (auto* dialog = qobject_cast<QDialog*>(waiting))
        dialog->reject();
    else
        waiting->close();
}

std::vector<QAction*> menuItems(const QWidget& mainWindow)
{
    std::vector<QAction*> items;
    std::vector<QAction*> open;
    for (const QMenuBar* bar : mainWindow.findChildren<QMenuBar*>()) {
        const QList<QAction*> menus = bar->actions();
        open.insert(open.end(), menus.rbegin(), menus.rend());
    }
    while (!open.empty()) {
        QAction* action = open.back();
        open.pop_back();
        if (!action->isEnabled() || !action->isVisible() || action->isSeparator() || action->signalsBlocked())
            continue;
        if (QMenu* menu = action->menu()) {
            // What opening the menu does first: its items' states follow the window.
            emit menu->aboutToShow();
            const QList<QAction*> inside = menu->actions();
            open.insert(open.end(), inside.rbegin(), inside.rend());
        } else {
            items.push_back(action);
        }
    }
    return items;
}

void Driver::menuItem()
{
    // As a person picks an item of the menu bar's menus and their submenus.
    const std::vector<QAction*> items = mMainWindow ? menuItems(*mMainWindow) : std::vector<QAction*>{};
    if (items.empty())
        return;
    QAction* chosen = items[pick(static_cast<int>(items.size()))];
    const QByteArray text = chosen->text().toUtf8();
    noteKeys(text.constData());
    chosen->trigger();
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
    const auto asked = realTime();
    QMetaObject::invokeMethod(
        this, [&answered] { answered = true; }, Qt::QueuedConnection);
    // Turn by turn: the run's clock does not run out, so the limit is the machine's.
    while (!answered && realTime() - asked < hangLimit()) {
        QCoreApplication::processEvents();
        ++heartbeat;
    }
    const bool inTime = answered;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(realTime() - asked);
    mTiming.slowestAnswer = std::max(mTiming.slowestAnswer, took);
    if (!inTime)
        mFaults.push_back("the event loop did not answer within " + std::to_string(hangLimit().count()) +
                          " ms at event " + std::to_string(mFigures.events));
    else if (took > lateAnswer)
        ++mTiming.lateAnswers;

    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QRect bounds = top->rect();
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // A shadow behind a panel, taking no input, may spread past the window's edge; a
            // window of its own among the children (a panel's dialog) is checked as a window.
            if (!widget->isVisible() || widget->window() != top || !isOurs(*widget) || insideScrollArea(*widget) ||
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

    // The clock's figures come once, at the end: these lines are the same for a seed.
    std::printf("monkey: %d of %d events, %d answered\n", mFigures.events, mEvents, mFigures.answers);
    std::fflush(stdout);
    mChecking = false;
}

} // namespace monkey
