/*
 * Holds Home's main column as a flat list of blocks that is replaced as a whole, never edited row
 * by row. The view reads a block's text, kind and IDs through roles, while scrolling code turns an
 * identity into a row number by searching the same list from the top. Row numbers therefore hold
 * only until the next replacement.
 */
#include "Corvane/home/HomeBlocksListModel.h"

#include <QVariant>

#include <algorithm>
#include <type_traits>

namespace corvane {

namespace {

// What a screen reader calls a row that has no text of its own.
QString accessibleName(const HomeBlock& block)
{
    // A block's own text wins. The fixed names serve kinds that normally carry none, and
    // "Untitled" covers the rest, such as a spot with an empty name.
    if (!block.text.isEmpty())
        return block.text;
    switch (block.kind) {
    case HomeBlock::Kind::searchRow: return QStringLiteral("Search");
    case HomeBlock::Kind::recentsAndDrafts: return QStringLiteral("Recent spots and Drafts");
    case HomeBlock::Kind::starred: return QStringLiteral("Starred");
    case HomeBlock::Kind::allSpotsHeader: return QStringLiteral("All spots");
    case HomeBlock::Kind::listControls: return QStringLiteral("List controls");
    case HomeBlock::Kind::newFolderEditor: return QStringLiteral("New folder");
    default: return QStringLiteral("Untitled");
    }
}

} // namespace

void HomeBlocksListModel::setBlocks(std::vector<HomeBlock> blocks)
{
    // A reset makes attached views drop their selection and current item, so an equal list must
    // not cause one.
    if (blocks == mBlocks)
        return;
    beginResetModel();
    mBlocks = std::move(blocks);
    endResetModel();
}

// Linear search for the first matching block. A starred key matches the grid row whose cells
// include the spot, so two spots side by side give the same row. An allSpots key matches a loose
// or folder spot row. Keys for recents or drafts match nothing, since those cards share one block
// without spot IDs of their own.
std::optional<int> HomeBlocksListModel::row(const Identity& identity) const
{
    for (int i = 0; i < int(mBlocks.size()); ++i) {
        const HomeBlock& block = mBlocks[std::size_t(i)];
        const bool found = std::visit(
            [&](const auto& wanted) {
                using T = std::decay_t<decltype(wanted)>;
                if constexpr (std::is_same_v<T, HomeCardProbe::Key>)
                    return wanted.section == HomeCardProbe::Section::starred
                               ? block.kind == HomeBlock::Kind::starredRow &&
                                     std::ranges::find(block.spotIDs, wanted.spotID) != block.spotIDs.end()
                               : wanted.section == HomeCardProbe::Section::allSpots && block.spotID == wanted.spotID &&
                                     (block.kind == HomeBlock::Kind::looseSpot ||
                                      block.kind == HomeBlock::Kind::folderSpot);
                else if constexpr (std::is_same_v<T, Uuid>)
                    return block.kind == HomeBlock::Kind::folderSection && block.folderID == wanted;
                else
                    return wanted == QLatin1String(newFolderEditorIdentity) &&
                           block.kind == HomeBlock::Kind::newFolderEditor;
            },
            identity);
        if (found)
            return i;
    }
    return std::nullopt;
}

std::optional<int> HomeBlocksListModel::firstRow(HomeBlock::Kind kind) const
{
    for (int i = 0; i < int(mBlocks.size()); ++i)
        if (mBlocks[std::size_t(i)].kind == kind)
            return i;
    return std::nullopt;
}

int HomeBlocksListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent reports 0.
    return parent.isValid() ? 0 : int(mBlocks.size());
}

QVariant HomeBlocksListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(mBlocks.size()))
        return {};
    const HomeBlock& block = mBlocks[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return block.text;
    case Qt::AccessibleTextRole: return accessibleName(block);
    case kindRole: return int(block.kind);
    // A block without the ID yields an invalid QVariant, which tells "no spot" apart from a real
    // ID.
    case spotIDRole: return block.spotID ? QVariant::fromValue(*block.spotID) : QVariant();
    case folderIDRole: return block.folderID ? QVariant::fromValue(*block.folderID) : QVariant();
    case spotIDsRole: {
        QVariantList ids;
        for (const Uuid& id : block.spotIDs)
            ids.push_back(QVariant::fromValue(id));
        return ids;
    }
    default: return {};
    }
}

} // namespace corvane
