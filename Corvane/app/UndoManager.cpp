/*
 * Routes each registered handler to one of three places: the step being replayed, the open group,
 * or a new step on the QUndoStack. The stack decides which step comes next, and Step::replay()
 * runs one side of it while the manager's flags steer new registrations into the other side.
 * mReplaying also blocks undo, redo and a full clear from inside a handler, since these would
 * disturb the stack during its own call.
 */
#include "Corvane/app/UndoManager.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace corvane {

class UndoManager::Step : public QUndoCommand {
public:
    Step(UndoManager& manager, std::vector<Handler> undo, const QString& name)
        : mManager(manager), mUndo(std::move(undo))
    {
        setText(name);
    }

    // Pushed after registration, before the change itself: nothing to redo yet.
    void redo() override
    {
        // QUndoStack::push() calls redo() at once; this swallows that first call.
        if (mFresh) {
            mFresh = false;
            return;
        }
        replay(mRedo, mUndo, mManager.mRedoing);
    }

    void undo() override { replay(mUndo, mRedo, mManager.mUndoing); }

    void setName(const QString& name) { setText(name); }
    // An undo in progress fills the redo side, and a redo fills the undo side.
    std::vector<Handler>& capturing() { return mManager.mUndoing ? mRedo : mUndo; }

    // Both sides are searched, as the step may be waiting to be undone or redone.
    void forget(QObject* target)
    {
        for (auto* side : {&mUndo, &mRedo})
            std::erase_if(*side, [target](const Handler& h) { return h.bound && h.target == target; });
    }

private:
    // Runs one side newest first; the handlers' own registrations refill the other side.
    void replay(std::vector<Handler>& run, std::vector<Handler>& capture, bool& flag)
    {
        // Moved out first, so the loop runs over a local list that registrations cannot touch.
        std::vector<Handler> handlers = std::exchange(run, {});
        capture.clear();
        mManager.mReplaying = this;
        flag = true;
        // If A then B were registered, undo runs B, A and captures their inverses in that order;
        // redo, again newest first, then runs A's before B's.
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
            if (!it->bound || it->target)
                it->run();
        flag = false;
        mManager.mReplaying = nullptr;
    }

    UndoManager& mManager;
    std::vector<Handler> mUndo;
    std::vector<Handler> mRedo;
    bool mFresh = true;
};

UndoManager::UndoManager(int levels, QObject* parent) : QObject(parent), mStack(std::make_unique<QUndoStack>())
{
    // Set while the stack is still empty, the only time QUndoStack accepts a limit. Negative
    // levels count as 0.
    mStack->setUndoLimit(levels > 0 ? levels : 0);
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(QObject* target, std::function<void()> handler)
{
    if (!isRegistrationEnabled() || !handler)
        return;
    Handler entry{target, std::move(handler), target != nullptr};
    // Tested before the group, so a handler that opens a group of its own still adds to the step
    // being replayed.
    if (mReplaying) {
        mReplaying->capturing().push_back(std::move(entry));
        return;
    }
    if (mGroupingLevel > 0) {
        mOpenGroup.push_back(std::move(entry));
        return;
    }
    std::vector<Handler> handlers;
    handlers.push_back(std::move(entry));
    pushStep(std::move(handlers), QString());
}

void UndoManager::setActionName(const QString& name)
{
    if (mReplaying)
        mReplaying->setName(name);
    else if (mGroupingLevel > 0)
        mOpenGroupName = name;
    else if (Step* newest = stepAt(mStack->index() - 1))
        newest->setName(name);
    else
        return;
    emit changed();
}

void UndoManager::beginGroup()
{
    ++mGroupingLevel;
}

void UndoManager::endGroup()
{
    // A call without an open group is ignored. Inner groups only lower the count, so their
    // handlers join the outermost group's step.
    if (mGroupingLevel == 0 || --mGroupingLevel > 0)
        return;
    if (!mOpenGroup.empty())
        pushStep(std::exchange(mOpenGroup, {}), mOpenGroupName);
    // Cleared even when the group was empty, or its name would pass to the next group.
    mOpenGroupName.clear();
}

int UndoManager::groupingLevel() const
{
    return mGroupingLevel;
}

void UndoManager::disableRegistration()
{
    ++mDisabled;
}

void UndoManager::enableRegistration()
{
    if (mDisabled > 0)
        --mDisabled;
}

bool UndoManager::isRegistrationEnabled() const
{
    return mDisabled == 0;
}

bool UndoManager::isUndoing() const
{
    return mUndoing;
}

bool UndoManager::isRedoing() const
{
    return mRedoing;
}

bool UndoManager::canUndo() const
{
    // An open group with handlers counts, because undo() closes it into a step first.
    return mStack->canUndo() || !mOpenGroup.empty();
}

bool UndoManager::canRedo() const
{
    return mStack->canRedo();
}

QString UndoManager::undoActionName() const
{
    return mStack->undoText();
}

QString UndoManager::redoActionName() const
{
    return mStack->redoText();
}

void UndoManager::undo()
{
    if (mReplaying)
        return;
    // Must come before the canUndo() test, since closing the group may push the only step there
    // is. The owner's later endGroup() then finds level 0 and does nothing.
    while (mGroupingLevel > 0)
        endGroup();
    if (!mStack->canUndo())
        return;
    mStack->undo();
    emit changed();
}

void UndoManager::redo()
{
    // Refused while a group is open: its step is still to be pushed, and a push discards the steps
    // that could be redone.
    if (mReplaying || mGroupingLevel > 0 || !mStack->canRedo())
        return;
    mStack->redo();
    emit changed();
}

void UndoManager::removeAll()
{
    // Clearing now would delete the step whose handler is running.
    if (mReplaying)
        return;
    mStack->clear();
    mOpenGroup.clear();
    mOpenGroupName.clear();
    mGroupingLevel = 0;
    emit changed();
}

void UndoManager::removeAll(QObject* target)
{
    std::erase_if(mOpenGroup, [target](const Handler& h) { return h.bound && h.target == target; });
    // count() also covers undone steps, so redo handlers are dropped too.
    for (int i = 0; i < mStack->count(); ++i)
        if (Step* step = stepAt(i))
            step->forget(target);
}

int UndoManager::levels() const
{
    return mStack->undoLimit();
}

QUndoStack* UndoManager::stack() const
{
    return mStack.get();
}

void UndoManager::pushStep(std::vector<Handler> handlers, const QString& name)
{
    // The stack takes ownership of the step and deletes the undone steps above it.
    mStack->push(new Step(*this, std::move(handlers), name));
    emit changed();
}

UndoManager::Step* UndoManager::stepAt(int index) const
{
    if (index < 0 || index >= mStack->count())
        return nullptr;
    // Every command on the stack is a Step this manager created, never a const object.
    return static_cast<Step*>(const_cast<QUndoCommand*>(mStack->command(index)));
}

} // namespace corvane
