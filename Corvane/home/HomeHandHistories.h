#pragma once

#include "Corvane/home/HomeFoldersQuery.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

class SpotImportMeta;
class SpotStore;

// Home's uploads: one imported hand-history file as it lies in one folder.
namespace HomeHandHistories {

using Records = std::vector<std::shared_ptr<SpotImportMeta>>;

struct Upload {
    std::string sourceFileName;
    std::optional<Uuid> folderID;
    // Of the latest hand.
    std::string gameTitle;
    StoreDate handDate;
    // The latest import among the upload's hands.
    StoreDate importedAt;
    int hands = 0;

    bool operator==(const Upload&) const = default;
    // The file name, U+0000, then the folder's id text (nothing when loose).
    std::string id() const;
    // Newest import first, then newest hand, then the smaller id.
    static bool isOrderedBefore(const Upload& first, const Upload& second);
};

struct Key {
    std::string file;
    std::optional<Uuid> folder;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
};

// Records in the store's order within each group; the groups in the order of their first record.
struct Group {
    Key key;
    Records records;
};

// An import record to the folder of its spot, for spots in a folder that still exists.
HomeFoldersQuery::ImportFolders folderIDs(SpotStore& store);
HomeFoldersQuery::ImportFolders folderIDs(const HomeFoldersQuery::Folders& folders,
                                          const HomeFoldersQuery::Spots& spots);

std::vector<Group> group(const Records& records, const HomeFoldersQuery::ImportFolders& folders);
void sortNewestFirst(std::vector<Upload>& uploads);
// At most limit uploads, newest first.
std::vector<Upload> uploads(const Records& records, std::size_t limit, const HomeFoldersQuery::ImportFolders& folders);

} // namespace HomeHandHistories

// The cards beside Home's spot lists.
class HomeSideCard {
public:
    enum class Case { ranges, handHistories };
    using enum Case;

    constexpr HomeSideCard(Case card) : mCase(card) {}
    constexpr Case value() const { return mCase; }
    bool operator==(const HomeSideCard&) const = default;

    static std::vector<HomeSideCard> allCases();
    QString rawValue() const;
    static std::optional<HomeSideCard> fromRawValue(const QString& raw);
    // While searching the ranges card shows only with a matching range.
    static std::vector<HomeSideCard> shown(bool searching, bool hasRanges);

private:
    Case mCase;
};

} // namespace corvane
