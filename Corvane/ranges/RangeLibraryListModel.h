#pragma once

#include "Corvane/ranges/RangeLibrarySheet.h"

#include <QAbstractListModel>

#include <optional>

namespace corvane {

// A Range Library sheet's list for Qt item views: group after group, the group's header, its
// line when it has one, then its rows. It follows the sheet: a new search or a re-read library
// resets it.
class RangeLibraryListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t { header, line, row };

    enum Role {
        // Qt::DisplayRole is the header's title, the line's text or the row's name.
        detailRole = Qt::UserRole + 1,
        sectionRole, // RangeLibraryList::Section as an integer
        kindRole,    // Kind as an integer
    };

    struct Entry {
        Kind kind = Kind::header;
        RangeLibraryList::Section section = RangeLibraryList::Section::yours;
        QString text;             // the title, the line or the row's name
        std::optional<int> row;   // the row's place among the list's rows
        bool firstInCard = false; // the card's top entry (a line or a row)
        bool lastInCard = false;  // the card's bottom entry
    };

    explicit RangeLibraryListModel(RangeLibrarySheet& sheet, QObject* parent = nullptr);

    // "Your ranges", "Corvane’s · Open Raises", "Corvane’s · Defense".
    static QString title(RangeLibraryList::Section section);

    // The list the entries come from, with its no-match line.
    const RangeLibraryList& list() const { return mList; }
    const Entry& entry(int index) const { return mEntries.at(std::size_t(index)); }
    // The row an entry shows, or none for a header or a line.
    const RangeLibraryList::Row* row(int index) const;
    // The entry that shows an item's row.
    std::optional<int> indexOf(const QuickSwitcherItem& item) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void rebuild();

    RangeLibrarySheet& mSheet;
    RangeLibraryList mList;
    std::vector<RangeLibraryList::Row> mRows;
    std::vector<Entry> mEntries;
};

} // namespace corvane
