#pragma once

#include "Corvane/home/HomeCardProbe.h"
#include "CorvaneCore/base/Uuid.h"

#include <QAbstractListModel>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace corvane {

// The scroll identity of the inline new-folder editor's row.
inline constexpr auto newFolderEditorIdentity = "home.newFolderEditor";

// One row of Home's main column, top to bottom: the search row, the page-wide note, Recent
// spots and Drafts, Starred and its rows of cells, then All spots: its header, its controls, its note, a row per
// folder section and per spot shown in it (or the drop placeholder of an open empty one), the
// new-folder editor and the loose spots.
struct HomeBlock {
    enum class Kind {
        searchRow,
        noMatchNote,
        recentsAndDrafts,
        starred,
        starredRow,
        allSpotsHeader,
        listControls,
        emptyNote,
        folderSection,
        folderSpot,
        folderPlaceholder,
        newFolderEditor,
        looseSpot,
    };
    Kind kind = Kind::searchRow;
    std::optional<Uuid> folderID;
    std::optional<Uuid> spotID;
    // The note's text, the folder's or the spot's name.
    QString text;
    // A row of the Starred grid: its spots, left to right.
    std::vector<Uuid> spotIDs = {};
    bool operator==(const HomeBlock&) const = default;
};

// The main column's rows as an item model, so the column scrolls as one item view. A row is
// found by its scroll identity: a spot's All spots row, a folder's section, or a named view.
class HomeBlocksListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { kindRole = Qt::UserRole + 1, spotIDRole, folderIDRole, spotIDsRole };
    // A spot's All spots row, a folder's section, or a named view.
    using Identity = std::variant<HomeCardProbe::Key, Uuid, QString>;

    using QAbstractListModel::QAbstractListModel;

    const std::vector<HomeBlock>& blocks() const { return mBlocks; }
    // Resets the model only when the rows differ.
    void setBlocks(std::vector<HomeBlock> blocks);
    std::optional<int> row(const Identity& identity) const;
    std::optional<int> firstRow(HomeBlock::Kind kind) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<HomeBlock> mBlocks;
};

} // namespace corvane
