#pragma once

#include "Corvane/app/Confirmation.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class Preferences;
class SpotModel;
class SpotStore;

// The order of the Tags pane's list.
class HomeTagSort {
public:
    enum class Case { az, count };
    using enum Case;

    constexpr HomeTagSort(Case order = az) : mCase(order) {}
    constexpr Case value() const { return mCase; }
    bool operator==(const HomeTagSort&) const = default;

    static std::vector<HomeTagSort> options();
    QString rawValue() const;
    static std::optional<HomeTagSort> fromRawValue(const QString& raw);
    // The stored order; az when the key is missing or unknown.
    static HomeTagSort load(const Preferences& defaults);
    void save(Preferences& defaults) const;

private:
    Case mCase;
};

// The library-wide view of tags: the known list (tags added in the Tags pane, listed even when
// no spot carries them) and the archived list (hidden from Home, search and suggestions; the
// spots keep them), both kept in the preferences and cleaned as spots' tags are. The registry
// changes only these lists; tags on spots are the store's.
namespace HomeTagRegistry {

using TagLists = std::vector<QStringList>;

struct Entry {
    QString name;
    std::int64_t count = 0;
    bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

struct DeletePrompt {
    QString name;
    std::int64_t spotCount = 0;
    Confirmation confirmation() const;
    bool operator==(const DeletePrompt&) const = default;
};

struct ArchivePrompt {
    QString name;
    std::int64_t spotCount = 0;
    QString message() const;
    bool operator==(const ArchivePrompt&) const = default;
};

// A spot's stored tags as texts, and back.
QStringList tagTexts(const std::vector<std::string>& tags);
std::vector<std::string> tagStrings(const QStringList& tags);

// Cleaned as spots' tags are; the key makes two tags one.
QStringList normalized(const QStringList& tags);
QString key(const QString& tag);

// What the spots' tags add up to: each key once, in the order first met, with the spelling first
// met and the number of spots that carry it. Both lists are made from it.
struct Tally {
    QStringList order;
    QHash<QString, Entry> byKey;
    bool operator==(const Tally&) const = default;
};
Tally tally(const TagLists& tagLists);
// The same from the store's spots, the oldest first, without a copy of their tags.
Tally tally(const SpotStore& store);

// The Tags pane's list: known tags first, then the spots' tags oldest spot first, each with
// the number of spots that carry it, archived ones left out.
Entries entries(const SpotStore& store, HomeTagSort sort, const Preferences& defaults);
Entries entries(const QStringList& known, const TagLists& tagLists, HomeTagSort sort,
                const std::set<QString>& archived);
Entries entries(const QStringList& known, const Tally& spots, HomeTagSort sort, const std::set<QString>& archived);
// Every spot's stored tags, the oldest spot first (by creation, then id): what both lists count.
TagLists spotTagLists(const SpotStore& store);
// One entry per name, none dropped: the list of archived tags.
Entries entriesOf(const QStringList& names, const TagLists& tagLists, HomeTagSort sort);
Entries entriesOf(const QStringList& names, const Tally& spots, HomeTagSort sort);
Entries sorted(Entries entries, HomeTagSort sort, const QLocale& locale = QLocale());

std::set<QString> archivedTags(const Preferences& defaults);
QStringList knownTags(const Preferences& defaults);
// Every spot's tags as stored, spot after spot.
QStringList tags(const SpotStore& store);
// The proposed tags, cleaned, that the library holds in no letter case yet.
QStringList newTags(const QStringList& proposed, const QStringList& existing, const Preferences& defaults);
// The saved spots' tags the spot does not carry yet, once each, in the order first met.
QStringList suggestions(const SpotModel& spot, const SpotStore& store);

bool forget(const QString& name, Preferences& defaults);
bool forgetArchived(const QString& name, Preferences& defaults);
bool archive(const QString& name, Preferences& defaults);
bool restore(const QString& name, Preferences& defaults);
// Renaming onto a known tag merges the two at the first position; onto an archived one
// brings it back.
bool renameKnown(const QString& oldName, const QString& newName, Preferences& defaults);

inline constexpr auto knownTagsKey = "homeKnownTags";
inline constexpr auto archivedTagsKey = "homeArchivedTags";
inline constexpr auto tagSortKey = "homeTagSort";

} // namespace HomeTagRegistry

} // namespace corvane
