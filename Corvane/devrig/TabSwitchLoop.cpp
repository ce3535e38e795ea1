/*
 * Walks the tab strip through a chain of timed steps, printing a result line for each check. A
 * step ends by booking the next one through after() or by calling it directly, so the event loop
 * gets time between the timed ones to open tabs and paint. The two spot ids, the tracked session
 * and editor and the violation count carry over from step to step. Where the focus test can't be
 * staged, the chain goes on with the tab switches, and finish() turns the count into the exit
 * status.
 */
#include "Corvane/devrig/TabSwitchLoop.h"

#include "Corvane/app/RigRun.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace corvane::TabSwitchLoop {

namespace {

QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// Depth first, in child order: the first text editor showing exactly this text.
QTextEdit* editorShowing(QWidget& root, const QString& text)
{
    // children() also lists layouts, actions and other plain objects, so what isn't a widget is
    // passed over.
    for (QObject* child : root.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* editor = qobject_cast<QTextEdit*>(widget); editor && editor->toPlainText() == text)
            return editor;
        // An editor with other text is searched as well, since its own child widgets may hold a
        // match.
        if (QTextEdit* found = editorShowing(*widget, text))
            return found;
    }
    return nullptr;
}

// The booked steps alone keep the loop alive: each callback holds a shared pointer, and the object
// goes once no step is pending. It must already be owned by a shared_ptr when begin() runs, or
// shared_from_this() throws.
class Loop final : public std::enable_shared_from_this<Loop> {
public:
    Loop(ShellRigs::Hooks hooks, ShellRigs::Scheduler schedule)
        : mHooks(std::move(hooks)), mSchedule(std::move(schedule))
    {
    }

    void begin()
    {
        mHooks.store.refresh();
        check(u"launch"_s);
        const auto& spots = mHooks.store.recents();
        if (spots.size() < 2) {
            RigRun::printLine(u"[P10.1] NOT RUN — fewer than two stored spots"_s);
            mHooks.quit(notRunStatus);
            return;
        }
        mA = spots[0]->id();
        mB = spots[1]->id();
        mHooks.tabs.open(mA);
        after(1500ms, &Loop::openedA);
    }

private:
    void after(std::chrono::milliseconds delay, void (Loop::*step)())
    {
        mSchedule(delay, [self = shared_from_this(), step] { (self.get()->*step)(); });
    }

    // One round of the window check; a missing window counts as one violation and the chain goes
    // on.
    void check(const QString& label)
    {
        QWidget* window = firstWindow();
        if (!window) {
            RigRun::printLine(u"[P10.1] "_s + label + u": NO WINDOW"_s);
            ++mViolations;
            return;
        }
        const QStringList ids = toolbarItemIDs(*window);
        const QString title = window->windowTitle();
        const QString expected = QString::fromUtf8(expectedTitle);
        QString line = u"[P10.1] %1: toolbarItems=%2 (expect 0) title='%3' (expect '%4') "_s.arg(
            label, QString::number(ids.size()), title, expected);
        if (ids.isEmpty() && title == expected) {
            line += u"OK"_s;
        } else {
            QStringList quoted;
            for (const QString& id : ids)
                quoted.push_back(u"\""_s + id + u"\""_s);
            // With a wrong title and no toolbar items this prints "ids=[]", so the title earlier
            // in the line tells the cause.
            line += u"VIOLATION ids=["_s + quoted.join(u", "_s) + u"]"_s;
            ++mViolations;
        }
        RigRun::printLine(line);
    }

    void openedA()
    {
        check(u"open A"_s);
        mSession = mHooks.tabs.activeSession();
        // Going straight to the second spot leaves mEditor null, which makes openedB() skip the
        // key test.
        if (!mSession || !firstWindow()) {
            openB();
            return;
        }
        // The notes get a known text so that stageFocus() can find their editor by what it shows;
        // the delay lets the editor take it up.
        mSession->setNotes(QString::fromUtf8(sentinel));
        after(400ms, &Loop::stageFocus);
    }

    void stageFocus()
    {
        QWidget* window = firstWindow();
        mEditor = window ? editorShowing(*window, QString::fromUtf8(sentinel)) : nullptr;
        if (mEditor) {
            window->activateWindow();
            mEditor->setFocus(Qt::OtherFocusReason);
            RigRun::printLine(u"[P10.2] focus staged: notes editor focused="_s +
                              boolText(QApplication::focusWidget() == mEditor));
        } else {
            RigRun::printLine(u"[P10.2] VIOLATION — Notes editor not found (block hidden?)"_s);
            ++mViolations;
        }
        openB();
    }

    void openB()
    {
        mHooks.tabs.open(mB);
        after(1500ms, &Loop::openedB);
    }

    void openedB()
    {
        check(u"open B"_s);
        QWidget* window = firstWindow();
        if (!mSession || !mEditor || !window) {
            startSwitching();
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        // isAncestorOf() is false for the widget itself, hence the separate comparison. The answer
        // is taken before the key is sent, so handling the key can't change it.
        mInBackgroundTree = focus && (focus == mEditor || mEditor->isAncestorOf(focus));
        // Sent to the native window rather than to a widget, the key takes Qt's own route to
        // whatever holds the focus. sendEvent() returns after delivery, so events on the stack
        // will do.
        if (QWindow* handle = window->windowHandle()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, u"x"_s);
            QCoreApplication::sendEvent(handle, &press);
            QCoreApplication::sendEvent(handle, &release);
        }
        after(300ms, &Loop::checkSwap);
    }

    void checkSwap()
    {
        // A session destroyed in the meantime reads as null here and counts as notes not intact;
        // so does a single stray "x" added to the text.
        const bool notesIntact = mSession && mSession->notes() == QString::fromUtf8(sentinel);
        const bool ok = !mInBackgroundTree && notesIntact;
        RigRun::printLine(u"[P10.2] focus-after-swap: inBackgroundTree=%1 notesIntact=%2 %3"_s.arg(
            boolText(mInBackgroundTree), boolText(notesIntact), ok ? u"OK"_s : u"VIOLATION"_s));
        if (!ok)
            ++mViolations;
        startSwitching();
    }

    void startSwitching()
    {
        mHooks.tabs.open(mA);
        mSwitch = 0;
        after(500ms, &Loop::switched);
    }

    void switched()
    {
        check(u"switch "_s + QString::number(mSwitch));
        // Checks are labelled 0 to 19. Check 0 sees A, opened by startSwitching(); then odd
        // numbers open B and even ones A, so check 19 sees B before the active tab is cleared.
        if (mSwitch == switches - 1) {
            mHooks.tabs.setActiveID(std::nullopt);
            after(2000ms, &Loop::finish);
            return;
        }
        ++mSwitch;
        mHooks.tabs.open(mSwitch % 2 == 0 ? mA : mB);
        after(500ms, &Loop::switched);
    }

    void finish()
    {
        check(u"back to start"_s);
        if (mViolations == 0) {
            RigRun::printLine(u"[P10.1] PASS"_s);
            mHooks.quit(passStatus);
        } else {
            RigRun::printLine(u"[P10.1] FAIL — %1 violations"_s.arg(mViolations));
            mHooks.quit(failStatus);
        }
    }

    ShellRigs::Hooks mHooks;
    ShellRigs::Scheduler mSchedule;
    std::int64_t mViolations = 0;
    Uuid mA;
    Uuid mB;
    // Guarded pointers: either object may be deleted while tabs change, and the later steps then
    // see null instead of a dangling address.
    QPointer<SpotSession> mSession;
    QPointer<QTextEdit> mEditor;
    // Set in openedB() and read one step later by checkSwap().
    bool mInBackgroundTree = false;
    int mSwitch = 0;
};

} // namespace

QWidget* firstWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Tool && type != Qt::Popup)
            return widget;
    }
    return nullptr;
}

QStringList toolbarItemIDs(const QWidget& window)
{
    QStringList ids;
    // The search covers toolbars at any depth. An action without an object name still adds an
    // empty string, so the count stays right.
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
        for (const QAction* action : bar->actions())
            ids.push_back(action->objectName());
    return ids;
}

void start(const ShellRigs::Hooks& hooks, const ShellRigs::Scheduler& schedule)
{
    auto loop = std::make_shared<Loop>(hooks, schedule);
    schedule(ShellRigs::loopDelay, [loop] { loop->begin(); });
}

} // namespace corvane::TabSwitchLoop
