#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

namespace corvane {

// The undo history of one spot (or of a floating panel), over a QUndoStack.
//
// Models register the inverse of a change before they make it: a registration pushes a step whose
// first redo does nothing, because the change is about to happen anyway. Undoing a step runs its
// handlers; whatever they register meanwhile becomes the step's redo, and redoing runs that and
// captures the undo again, so each handler captures the inverse from the state it finds.
//
// Registrations between beginGroup() and the matching endGroup() form one step; outside a group
// each registration is a step of its own. Action names are the steps' texts ("Undo Paint").
class UndoManager : public QObject {
    Q_OBJECT

public:
    // levels: the most steps kept, oldest dropped first; 0 keeps every step.
    explicit UndoManager(int levels = 0, QObject* parent = nullptr);
    ~UndoManager() override;

    // The handler runs only while target lives; a step whose targets are all gone does nothing.
    void registerUndo(QObject* target, std::function<void()> handler);
    // Names the step being built: the open group, the one a handler is capturing into during undo
    // or redo, else the newest step.
    void setActionName(const QString& name);

    void beginGroup();
    void endGroup();
    int groupingLevel() const;

    // Counted: as many enables as disables turn registration back on.
    void disableRegistration();
    void enableRegistration();
    bool isRegistrationEnabled() const;

    bool isUndoing() const;
    bool isRedoing() const;
    bool canUndo() const;
    bool canRedo() const;
    QString undoActionName() const;
    QString redoActionName() const;

    // An open group is closed first, so a step half built is undone whole.
    void undo();
    void redo();
    void removeAll();
    // Drops every handler aimed at target; steps left with no handler stay and do nothing.
    void removeAll(QObject* target);

    int levels() const;
    // For views that follow canUndo/undoText through QUndoStack's own signals.
    QUndoStack* stack() const;

signals:
    // After every push, undo, redo, rename or clear.
    void changed();

private:
    class Step;
    friend class Step;

    struct Handler {
        QPointer<QObject> target;
        std::function<void()> run;
        // A handler registered without a target always runs.
        bool bound = false;
    };
    void pushStep(std::vector<Handler> handlers, const QString& name);
    Step* stepAt(int index) const;

    std::unique_ptr<QUndoStack> mStack;
    std::vector<Handler> mOpenGroup;
    QString mOpenGroupName;
    int mGroupingLevel = 0;
    int mDisabled = 0;
    // The step whose undo or redo is running: registrations go into its other side.
    Step* mReplaying = nullptr;
    bool mUndoing = false;
    bool mRedoing = false;
};

} // namespace corvane
