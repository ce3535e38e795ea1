/*
 * Holds the open sessions in tab order and moves the active tab among them. New drafts and stored
 * spots both enter through append() and are then activated by setActiveID(), which also clears a
 * save sheet of another tab and records the tab memory. That memory holds ids of stored spots, not
 * of sessions, so restoreTabs() has to map them back. flush() is the common write path for
 * quitting and closing the window.
 */
#include "Corvane/spots/TabManager.h"

#include "Corvane/app/Signposts.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace corvane {

namespace {

QString uuidText(const Uuid& id)
{
    return QString::fromStdString(id.uuidString());
}

// The quit's hold on a manager: weak, so a window that is gone is simply skipped.
class TabFlush final : public UnsavedEdits::Source {
public:
    explicit TabFlush(TabManager& tabs) : mTabs(&tabs) {}
    void writeUnsavedEdits() override
    {
        if (mTabs)
            mTabs->flush();
    }

private:
    QPointer<TabManager> mTabs;
};

} // namespace

TabManager::TabManager(Preferences& defaults, Executor& executor, EquityLiveModel::Compute compute,
                       AnalyticsRecorder fallbackAnalytics, QObject* parent)
    : MenuTabs(parent), mDefaults(defaults), mExecutor(executor), mCompute(std::move(compute)),
      mFallbackAnalytics(std::move(fallbackAnalytics)), mFlushSource(std::make_shared<TabFlush>(*this))
{
}

TabManager::~TabManager() = default;

SpotStore* TabManager::store() const
{
    return mStore;
}

void TabManager::setStore(SpotStore* store)
{
    mStore = store;
}

void TabManager::setSaveSheets(const SaveSheetPresentation& sheets)
{
    if (mSaveSheets == sheets)
        return;
    mSaveSheets = sheets;
    emit saveSheetsChanged();
}

SpotSession* TabManager::activeSession() const
{
    return mActiveID ? session(*mActiveID) : nullptr;
}

// The pointer is borrowed: mSessions owns the session, and it is null for an id that no tab has.
SpotSession* TabManager::session(const Uuid& id) const
{
    const auto found = std::ranges::find_if(mSessions, [&id](const auto& held) { return held->id() == id; });
    return found == mSessions.end() ? nullptr : found->get();
}

// The id is not checked against the open tabs, so a session must be appended before it is
// activated. The memory is written even when the active tab stays the same, because the list of
// tabs may have changed since the last call.
void TabManager::setActiveID(const std::optional<Uuid>& id)
{
    const bool changes = mActiveID != id;
    mActiveID = id;
    if (mActiveID)
        Signposts::begin("switch");
    // A sheet belongs to the tab it was raised for. Switching away, or to Home, takes it down, so
    // it cannot act on a different spot.
    if (mSaveSheets.tab != mActiveID)
        setSaveSheets({});
    rememberTabs();
    if (changes) {
        emit activeIDChanged();
        emit tabsChanged();
    }
}

SpotSession& TabManager::newSpot(std::optional<SpotStartsWith> startsWith)
{
    return newDraftSession(startsWith);
}

std::optional<Uuid> TabManager::newSpot()
{
    return newSpot(std::nullopt).id();
}

std::unique_ptr<SpotSession> TabManager::makeSession() const
{
    return std::make_unique<SpotSession>(mExecutor, mCompute, mStore ? mStore->analytics() : mFallbackAnalytics);
}

// Names of open tabs count as taken along with those the store lists, so two drafts do not share a
// name even if one is not in the store. The draft is named and laid out before append(), whose
// signals make views read it.
SpotSession& TabManager::newDraftSession(std::optional<SpotStartsWith> startsWith)
{
    std::unique_ptr<SpotSession> draft = makeSession();
    QStringList names;
    for (const auto& open : mSessions)
        names.push_back(open->name());
    if (mStore)
        for (const auto& stored : mStore->recents())
            names.push_back(QString::fromStdString(stored->name()));
    draft->setName(uniqueName(QStringLiteral("Untitled"), names));
    draft->setIsDraft(true);
    const SpotStartsWith birth = startsWith.value_or(spotStartsWith(mDefaults));
    draft->setDraftBirthCast(birth);
    draft->layOutNewDraft(birth);
    // Ownership moves into mSessions on the next line; the session itself stays where it is on the
    // heap, so this reference remains valid.
    SpotSession& made = *draft;
    append(std::move(draft));
    setActiveID(made.id());
    return made;
}

// A spot already on show gets its tab activated even without a store; only recording the opening
// needs one. If several tabs show the spot, the leftmost is taken.
void TabManager::open(const Uuid& spotID)
{
    const auto shown =
        std::ranges::find_if(mSessions, [&spotID](const auto& held) { return held->spotID() == spotID; });
    if (shown == mSessions.end()) {
        openInNewTab(spotID);
        return;
    }
    const Uuid tab = (*shown)->id();
    if (mStore)
        if (const std::shared_ptr<SpotModel> spot = mStore->spotModel(spotID))
            recordOpened(*spot);
    setActiveID(tab);
}

void TabManager::openInNewTab(const Uuid& spotID)
{
    if (!mStore)
        return;
    const std::shared_ptr<SpotModel> spot = mStore->spotModel(spotID);
    if (!spot)
        return;
    std::unique_ptr<SpotSession> session = restored(*spot);
    recordOpened(*spot);
    const Uuid tab = session->id();
    append(std::move(session));
    setActiveID(tab);
}

void TabManager::recordOpened(SpotModel& spot)
{
    spot.setLastOpenedAt(std::chrono::system_clock::now());
    if (mStore)
        mStore->persist("record open");
    const QString key = QString::fromLatin1(homeSpotEverOpenedKey);
    // The flag is written once, on the first opening, and not at all for a library in memory.
    if (mRemembersTabs && mDefaults.boolean(key) != true)
        mDefaults.setBoolean(key, true);
}

void TabManager::cycleTab(int step)
{
    // Home is entry 0 of the ring and the tabs follow from left to right.
    std::vector<std::optional<Uuid>> ring{std::nullopt};
    for (const auto& held : mSessions)
        ring.emplace_back(held->id());
    const auto n = std::ptrdiff_t(ring.size());
    const auto found = std::ranges::find(ring, mActiveID);
    const std::ptrdiff_t current = found == ring.end() ? 0 : std::distance(ring.begin(), found);
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. With three tabs n is 4: a step of -1 from Home gives -1, then 3, the last tab; a
    // step of +1 from the last tab gives 4, then 0, which is Home.
    const std::ptrdiff_t place = (((current + step) % n) + n) % n;
    if (ring[std::size_t(place)] != mActiveID)
        setActiveID(ring[std::size_t(place)]);
}

void TabManager::moveTab(const Uuid& dragged, const Uuid& target)
{
    if (dragged == target)
        return;
    const auto position = [this](const Uuid& id) {
        return std::ranges::find_if(mSessions, [&id](const auto& held) { return held->id() == id; });
    };
    const auto from = position(dragged);
    const auto to = position(target);
    if (from == mSessions.end() || to == mSessions.end())
        return;
    // The dragged tab lands on the target's place; the tabs between shift towards its old one.
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
    rememberTabs();
    emit sessionsChanged();
    emit tabsChanged();
}

// Tabs without a stored spot are left out, since nothing could be reopened for them. If such a tab
// is active, "start" is stored and the next launch shows Home.
void TabManager::rememberTabs()
{
    if (!mRemembersTabs)
        return;
    QStringList open;
    for (const auto& held : mSessions)
        if (held->spotID())
            open.push_back(uuidText(*held->spotID()));
    // Every switch rewrites the memory, so the file takes it after a quiet moment rather than
    // once per click.
    mDefaults.setStringSoon(QString::fromLatin1(openSpotIDsKey), open.join(u','));
    const SpotSession* active = activeSession();
    mDefaults.setStringSoon(QString::fromLatin1(activeSpotTabIDKey),
                            active && active->spotID() ? uuidText(*active->spotID()) : QStringLiteral("start"));
}

// Pieces that are no valid id or name a spot the store lacks are skipped. The memory is rewritten
// only by setActiveID() at the end, once all tabs are back; doing so after each tab would store a
// shortened list.
void TabManager::restoreTabs()
{
    const QString remembered = mDefaults.string(QString::fromLatin1(openSpotIDsKey)).value_or(QString());
    for (const QString& piece : remembered.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Uuid> id = Uuid::parse(piece.toStdString());
        if (!id || !mStore)
            continue;
        if (const std::shared_ptr<SpotModel> spot = mStore->spotModel(*id))
            append(restored(*spot));
    }
    // The memory names a stored spot, but tabs are activated by session id, so the spot is looked
    // up among the reopened tabs. If it is not there, Home is shown.
    std::optional<Uuid> active;
    const std::optional<QString> activeText = mDefaults.string(QString::fromLatin1(activeSpotTabIDKey));
    if (activeText && *activeText != u"start")
        if (const std::optional<Uuid> id = Uuid::parse(activeText->toStdString()))
            if (const auto shown =
                    std::ranges::find_if(mSessions, [&id](const auto& held) { return held->spotID() == id; });
                shown != mSessions.end())
                active = (*shown)->id();
    setActiveID(active);
}

void TabManager::raiseSaveSheet(SaveSheetPresentation::Sheet sheet)
{
    if (mActiveID)
        setSaveSheets({.sheet = sheet, .tab = mActiveID});
}

void TabManager::flush()
{
    if (rigsHoldWrites() || !mStore)
        return;
    // What an open batch owes goes to disk first, and nothing waits for a batch from now on.
    mStore->settle();
    for (const auto& held : mSessions)
        if (held->hasUnwrittenEdit())
            mStore->write(*held);
    // Taken after the writes, because only sessions with a stored spot enter the memory. The
    // preferences are then written out at once, as the quiet moment that rememberTabs() waits for
    // may not come before the program ends.
    rememberTabs();
    mDefaults.writeHeld();
}

void TabManager::watch(UnsavedEdits& edits)
{
    // Removing first keeps it to one registration on repeated calls. The list shares ownership of
    // the source but not of the manager, which the source holds weakly.
    edits.remove(mFlushSource.get());
    edits.add(mFlushSource);
}

// Needs a store; callers make sure that one is set.
std::unique_ptr<SpotSession> TabManager::restored(const SpotModel& spot) const
{
    return mStore->restoreSession(spot, mExecutor, mCompute);
}

void TabManager::append(std::unique_ptr<SpotSession> session)
{
    mSessions.push_back(std::move(session));
    emit sessionsChanged();
    emit tabsChanged();
}

} // namespace corvane
