#pragma once

#include "Corvane/app/MenuServices.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/app/menu/KeyViews.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace corvane {

class WindowSystem;

// Decides which history Ctrl+Z and Ctrl+Shift+Z act on, and publishes the Edit menu's titles.
// A focused text field undoes its own typing first. Otherwise, while the strength-groups
// panel's window is the key window, its brush history undoes; else the active spot's.
//
// The main window sets the active spot's history whenever the active tab changes (none for
// Home). The panel registers its history and its window once the window exists, clears them
// when it goes away, and reports the start of each brush stroke. Every reference is weak: a
// history or window that is gone counts as none.
class UndoCenter final : public MenuUndo {
    Q_OBJECT
    Q_PROPERTY(QString undoTitle READ undoTitle NOTIFY titlesChanged)
    Q_PROPERTY(QString redoTitle READ redoTitle NOTIFY titlesChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)

public:
    explicit UndoCenter(WindowSystem& windows, QObject* parent = nullptr);
    ~UndoCenter() override;

    // The application's, over Qt's windows; made at first use, once the QApplication exists.
    static UndoCenter& shared();

    // "Undo Board Change" while the routed history can undo, else "Undo"; "Redo …" alike.
    QString undoTitle() const override { return mUndoTitle; }
    QString redoTitle() const override { return mRedoTitle; }
    bool canUndo() const { return mCanUndo; }
    bool canRedo() const { return mCanRedo; }

    UndoManager* activeManager() const { return mActive; }
    UndoManager* paneManager() const { return mPane; }
    QWidget* paneWindow() const { return mPaneWindow; }

    // Setting the history already set does nothing, not even a refresh.
    void setActive(UndoManager* manager);
    // The panel's history and window, both or neither. Closing the window clears them.
    void setPane(UndoManager* manager, QWidget* window);
    // A stroke on the panel's history is starting: a text edit in the panel window ends and the
    // window's typing histories are emptied, so typing steps never mix with strokes.
    void paneStrokeWillBegin(UndoManager* manager);

    // The panel's history while its window is key, else the active spot's (or none).
    UndoManager* current() const;
    // The focused text field of the panel window while it is key, else of the key window.
    QWidget* focusedTextView() const;

    void undo() override;
    void redo() override;
    // Recomputes the titles and flags from current().
    void refresh();

    enum class KeyStep : std::uint8_t { none, undo, redo };

    // Ctrl+Z asks for undo, Ctrl+Shift+Z for redo; Caps Lock, the keypad and the function key
    // are ignored, and any other modifier asks for nothing.
    static KeyStep keyStep(const KeyEvent& event);
    // Runs the step the key asks for. A key taken counts as handled even when there was nothing
    // to undo.
    bool handleKeyEquivalent(const KeyEvent& event);

signals:
    void canUndoChanged();
    void canRedoChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Direction : bool { undo, redo };

    void step(Direction direction);
    bool isPaneKey() const;
    void observeActive();
    void observePane();
    void publish(bool canUndo, bool canRedo, const QString& undoTitle, const QString& redoTitle);

    WindowSystem& mWindows;
    QPointer<UndoManager> mActive;
    QPointer<UndoManager> mPane;
    QPointer<QWidget> mPaneWindow;
    QString mUndoTitle = QStringLiteral("Undo");
    QString mRedoTitle = QStringLiteral("Redo");
    bool mCanUndo = false;
    bool mCanRedo = false;
    std::vector<QMetaObject::Connection> mTokens;
    std::vector<QMetaObject::Connection> mPaneTokens;
    // The panel window has been asked to close; its hiding that follows means it closed.
    bool mPaneClosing = false;
};

// The strength-groups panel's key view: placed anywhere in the panel's content, it hands
// Ctrl+Z and Ctrl+Shift+Z typed in the panel window to the undo centre, before a focused text
// field would take them for its own history. So a field with nothing to undo lets the keys
// reach the brush strokes. Invisible and out of the mouse's and the focus's way.
class UndoKeyEquivalents final : public KeyEquivalentView {
    Q_OBJECT

public:
    explicit UndoKeyEquivalents(UndoCenter& center, QWidget* parent = nullptr);

    bool performKeyEquivalent(const KeyEvent& event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UndoCenter& mCenter;
};

} // namespace corvane
