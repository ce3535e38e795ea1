#include "Corvane/ranges/RangeLibraryListModel.h"

namespace corvane {

RangeLibraryListModel::RangeLibraryListModel(RangeLibrarySheet& sheet, QObject* parent)
    : QAbstractListModel(parent), mSheet(sheet)
{
    rebuild();
    connect(&mSheet, &RangeLibrarySheet::listChanged, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
}

void RangeLibraryListModel::rebuild()
{
    mList = mSheet.list();
    mRows.clear();
    mSections.clear();
    for (const RangeLibraryList::Group& group : mList.groups)
        for (const RangeLibraryList::Row& row : group.rows) {
            mRows.push_back(row);
            mSections.push_back(group.section);
        }
}

int RangeLibraryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mRows.size());
}

QVariant RangeLibraryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= mRows.size())
        return {};
    const RangeLibraryList::Row& shown = mRows[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return shown.name;
    case detailRole: return shown.detail;
    case sectionRole: return int(mSections[std::size_t(index.row())]);
    default: return {};
    }
}

QHash<int, QByteArray> RangeLibraryListModel::roleNames() const
{
    return {{Qt::DisplayRole, "name"}, {detailRole, "detail"}, {sectionRole, "section"}};
}

} // namespace corvane
