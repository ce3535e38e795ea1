#include "Corvane/analysis/BlockVisibility.h"

#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/platform/Preferences.h"

#include <algorithm>
#include <utility>

namespace corvane {

namespace {

// Whether the preference is a block's visible or folded flag.
bool isFlagKey(const QString& key)
{
    const auto& blocks = Blocks::all();
    return std::any_of(blocks.begin(), blocks.end(), [&key](const Blocks::Entry& block) {
        return block.key == key || Blocks::foldedKey(block.key) == key;
    });
}

} // namespace

BlockVisibility::BlockVisibility(Preferences& store, QObject* parent)
    : QObject(parent), mStore(store), mVisible(loadVisible()), mFolded(loadFolded())
{
    connect(&mStore, &Preferences::changed, this, &BlockVisibility::preferenceChanged);
}

bool BlockVisibility::isVisible(const QString& key) const
{
    if (const auto it = mVisible.find(key); it != mVisible.end())
        return it->second;
    const Blocks::Entry* block = Blocks::entry(key);
    return block ? block->defaultVisible : true;
}

bool BlockVisibility::isFolded(const QString& key) const
{
    if (const auto it = mFolded.find(key); it != mFolded.end())
        return it->second;
    const Blocks::Entry* block = Blocks::entry(key);
    return block ? block->defaultFolded : false;
}

void BlockVisibility::setVisible(const QString& key, bool visible)
{
    if (!Blocks::entry(key))
        return;
    mStore.setBoolean(key, visible);
    reload();
}

void BlockVisibility::setFolded(const QString& key, bool folded)
{
    if (!Blocks::entry(key))
        return;
    mStore.setBoolean(Blocks::foldedKey(key), folded);
    reload();
}

void BlockVisibility::reload()
{
    if (Flags visible = loadVisible(); visible != mVisible) {
        mVisible = std::move(visible);
        emit visibleChanged(mVisible);
    }
    if (Flags folded = loadFolded(); folded != mFolded) {
        mFolded = std::move(folded);
        emit foldedChanged(mFolded);
    }
}

// Anything stored under a visible key reads as a Boolean, as an older value would.
BlockVisibility::Flags BlockVisibility::loadVisible() const
{
    Flags flags;
    for (const Blocks::Entry& block : Blocks::all())
        flags[block.key] = mStore.contains(block.key) ? mStore.readsAsTrue(block.key) : block.defaultVisible;
    return flags;
}

// A folded flag counts only when it is a Boolean.
BlockVisibility::Flags BlockVisibility::loadFolded() const
{
    Flags flags;
    for (const Blocks::Entry& block : Blocks::all())
        flags[block.key] = mStore.boolean(Blocks::foldedKey(block.key)).value_or(block.defaultFolded);
    return flags;
}

// One reload per event-loop turn, however many block keys a change touched (Reset Layout
// writes all of them).
void BlockVisibility::preferenceChanged(const QString& key)
{
    if (!isFlagKey(key) || mReloadQueued)
        return;
    mReloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mReloadQueued = false;
            reload();
        },
        Qt::QueuedConnection);
}

} // namespace corvane
