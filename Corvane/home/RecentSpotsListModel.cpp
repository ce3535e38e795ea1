/*
 * Mirrors the store's recent spots as a flat Qt list model. Each row copies the values the roles
 * serve, taken at construction and again in follow() when the store signals a change; data()
 * answers from these copies and does not read the store. Comparing the copies with the store's
 * spots lets follow() choose between a full reset and change signals for a few rows.
 */
#include "Corvane/home/RecentSpotsListModel.h"

#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>

namespace corvane {

RecentSpotsListModel::RecentSpotsListModel(const SpotStore& store, QObject* parent)
    : QAbstractListModel(parent), mStore(store)
{
    for (const auto& spot : store.recents())
        mRows.push_back(rowOf(*spot));
    connect(&store, &SpotStore::recentsChanged, this, &RecentSpotsListModel::follow);
}

RecentSpotsListModel::Row RecentSpotsListModel::rowOf(const SpotModel& spot)
{
    return {spot.id(), spot.name(), spot.isDraft(), spot.updatedAt()};
}

// The spot being edited is written again and again at the top, which keeps the order: then only
// the rows that changed are told, nothing is copied for the others, and views keep their
// current row and selection.
void RecentSpotsListModel::follow()
{
    const SpotStore::Spots& spots = mStore.recents();
    const auto idOf = [](const std::shared_ptr<SpotModel>& spot) { return spot->id(); };
    // Lists of different length also count as unequal, so past this block both have the same size
    // and an index into one is valid in the other.
    if (!std::ranges::equal(spots, mRows, {}, idOf, &Row::id)) {
        beginResetModel();
        mRows.clear();
        for (const auto& spot : spots)
            mRows.push_back(rowOf(*spot));
        endResetModel();
        return;
    }
    const auto differs = [&](std::size_t i) {
        const SpotModel& spot = *spots[i];
        const Row& row = mRows[i];
        return row.name != spot.name() || row.isDraft != spot.isDraft() || row.updatedAt != spot.updatedAt();
    };
    std::size_t i = 0;
    while (i < mRows.size()) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        // Neighbouring changes share one signal: with rows 0, 1 and 4 changed, views hear of 0 to
        // 1, then of 4 alone. Rows are rewritten before the signal, since views read them in
        // answer to it.
        const std::size_t first = i;
        for (; i < mRows.size() && differs(i); ++i)
            mRows[i] = rowOf(*spots[i]);
        emit dataChanged(index(int(first)), index(int(i - 1)));
    }
}

int RecentSpotsListModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children; a count under a valid parent would make the list look like a tree.
    return parent.isValid() ? 0 : int(mRows.size());
}

QVariant RecentSpotsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= mRows.size())
        return {};
    const Row& row = mRows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return row.name.empty() ? QStringLiteral("Untitled") : toQString(row.name);
    case idRole: return QVariant::fromValue(row.id);
    case isDraftRole: return row.isDraft;
    case updatedAtRole: {
        // QDateTime takes whole milliseconds, so any finer part is dropped here, though follow()
        // still compares the full value.
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(row.updatedAt.time_since_epoch());
        return QDateTime::fromMSecsSinceEpoch(since.count(), Qt::UTC);
    }
    default: return {};
    }
}

QHash<int, QByteArray> RecentSpotsListModel::roleNames() const
{
    return {{Qt::DisplayRole, "name"}, {idRole, "id"}, {isDraftRole, "isDraft"}, {updatedAtRole, "updatedAt"}};
}

} // namespace corvane
