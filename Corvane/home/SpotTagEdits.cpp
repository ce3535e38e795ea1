/*
 * Changes the tags of one spot and filters the tags offered for it. Both ways of adding end in one
 * helper that decides whether the tag is new, writes the list and refreshes the store; typed text
 * is trimmed and unarchived first. Removal goes its own way, changing the spot directly and
 * persisting under its own reason.
 */
#include "Corvane/home/SpotTagEdits.h"

#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotTags.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvanePersistence/library/SpotModel.h"

using namespace Qt::StringLiterals;

namespace corvane::SpotTagEdits {

namespace {

// Writes the spot with the tag added at the end, and records the tag when the library has never
// held it.
void add(SpotModel& spot, const QString& tag, SpotStore& store, const Preferences& defaults)
{
    // Has to be gathered before the write, since afterwards the tag would be in use and could not
    // count as new.
    const QStringList inUse = HomeTagRegistry::tags(store) + HomeTagRegistry::tagTexts(spot.tags());
    const bool isNew = !HomeTagRegistry::newTags({tag}, inUse, defaults).isEmpty();
    std::vector<std::string> tags = spot.tags();
    tags.push_back(tag.toStdString());
    // A failed write records no event, though the refresh below runs either way.
    if (store.setTags(spot, tags) && isNew)
        store.recordAnalytics(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag));
    store.refresh();
}

} // namespace

QString title(const SpotModel& spot)
{
    return u"Tags for "_s + (spot.name().empty() ? u"Untitled"_s : QString::fromStdString(spot.name()));
}

QStringList visibleTags(const QStringList& tags, const std::set<QString>& archived)
{
    if (archived.empty())
        return tags;
    QStringList visible;
    // Entries of archived have to be trimmed and lower-cased already: " Bluff " is looked up as
    // "bluff" but returned as it was given.
    for (const QString& tag : tags)
        if (!archived.contains(tag.trimmed().toLower()))
            visible.push_back(tag);
    return visible;
}

QStringList suggestions(const SpotModel& spot, const SpotStore& store, const Preferences& defaults)
{
    return visibleTags(HomeTagRegistry::suggestions(spot, store), HomeTagRegistry::archivedTags(defaults));
}

bool addTyped(SpotModel& spot, const QString& input, SpotStore& store, Preferences& defaults)
{
    const QString tag = input.trimmed();
    if (tag.isEmpty())
        return false;
    // Typed again, an archived tag is known once more, so it counts as not new.
    HomeTagRegistry::restore(tag, defaults);
    add(spot, tag, store, defaults);
    return true;
}

void addSuggested(SpotModel& spot, const QString& tag, SpotStore& store, const Preferences& defaults)
{
    add(spot, tag, store, defaults);
}

void remove(SpotModel& spot, const QString& tag, SpotStore& store)
{
    const std::vector<std::string> kept = tagsRemoving(tag.toStdString(), spot.tags());
    // Removal can only shorten the list, so equal sizes mean nothing matched and no write is due.
    if (kept.size() != spot.tags().size()) {
        spot.setTags(kept);
        store.persist("remove tag");
    }
    store.refresh();
}

} // namespace corvane::SpotTagEdits
