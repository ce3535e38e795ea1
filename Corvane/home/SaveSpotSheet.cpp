/*
 * Gathers a name, folder and tags for one spot and applies them together, and answers the Save
 * Spot command, which decides whether such a sheet is needed. The constructor copies the spot's
 * present state, the setters change those copies and emit changed() when something differs, and
 * save() checks the name, then hands the store one write that includes the filing step. Usage
 * events and the return of archived tags follow once that write has succeeded.
 */
#include "Corvane/home/SaveSpotSheet.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotTags.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <algorithm>
#include <set>
#include <string>

using namespace Qt::StringLiterals;
using corvane::HomeTagRegistry::tagStrings;
using corvane::HomeTagRegistry::tagTexts;

namespace corvane {

namespace {

// Resolves the id against the folders the store has now. Null for no id and also for a folder
// deleted while the sheet was open, so the spot is then filed under none.
std::shared_ptr<FolderModel> listedFolder(const std::optional<Uuid>& id, SpotStore& store)
{
    if (!id)
        return nullptr;
    for (const std::shared_ptr<FolderModel>& folder : store.folders())
        if (folder->id() == *id)
            return folder;
    return nullptr;
}

} // namespace

SaveSpotSheet::SaveSpotSheet(SpotSession& session, SpotStore& store, Preferences& defaults, QObject* parent)
    : QObject(parent), mSession(session), mStore(store), mDefaults(defaults), mName(session.name())
{
    if (const std::optional<Uuid> id = session.spotID()) {
        const auto& listed = store.recents();
        // A session whose id is not among the recents starts with no tags and no folder, like one
        // without an id.
        const auto found = std::ranges::find_if(listed, [&](const auto& spot) { return spot->id() == *id; });
        if (found != listed.end()) {
            mTags = tagTexts((*found)->tags());
            if (const std::shared_ptr<FolderModel> folder = HomeFolderActions::folder(**found, store))
                mFolderID = folder->id();
        }
    }
    mFolders.push_back({std::nullopt, u"None"_s});
    for (const std::shared_ptr<FolderModel>& folder : store.folders())
        mFolders.push_back({folder->id(), QString::fromStdString(folder->name())});
}

void SaveSpotSheet::setNameText(const QString& text)
{
    const SaveSheetName before = mName;
    mName.setText(text);
    if (mName != before)
        emit changed();
}

void SaveSpotSheet::setFolderID(const std::optional<Uuid>& id)
{
    if (id == mFolderID)
        return;
    mFolderID = id;
    emit changed();
}

void SaveSpotSheet::setTagDraft(const QString& text)
{
    if (text == mTagDraft)
        return;
    mTagDraft = text;
    emit changed();
}

bool SaveSpotSheet::tagDraftIsBlank() const
{
    return mTagDraft.trimmed().isEmpty();
}

void SaveSpotSheet::commitTagDraft()
{
    mTags = HomeTagRegistry::normalized(mTags + QStringList{mTagDraft});
    mTagDraft.clear();
    emit changed();
}

void SaveSpotSheet::removeTag(const QString& tag)
{
    const QStringList kept = tagTexts(tagsRemoving(tag.toStdString(), tagStrings(mTags)));
    if (kept == mTags)
        return;
    mTags = kept;
    emit changed();
}

bool SaveSpotSheet::save()
{
    if (std::optional<QString> problem = mStore.nameProblem(mName.text(), mSession.spotID())) {
        mName.setProblem(std::move(problem));
        emit changed();
        return false;
    }
    const QString newName = NameCheck::cleaned(mName.text());
    // Text still in the tag field counts as a tag. This comes after the name check, so a refused
    // name leaves the field as typed.
    if (!tagDraftIsBlank())
        commitTagDraft();
    const std::shared_ptr<FolderModel> folder = listedFolder(mFolderID, mStore);
    const std::vector<std::string> list = tagStrings(mTags);

    // The filing step runs on the record inside the write, its own saves held back.
    std::set<std::string> before;
    qsizetype newCount = 0;
    const auto file = [&](SpotModel& record) {
        // With no folder chosen the record is taken out of the one it is in; a record in none is
        // left alone.
        if (folder)
            mStore.assignToFolder(record, folder.get());
        else if (HomeFolderActions::folder(record, mStore))
            mStore.assignToFolder(record, nullptr);
        // Taken before setTags() replaces them: the loop after the write needs the keys the record
        // wore earlier.
        for (const std::string& tag : record.tags())
            before.insert(tagKey(tag));
        // The same tags in the same order need no write, and newCount stays 0.
        if (record.tags() == list)
            return;
        // The record's own tags count as in use, so keeping them is not counted as creating one.
        const QStringList inUse = HomeTagRegistry::tags(mStore) + tagTexts(record.tags());
        newCount = HomeTagRegistry::newTags(mTags, inUse, mDefaults).size();
        mStore.setTags(record, list);
    };
    if (!mStore.commitSaveSheet(mSession, newName, file))
        return false;

    // An archived tag worn again is known once more.
    for (const std::string& tag : list)
        if (!before.contains(tagKey(tag)))
            HomeTagRegistry::restore(QString::fromStdString(tag), mDefaults);
    // One event for each new tag, by the count taken inside the write, before restore() could
    // change the archived list.
    for (qsizetype i = 0; i < newCount; ++i)
        mStore.recordAnalytics(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag));
    return true;
}

SaveSpotCommandResult saveSpotCommand(SpotSession* active, SpotStore& store)
{
    using Kind = SaveSpotCommandResult::Kind;
    if (!active)
        return {Kind::nothingToSave, {}};
    if (active->name().isEmpty() || active->isDraft())
        return {Kind::showSheet, {}};
    if (!store.write(*active))
        return {Kind::writeFailed, {}};
    return {Kind::saved, savedToast(active->name())};
}

QString saveSpotHelp()
{
    return u"Save this spot ("_s + displayText(keyboardShortcut(MenuShortcut::saveSpot)) + u")"_s;
}

QString savedToast(const QString& name)
{
    return u"Saved “"_s + name + u"”"_s;
}

} // namespace corvane
