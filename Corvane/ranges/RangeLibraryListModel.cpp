/*
 * Flattens a sheet's grouped list into one run of entries that a Qt view can index by integer.
 * rebuild() copies the sheet's list and fills two vectors: entries for everything on display, and
 * rows that the entries point into by position. Lookups by index or by item go through the entries
 * to the rows, so both vectors must come from the same rebuild.
 */
#include "Corvane/ranges/RangeLibraryListModel.h"

using namespace Qt::StringLiterals;

namespace corvane {

RangeLibraryListModel::RangeLibraryListModel(RangeLibrarySheet& sheet, QObject* parent)
    : QAbstractListModel(parent), mSheet(sheet)
{
    // Filled directly, without a reset, because no view can be attached while the constructor
    // runs.
    rebuild();
    connect(&mSheet, &RangeLibrarySheet::listChanged, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
}

QString RangeLibraryListModel::title(RangeLibraryList::Section section)
{
    switch (section) {
    case RangeLibraryList::Section::openRaises: return u"Corvane\u2019s \u00B7 Open Raises"_s;
    case RangeLibraryList::Section::defense: return u"Corvane\u2019s \u00B7 Defense"_s;
    case RangeLibraryList::Section::yours: break;
    }
    return u"Your ranges"_s;
}

void RangeLibraryListModel::rebuild()
{
    mList = mSheet.list();
    mRows.clear();
    mEntries.clear();
    for (const RangeLibraryList::Group& group : mList.groups) {
        mEntries.push_back({Kind::header, group.section, title(group.section), std::nullopt});
        const std::size_t cardStart = mEntries.size();
        if (group.line)
            mEntries.push_back({Kind::line, group.section, *group.line, std::nullopt});
        for (const RangeLibraryList::Row& shown : group.rows) {
            mEntries.push_back({Kind::row, group.section, shown.name, int(mRows.size())});
            mRows.push_back(shown);
        }
        // A group with a line and no rows has a single card entry, which is both first and last. A
        // group with neither adds only its header, and this check keeps the header from being
        // marked.
        if (mEntries.size() > cardStart) {
            mEntries[cardStart].firstInCard = true;
            mEntries.back().lastInCard = true;
        }
    }
}

const RangeLibraryList::Row* RangeLibraryListModel::row(int index) const
{
    if (index < 0 || std::size_t(index) >= mEntries.size() || !mEntries[std::size_t(index)].row)
        return nullptr;
    // Entry and row positions differ: with a header at 0 and two rows at 1 and 2, entry 2 shows
    // mRows[1].
    return &mRows[std::size_t(*mEntries[std::size_t(index)].row)];
}

std::optional<int> RangeLibraryListModel::indexOf(const QuickSwitcherItem& item) const
{
    for (std::size_t index = 0; index < mEntries.size(); ++index)
        if (mEntries[index].row && mRows[std::size_t(*mEntries[index].row)].item == item)
            return int(index);
    return std::nullopt;
}

int RangeLibraryListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry, and entries of a flat list have no children.
    return parent.isValid() ? 0 : int(mEntries.size());
}

QVariant RangeLibraryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= mEntries.size())
        return {};
    const Entry& shown = mEntries[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return shown.text;
    case detailRole: return shown.row ? QVariant(mRows[std::size_t(*shown.row)].detail) : QVariant();
    case sectionRole: return int(shown.section);
    case kindRole: return int(shown.kind);
    default: return {};
    }
}

QHash<int, QByteArray> RangeLibraryListModel::roleNames() const
{
    return {{Qt::DisplayRole, "text"}, {detailRole, "detail"}, {sectionRole, "section"}, {kindRole, "kind"}};
}

} // namespace corvane
