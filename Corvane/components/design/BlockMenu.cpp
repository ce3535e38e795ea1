/*
 * Builds the popup entries of a block card from a set of callbacks, wiring each QAction straight
 * to its callback.
 */
#include "Corvane/components/design/BlockMenu.h"

#include <QAction>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace corvane::BlockMenuItems {

namespace {

void addEntry(QMenu& menu, const QString& title, const std::function<void()>& action)
{
    QAction* entry = menu.addAction(title);
    entry->setEnabled(bool(action));
    // Calling an empty std::function throws std::bad_function_call, so an entry without an action
    // is left unconnected as well as disabled.
    if (action)
        QObject::connect(entry, &QAction::triggered, &menu, action);
}

} // namespace

void fill(QMenu& menu, const BlockMenu& blockMenu)
{
    if (blockMenu.movable) {
        addEntry(menu, u"Move Up"_s, blockMenu.onMoveUp);
        addEntry(menu, u"Move Down"_s, blockMenu.onMoveDown);
        menu.addSeparator();
    }
    addEntry(menu, u"Hide \u201C"_s + blockMenu.title + u"\u201D"_s, blockMenu.onHide);
    menu.addSeparator();
    addEntry(menu, u"Customize Panel\u2026"_s, blockMenu.onCustomize);
}

} // namespace corvane::BlockMenuItems
