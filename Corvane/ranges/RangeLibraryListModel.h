#pragma once

#include "Corvane/ranges/RangeLibrarySheet.h"

#include <QAbstractListModel>

namespace corvane {

// The rows of a Range Library sheet's list for Qt item views, group after group. It follows the
// sheet: a new search or a re-read library resets it.
class RangeLibraryListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // Qt::DisplayRole is the row's name.
        detailRole = Qt::UserRole + 1,
        sectionRole, // RangeLibraryList::Section as an integer
    };

    explicit RangeLibraryListModel(RangeLibrarySheet& sheet, QObject* parent = nullptr);

    // The list the rows come from, with its group lines and no-match line.
    const RangeLibraryList& list() const { return mList; }
    const RangeLibraryList::Row& row(int index) const { return mRows.at(std::size_t(index)); }
    RangeLibraryList::Section section(int index) const { return mSections.at(std::size_t(index)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void rebuild();

    RangeLibrarySheet& mSheet;
    RangeLibraryList mList;
    std::vector<RangeLibraryList::Row> mRows;
    std::vector<RangeLibraryList::Section> mSections;
};

} // namespace corvane
