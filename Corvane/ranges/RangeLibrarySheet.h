#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QString>
#include <QStringView>
// clang-format on

#include "Corvane/app/QuickSwitcherItem.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/preflop/SavedRange.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

class RangeLibrary;
class RangeModel;

// What the Range Library panel shows: titled groups of rows, each row with its texts and the
// 13x13 weights of its miniature grid.
struct RangeLibraryList {
    // In display order.
    enum class Section : std::uint8_t { yours, openRaises, defense };

    struct Row {
        QuickSwitcherItem item; // a saved range by id, or a preset by its own name
        QString name;
        QString detail;
        std::vector<std::vector<double>> weights;

        bool operator==(const Row&) const = default;
    };

    struct Group {
        Section section = Section::yours;
        std::vector<Row> rows;
        // A line the group shows besides its rows.
        std::optional<QString> line;

        bool operator==(const Group&) const = default;
    };

    std::vector<Group> groups;
    // The line shown when a search leaves nothing to show.
    std::optional<QString> noMatchLine;

    // The rows of every group, group after group.
    std::vector<Row> allRows() const;

    bool operator==(const RangeLibraryList&) const = default;
};

// The Range Library panel's model: the search, the rename of a saved range with its name
// problem, the pending delete question, and the list they give. The main window makes one each
// time it shows the panel; the list is rebuilt on every read, so a re-read of the library shows
// at once. GUI thread only.
class RangeLibrarySheet final : public QObject {
    Q_OBJECT

public:
    using Perform = std::function<void(const QuickSwitcherAction&)>;

    static constexpr int fullRangeCombos = 1326;

    RangeLibrarySheet(RangeLibrary& library, std::vector<SavedRange> openRaises, std::vector<SavedRange> defense,
                      Perform perform, QObject* parent = nullptr);
    ~RangeLibrarySheet() override;

    // "Ranges you save show here. Save one from a spot's Ranges menu."
    static QString emptyLibraryLine();
    // A preset's name as the list shows it: without its "~45%" ending, "3bet" as "3-Bet".
    static QString presetLabel(QStringView name);
    // "12 combos · 0.9%": a weighted count of combinations and its share of all of them.
    static QString countDetail(double count);

    const QString& query() const { return mQuery; }
    void setQuery(const QString& query);

    const std::optional<QuickSwitcherItem>& renaming() const { return mRenaming; }
    const QString& renameDraft() const { return mRenameDraft; }
    // A different text clears the name problem; the same text leaves it.
    void setRenameDraft(const QString& draft);
    const std::optional<QString>& renameError() const { return mRenameError; }

    // The delete question: for a saved range the view sets the range's id and shows its
    // question (a Confirmation it builds), marking it here as asked.
    bool asking() const { return mAsking; }
    void setAsking(bool asking);
    const std::optional<Uuid>& deleting() const { return mDeleting; }
    void setDeleting(std::optional<Uuid> id) { mDeleting = id; }

    RangeLibraryList list() const;

    // Hands the item's action to the main window.
    void open(const QuickSwitcherItem& item);
    // The saved range a range item names, while the library holds it.
    std::shared_ptr<RangeModel> model(const QuickSwitcherItem& item) const;

    // Starts editing a saved range's name; false for a preset or a range that is gone.
    bool beginRename(const QuickSwitcherItem& item);
    // Renames through the library: true when the range took the draft as its name. A name
    // problem keeps the rename open with renameError set; a failed write ends it (the library
    // shows the storage message) and gives false.
    bool commitRename();
    bool isIdle() const { return !mRenaming; }
    // A Qt key: Escape ends a rename under way (the draft keeps its text). False for every key
    // the panel should handle itself.
    bool handleKey(int key);

    // Deletes the saved range the question is about, when the library still holds it, and
    // drops the question.
    void confirmDelete();

signals:
    // The search, the rename state or the question changed.
    void changed();
    // The list reads differently: another search, or the library re-read its ranges.
    void listChanged();

private:
    void endRename();

    RangeLibrary& mLibrary;
    std::vector<SavedRange> mOpenRaises;
    std::vector<SavedRange> mDefense;
    Perform mPerform;
    QString mQuery;
    std::optional<QuickSwitcherItem> mRenaming;
    QString mRenameDraft;
    std::optional<QString> mRenameError;
    bool mAsking = false;
    std::optional<Uuid> mDeleting;
    // The rows of the saved ranges as the last list made them, with the name and date they were
    // made from: a key typed into the search lists the same ranges again. Dropped whenever the
    // library reads its ranges again.
    struct SavedRow {
        std::string name;
        StoreDate updatedAt;
        RangeLibraryList::Row row;
    };
    mutable std::unordered_map<Uuid, SavedRow> mSavedRows;
};

} // namespace corvane
