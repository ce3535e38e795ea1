/*
 * Groups imported hand records into uploads, one per pair of file name and folder, and defines the
 * cards shown beside the spot lists. folderIDs maps each import record to its spot's folder, group
 * uses that map to build the keys, and uploads reduces each group to a summary, sorts the
 * summaries and cuts them to the limit. The same file filed in two folders therefore gives two
 * uploads.
 */
#include "Corvane/home/HomeHandHistories.h"

#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace Qt::StringLiterals;

namespace corvane {

namespace HomeHandHistories {

std::string Upload::id() const
{
    std::string text = sourceFileName;
    // The zero character keeps the two parts apart, so a file name that ends in an id's text can't
    // be confused with a file in that folder.
    text.push_back('\0');
    if (folderID)
        text += folderID->uuidString();
    return text;
}

// A strict ordering, as the sort requires: two uploads that agree on everything are not before
// each other.
bool Upload::isOrderedBefore(const Upload& first, const Upload& second)
{
    if (first.importedAt != second.importedAt)
        return first.importedAt > second.importedAt;
    if (first.handDate != second.handDate)
        return first.handDate > second.handDate;
    // UTF-8 bytes compare in code point order; composed forms make equal texts equal.
    const auto canonical = [](const Upload& upload) {
        return toQString(upload.id()).normalized(QString::NormalizationForm_C).toUtf8();
    };
    return canonical(first) < canonical(second);
}

// Hashes the same two fields that Key's equality compares, so equal keys share a hash. The product
// may wrap, which is harmless for an unsigned type.
std::size_t KeyHash::operator()(const Key& key) const noexcept
{
    const std::size_t file = std::hash<std::string>{}(key.file);
    return key.folder ? file ^ (std::hash<Uuid>{}(*key.folder) * 31) : file;
}

HomeFoldersQuery::ImportFolders folderIDs(SpotStore& store)
{
    return folderIDs(store.folders(), store.recents());
}

HomeFoldersQuery::ImportFolders folderIDs(const HomeFoldersQuery::Folders& folders,
                                          const HomeFoldersQuery::Spots& spots)
{
    std::set<Uuid> known;
    for (const auto& folder : folders)
        known.insert(folder->id());
    HomeFoldersQuery::ImportFolders map;
    for (const auto& spot : spots) {
        const auto& folderID = spot->folderID();
        const auto& record = spot->importMeta();
        // A spot that names a vanished folder gets no entry, so its record is later grouped as
        // loose. If two spots share a record, the later one decides.
        if (folderID && record && known.contains(*folderID))
            map.insert_or_assign(record->persistentModelID(), *folderID);
    }
    return map;
}

std::vector<Group> group(const Records& records, const HomeFoldersQuery::ImportFolders& folders)
{
    std::vector<Group> groups;
    std::unordered_map<Key, std::size_t, KeyHash> index;
    for (const auto& record : records) {
        Key key{record->sourceFileName(), HomeFoldersQuery::folderID(*record, folders)};
        // The candidate position is the one the new group would take. For files A, B, A, all
        // loose, the first two records get positions 0 and 1, and the third finds 0 and joins A.
        // Positions stay valid when the vector grows, where pointers would not. try_emplace copies
        // the key, so it can still be moved below.
        const auto [found, added] = index.try_emplace(key, groups.size());
        if (added)
            groups.push_back({std::move(key), {}});
        groups[found->second].records.push_back(record);
    }
    return groups;
}

void sortNewestFirst(std::vector<Upload>& uploads)
{
    std::stable_sort(uploads.begin(), uploads.end(), &Upload::isOrderedBefore);
}

std::vector<Upload> uploads(const Records& records, std::size_t limit, const HomeFoldersQuery::ImportFolders& folders)
{
    std::vector<Upload> result;
    for (const Group& entry : group(records, folders)) {
        const SpotImportMeta* leading = nullptr;
        // front is valid because group creates an entry only together with its first record.
        StoreDate importedAt = entry.records.front()->importedAt();
        for (const auto& record : entry.records) {
            // The strict comparison lets the first record win a tie on hand date. Title and hand
            // date come from this record, while the import date is the maximum over the group and
            // may come from another one.
            if (!leading || record->handDate() > leading->handDate())
                leading = record.get();
            importedAt = std::max(importedAt, record->importedAt());
        }
        result.push_back({entry.key.file, entry.key.folder, leading->gameTitle(), leading->handDate(), importedAt,
                          static_cast<int>(entry.records.size())});
    }
    // Sorting must come before the cut, or the limit would keep the first groups met instead of
    // the newest.
    sortNewestFirst(result);
    if (result.size() > limit)
        result.resize(limit);
    return result;
}

} // namespace HomeHandHistories

std::vector<HomeSideCard> HomeSideCard::allCases()
{
    return {ranges, handHistories};
}

QString HomeSideCard::rawValue() const
{
    return mCase == ranges ? u"ranges"_s : u"handHistories"_s;
}

std::optional<HomeSideCard> HomeSideCard::fromRawValue(const QString& raw)
{
    // Searching through rawValue keeps both directions in step. The match is exact, so "Ranges"
    // gives none.
    for (const HomeSideCard card : allCases())
        if (card.rawValue() == raw)
            return card;
    return std::nullopt;
}

std::vector<HomeSideCard> HomeSideCard::shown(bool searching, bool hasRanges)
{
    // Outside a search both cards show, even when there are no ranges.
    if (searching && !hasRanges)
        return {handHistories};
    return allCases();
}

} // namespace corvane
