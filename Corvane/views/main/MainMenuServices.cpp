/*
 * Adapts the block table, the visibility model and the preferences to the MenuBlocks interface,
 * keeping no state of its own beyond two references that must stay valid.
 */
#include "Corvane/views/main/MainMenuServices.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"

namespace corvane {

WorkspaceMenuBlocks::WorkspaceMenuBlocks(BlockVisibility& visibility, Preferences& defaults, QObject* parent)
    : MenuBlocks(parent), mVisibility(visibility), mDefaults(defaults)
{
    // Passing the signal on also announces changes that did not come through setVisible().
    connect(&visibility, &BlockVisibility::visibleChanged, this, &MenuBlocks::visibilityChanged);
}

QList<MenuBlocks::Entry> WorkspaceMenuBlocks::menuOrder() const
{
    QList<Entry> entries;
    // The list is rebuilt on each call, in the table's order.
    for (const Blocks::Entry& block : Blocks::ordered())
        entries.append(Entry{block.key, block.title, QChar::fromLatin1(block.shortcut)});
    return entries;
}

bool WorkspaceMenuBlocks::isVisible(const QString& key) const
{
    return mVisibility.isVisible(key);
}

void WorkspaceMenuBlocks::setVisible(const QString& key, bool visible)
{
    mVisibility.setVisible(key, visible);
}

void WorkspaceMenuBlocks::resetLayout()
{
    Blocks::resetLayout(mDefaults);
}

} // namespace corvane
