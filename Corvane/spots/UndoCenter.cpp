#include "Corvane/spots/UndoCenter.h"

#include "Corvane/platform/WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <cstdint>
#include <optional>
#include <utility>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

// Every modifier bit but Caps Lock, the numeric pad and the function key.
constexpr std::uint32_t routedModifiers = 0xFF5E0000;

bool isTextView(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

// The typing history of one of Qt's text widgets, as far as routing needs it.
class TextHistory {
public:
    // None for a widget that is no text field, or one that cannot be edited (it keeps no
    // history of its own).
    static std::optional<TextHistory> of(QWidget* widget)
    {
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            return TextHistory(line, nullptr, nullptr);
        if (auto* rich = qobject_cast<QTextEdit*>(widget); rich && !rich->isReadOnly() && rich->isUndoRedoEnabled())
            return TextHistory(nullptr, rich, nullptr);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget);
            plain && !plain->isReadOnly() && plain->isUndoRedoEnabled())
            return TextHistory(nullptr, nullptr, plain);
        return std::nullopt;
    }

    bool can(bool redo) const
    {
        if (mLine)
            return redo ? mLine->isRedoAvailable() : mLine->isUndoAvailable();
        const QTextDocument* document = mRich ? mRich->document() : mPlain->document();
        return redo ? document->isRedoAvailable() : document->isUndoAvailable();
    }

    // Steps the history; the text widget's own bindings are told the text changed, even when
    // the step itself did not say so.
    void step(bool redo)
    {
        bool heard = false;
        const QMetaObject::Connection listening = onChange([&heard] { heard = true; });
        if (mLine)
            redo ? mLine->redo() : mLine->undo();
        else if (mRich)
            redo ? mRich->redo() : mRich->undo();
        else
            redo ? mPlain->redo() : mPlain->undo();
        QObject::disconnect(listening);
        if (!heard)
            announceChange();
    }

private:
    TextHistory(QLineEdit* line, QTextEdit* rich, QPlainTextEdit* plain) : mLine(line), mRich(rich), mPlain(plain) {}

    template<typename Run>
    QMetaObject::Connection onChange(Run run)
    {
        if (mLine)
            return QObject::connect(mLine, &QLineEdit::textChanged, mLine, run, Qt::DirectConnection);
        if (mRich)
            return QObject::connect(mRich, &QTextEdit::textChanged, mRich, run, Qt::DirectConnection);
        return QObject::connect(mPlain, &QPlainTextEdit::textChanged, mPlain, run, Qt::DirectConnection);
    }

    void announceChange()
    {
        if (mLine)
            emit mLine->textChanged(mLine->text());
        else if (mRich)
            emit mRich->textChanged();
        else
            emit mPlain->textChanged();
    }

    QLineEdit* mLine;
    QTextEdit* mRich;
    QPlainTextEdit* mPlain;
};

// Forgets a text widget's typing steps, keeping its text and cursor.
void clearTextHistory(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Qt's line edit has no call of its own for this; setting its text starts a new history
        // and reports no change when the text stays the same.
        const int cursor = line->cursorPosition();
        line->setText(line->text());
        line->setCursorPosition(cursor);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->document()->clearUndoRedoStacks();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->document()->clearUndoRedoStacks();
    }
}

QString menuTitle(const QString& word, bool available, const QString& actionName)
{
    return available && !actionName.isEmpty() ? word + u' ' + actionName : word;
}

} // namespace

UndoCenter::UndoCenter(WindowSystem& windows, QObject* parent) : MenuUndo(parent), mWindows(windows) {}

UndoCenter::~UndoCenter()
{
    if (mPaneWindow)
        mPaneWindow->removeEventFilter(this);
}

UndoCenter& UndoCenter::shared()
{
    static QtWindowSystem windows;
    static UndoCenter center(windows);
    return center;
}

void UndoCenter::setActive(UndoManager* manager)
{
    if (mActive == manager)
        return;
    mActive = manager;
    observeActive();
    refresh();
}

void UndoCenter::setPane(UndoManager* manager, QWidget* window)
{
    if (mPane == manager && mPaneWindow == window)
        return;
    if (mPaneWindow)
        mPaneWindow->removeEventFilter(this);
    mPane = manager;
    mPaneWindow = window;
    mPaneClosing = false;
    observePane();
    refresh();
}

void UndoCenter::paneStrokeWillBegin(UndoManager* manager)
{
    if (!manager || manager != mPane || !mPaneWindow)
        return;
    if (!isTextView(mWindows.focusWidget(mPaneWindow)))
        return;
    mWindows.clearFocus(mPaneWindow);
    // Every field of the window: a field typed in earlier must not undo into the strokes either.
    for (QWidget* widget : mPaneWindow->findChildren<QWidget*>())
        clearTextHistory(widget);
}

UndoManager* UndoCenter::current() const
{
    return isPaneKey() ? mPane.data() : mActive.data();
}

QWidget* UndoCenter::focusedTextView() const
{
    QWidget* window = isPaneKey() ? mPaneWindow.data() : mWindows.keyWindow();
    QWidget* focused = window ? mWindows.focusWidget(window) : nullptr;
    return isTextView(focused) ? focused : nullptr;
}

void UndoCenter::undo()
{
    step(Direction::undo);
}

void UndoCenter::redo()
{
    step(Direction::redo);
}

void UndoCenter::refresh()
{
    Q_ASSERT(QThread::currentThread() == thread());
    UndoManager* manager = current();
    const bool canUndo = manager && manager->canUndo();
    const bool canRedo = manager && manager->canRedo();
    publish(canUndo, canRedo, menuTitle(u"Undo"_s, canUndo, manager ? manager->undoActionName() : QString()),
            menuTitle(u"Redo"_s, canRedo, manager ? manager->redoActionName() : QString()));
}

UndoCenter::KeyStep UndoCenter::keyStep(const KeyEvent& event)
{
    if (event.type != KeyEvent::Type::keyDown || !event.charactersIgnoringModifiers ||
        event.charactersIgnoringModifiers->toLower() != u"z"_s)
        return KeyStep::none;
    const std::uint32_t modifiers = event.modifierFlags & routedModifiers;
    if (modifiers == (KeyEvent::ctrlFlag | KeyEvent::shiftFlag))
        return KeyStep::redo;
    if (modifiers == KeyEvent::ctrlFlag)
        return KeyStep::undo;
    return KeyStep::none;
}

bool UndoCenter::handleKeyEquivalent(const KeyEvent& event)
{
    switch (keyStep(event)) {
    case KeyStep::none: return false;
    case KeyStep::undo: undo(); break;
    case KeyStep::redo: redo(); break;
    }
    return true;
}

bool UndoCenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mPaneWindow)
        return false;
    switch (event->type()) {
    case QEvent::Close: mPaneClosing = true; break;
    case QEvent::Show: mPaneClosing = false; break;
    case QEvent::Hide:
        // A window that refuses to close stays up and sends no hide.
        if (mPaneClosing)
            setPane(nullptr, nullptr);
        break;
    default: break;
    }
    return false;
}

void UndoCenter::step(Direction direction)
{
    const bool redo = direction == Direction::redo;
    if (auto text = TextHistory::of(focusedTextView())) {
        if (text->can(redo)) {
            text->step(redo);
            return;
        }
        // An empty typing history falls through to the strokes only in the panel; elsewhere the
        // spot's history stays untouched while a field has the focus.
        if (!isPaneKey())
            return;
    }
    UndoManager* manager = current();
    if (!manager || !(redo ? manager->canRedo() : manager->canUndo()))
        return;
    redo ? manager->redo() : manager->undo();
    refresh();
}

bool UndoCenter::isPaneKey() const
{
    return mPane && mPaneWindow && mWindows.keyWindow() == mPaneWindow;
}

void UndoCenter::observeActive()
{
    for (const QMetaObject::Connection& token : std::exchange(mTokens, {}))
        disconnect(token);
    if (!mActive)
        return;
    mTokens.push_back(connect(mActive, &UndoManager::changed, this, &UndoCenter::refresh));
    // A closed spot's history must not leave its titles in the menu.
    mTokens.push_back(connect(mActive, &QObject::destroyed, this, &UndoCenter::refresh));
}

void UndoCenter::observePane()
{
    for (const QMetaObject::Connection& token : std::exchange(mPaneTokens, {}))
        disconnect(token);
    if (!mPane)
        return;
    mPaneTokens.push_back(connect(mPane, &UndoManager::changed, this, &UndoCenter::refresh));
    mPaneTokens.push_back(connect(mPane, &QObject::destroyed, this, &UndoCenter::refresh));
    // The routing follows the panel window gaining and losing key status.
    mPaneTokens.push_back(connect(&mWindows, &WindowSystem::keyWindowChanged, this, &UndoCenter::refresh));
    if (mPaneWindow)
        mPaneWindow->installEventFilter(this);
}

void UndoCenter::publish(bool canUndo, bool canRedo, const QString& undoTitle, const QString& redoTitle)
{
    const bool undoChanged = std::exchange(mCanUndo, canUndo) != canUndo;
    const bool redoChanged = std::exchange(mCanRedo, canRedo) != canRedo;
    const bool titlesDiffer = mUndoTitle != undoTitle || mRedoTitle != redoTitle;
    mUndoTitle = undoTitle;
    mRedoTitle = redoTitle;
    if (undoChanged)
        emit canUndoChanged();
    if (redoChanged)
        emit canRedoChanged();
    if (titlesDiffer)
        emit titlesChanged();
}

UndoKeyEquivalents::UndoKeyEquivalents(UndoCenter& center, QWidget* parent) : KeyEquivalentView(parent), mCenter(center)
{
    // Qt offers a key to the focused widget before its window; a text field would claim
    // Ctrl+Z there for its own history, so the keys are looked at on their way in.
    QCoreApplication::instance()->installEventFilter(this);
}

bool UndoKeyEquivalents::performKeyEquivalent(const KeyEvent& event)
{
    return mCenter.handleKeyEquivalent(event) || KeyEquivalentView::performKeyEquivalent(event);
}

bool UndoKeyEquivalents::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !parentWidget() || widget->window() != window() || !isVisibleTo(window()))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyEvent typed = KeyEvent::from(*key);
    if (type == QEvent::KeyPress)
        return performKeyEquivalent(typed);
    // Claiming the key here keeps it from the field and from the menu's shortcut; the press
    // that follows does the step, once, however often Qt asks about the key before it.
    if (UndoCenter::keyStep(typed) == UndoCenter::KeyStep::none)
        return false;
    key->accept();
    return true;
}

} // namespace corvane
