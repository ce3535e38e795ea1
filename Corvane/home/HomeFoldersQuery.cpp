/*
 * Arranges spots into what Home lists: one section per visible folder, the loose spots and the
 * starred ones. snapshot first distributes the candidates over the folders, then applies the
 * search to each folder, and sorts what is left. visibleOrder flattens such a snapshot, together
 * with the page's other lists, into ids in screen order. The set of open folders that it needs is
 * read from and written to the preferences here.
 */
#include "Corvane/home/HomeFoldersQuery.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace corvane::HomeFoldersQuery {

namespace {

// Keeps the incoming order and copies only the shared pointers. The test must hold a function, as
// calling an empty std::function throws.
HomeFoldersQuery::Spots matching(const Spots& spots, const SpotTest& test)
{
    Spots kept;
    std::copy_if(spots.begin(), spots.end(), std::back_inserter(kept), [&](const auto& spot) { return test(*spot); });
    return kept;
}

} // namespace

Snapshot snapshot(const Spots& candidates, const Spots& published, const Folders& folders, const Query& query)
{
    static const HomeSpotSort::Ratios noRatios;
    const HomeSpotSort::Ratios& ratios = query.ratios ? *query.ratios : noRatios;
    Snapshot result{.sections = {},
                    .loose = {},
                    .folders = folders,
                    .starred = {},
                    .spotMatches = query.spotMatches,
                    .nameText = query.nameText,
                    .searchesSpots = query.searchesSpots,
                    .folderHits = {}};

    // Maps a folder's id to its position, so each spot is placed with one lookup and inFolder runs
    // parallel to folders.
    std::unordered_map<Uuid, std::size_t> folderIndex;
    for (std::size_t index = 0; index < folders.size(); ++index)
        folderIndex.emplace(folders[index]->id(), index);
    std::vector<Spots> inFolder(folders.size());
    Spots loose;
    for (const auto& spot : candidates) {
        const auto& folderID = spot->folderID();
        // A spot without a folder and one whose folder is not in the list both end up loose, so no
        // candidate is lost.
        const auto found = folderID ? folderIndex.find(*folderID) : folderIndex.end();
        if (found == folderIndex.end())
            loose.push_back(spot);
        else
            inFolder[found->second].push_back(spot);
    }

    for (std::size_t index = 0; index < folders.size(); ++index) {
        const auto& folder = folders[index];
        Spots& spots = inFolder[index];
        bool shown = true;
        // The branches are tried in order. A hit on the folder's name keeps all its spots, even
        // those that don't match. Otherwise a spot search keeps just the matching spots and hides
        // a folder left with none. With only the folder scope, one matching spot is enough to show
        // the folder with all its spots. With neither, the folder is hidden.
        if (query.searching) {
            const bool nameHit =
                query.foldersScope && query.nameText && toQString(folder->name()).toLower().contains(*query.nameText);
            if (nameHit) {
                result.folderHits.insert(folder->id());
            } else if (query.searchesSpots) {
                spots = matching(spots, query.spotMatches);
                shown = !spots.empty();
            } else if (query.foldersScope) {
                shown =
                    std::any_of(spots.begin(), spots.end(), [&](const auto& spot) { return query.spotMatches(*spot); });
                if (shown)
                    result.folderHits.insert(folder->id());
            } else {
                shown = false;
            }
        }
        if (!shown)
            continue;
        query.order.sort(spots, ratios);
        // The spots are moved out of inFolder, which is not read again for this index.
        result.sections.push_back({folder, std::move(spots)});
    }

    // A search limited to folders meets neither condition, so it leaves the loose list empty.
    if (!query.searching)
        result.loose = std::move(loose);
    else if (query.searchesSpots)
        result.loose = matching(loose, query.spotMatches);
    query.order.sort(result.loose, ratios);

    // Taken from published and not filtered by the query, so a search does not narrow this list.
    // Drafts are left out even if they carry a star date.
    std::copy_if(published.begin(), published.end(), std::back_inserter(result.starred),
                 [](const auto& spot) { return !spot->isDraft() && spot->starredAt(); });
    HomeSpotSort::sortStarred(result.starred);
    return result;
}

std::vector<Uuid> visibleOrder(const Snapshot& snapshot, const Spots& recents, const Spots& drafts,
                               const Spots& starred, bool searching, const std::set<Uuid>& openFolders)
{
    std::vector<Uuid> ids;
    const auto add = [&ids](const Spots& spots) {
        for (const auto& spot : spots)
            ids.push_back(spot->id());
    };
    add(recents);
    add(drafts);
    add(starred);
    // A search shows each section's spots whatever the open set says, so matches in a collapsed
    // folder are included. The set itself is left as it was.
    for (const Section& section : snapshot.sections)
        if (searching || openFolders.contains(section.folder->id()))
            add(section.spots);
    add(snapshot.loose);
    return ids;
}

std::set<Uuid> loadOpenFolderIDs(const Preferences& preferences)
{
    std::set<Uuid> ids;
    // A missing preference reads as an empty list, which means that all folders start collapsed.
    for (const QString& text : preferences.stringList(QString::fromLatin1(openFolderIDsKey)).value_or(QStringList()))
        if (const std::optional<Uuid> id = Uuid::parse(text.toStdString()))
            ids.insert(*id);
    return ids;
}

void saveOpenFolderIDs(const std::set<Uuid>& ids, Preferences& preferences)
{
    // The id order is the order of the upper-case texts.
    QStringList texts;
    // The set is already sorted and free of duplicates, so the same open folders give the same
    // stored list, whatever order they were opened in.
    for (const Uuid& id : ids)
        texts.append(toQString(id.uuidString()));
    preferences.setStringList(QString::fromLatin1(openFolderIDsKey), texts);
}

QString folderHelp(const QString& name, bool open)
{
    return u"Click to "_s + (open ? u"collapse"_s : u"expand"_s) + u" “"_s + name + u"”"_s +
           u" · Alt-click to collapse or expand all · Double-click the name to rename"_s;
}

std::optional<Uuid> folderID(const SpotImportMeta& record, const ImportFolders& folders)
{
    const auto found = folders.find(record.persistentModelID());
    if (found == folders.end())
        return std::nullopt;
    return found->second;
}

} // namespace corvane::HomeFoldersQuery
