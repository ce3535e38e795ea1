/*
 * Keeps the list of saved spots, latest update first, in step with the model context, and saves
 * that context. While saves are deferred to an open write batch, saves, refreshes and analytics
 * events are noted as owed, and the end of the outermost batch settles them together. A batch can
 * also end in steps: rows go in short turns of the event loop, the commit may run off the thread,
 * and landBatchSave() settles the result. Refreshes read the whole table unless the row-set
 * version shows that the list in memory can be patched. Errors are held per source and merged into
 * one shown sentence.
 */
#include "Corvane/spots/SpotStore.h"

#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/StoreBandModel.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContainer.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <utility>

namespace corvane {

namespace {

// How long one turn of a batch's save in steps deletes rows before the event loop runs again:
// half a frame.
constexpr std::chrono::milliseconds rowDeletionStep{8};

// Writes a failed save to the log under its reason; what failed, for the storage message.
SystemError logSaveFailed(const std::string& reason, const std::exception& failure)
{
    SystemError error = storeFailure(failure);
    SystemLog::write("[SpotStore] SAVE FAILED (" + reason + "): " + error.description);
    return error;
}

} // namespace

SpotStore::SpotStore(ModelContainer& container, AnalyticsRecorder analytics, StoreFailureSink& failures,
                     QObject* parent)
    : QObject(parent), calls(StoreCalls<SpotModel>::plain()), importCalls(StoreCalls<SpotImportMeta>::plain()),
      mContainer(container), mAnalytics(std::move(analytics)), mFailures(failures)
{
}

SpotStore::~SpotStore()
{
    // A commit still running must not land on a store that is gone.
    if (mLanding) {
        // An exception must not leave a destructor, so a failure is only logged. The landing's
        // done callback is not run here.
        try {
            mainContext().completeSave();
        } catch (const std::exception& failure) {
            logSaveFailed(mLanding->reason, failure);
        }
    }
}

ModelContext& SpotStore::mainContext()
{
    return mContainer.mainContext();
}

void SpotStore::refresh()
{
    // However many refreshes are asked for while saves are deferred, one flag remembers them and
    // the batch's end runs a single one.
    if (defersSaves()) {
        mOwedRefresh = true;
        return;
    }
    ++mRefreshCount;
    std::optional<Spots> fetched = fetchSpots({});
    if (!fetched) {
        // Announced on the change to unreadable only, so repeated failures emit nothing more. The
        // list keeps its last good content.
        if (!mRecentsUnreadable) {
            mRecentsUnreadable = true;
            emit recentsUnreadableChanged();
            announceChange();
        }
        return;
    }
    if (mRecentsUnreadable) {
        mRecentsUnreadable = false;
        emit recentsUnreadableChanged();
    }
    // Stable, so spots with the same update time stay in the order they were fetched, which
    // listedBefore() reproduces by comparing keys.
    std::ranges::stable_sort(*fetched, [](const auto& a, const auto& b) { return a->updatedAt() > b->updatedAt(); });
    mRecents = std::move(*fetched);
    // Remembers which set of rows the list was built from. The refreshes that patch the list
    // compare it with the current version and read the table again when they differ.
    mRecentsRowSet = spotRowSet();
    emit recentsChanged();
    announceChange();
}

void SpotStore::refresh(const std::shared_ptr<SpotModel>& changed)
{
    // The list can be patched only if it already holds this record and no row was added or removed
    // since it was built; otherwise the table is read.
    if (defersSaves() || mRecentsRowSet != spotRowSet() || std::ranges::find(mRecents, changed) == mRecents.end()) {
        refresh();
        return;
    }
    refreshAfterWriting(changed);
}

std::uint64_t SpotStore::spotRowSet()
{
    return mainContext().rowSetVersion(SpotModel::entity());
}

namespace {

// A refresh reads the saved spots by key and sorts them stably, the latest update first.
bool listedBefore(const std::shared_ptr<SpotModel>& one, const std::shared_ptr<SpotModel>& other)
{
    if (one->updatedAt() != other->updatedAt())
        return one->updatedAt() > other->updatedAt();
    // The key decides between equal times, so a patched list and a freshly read one have the same
    // order.
    return one->persistentModelID().key < other->persistentModelID().key;
}

} // namespace

void SpotStore::refreshAfterWriting(const std::shared_ptr<SpotModel>& record)
{
    // After a failed read the list in memory may be stale, so a full read comes first and clears
    // the error if it succeeds.
    if (mRecentsUnreadable || mReadError || mLastFetchFailed) {
        refresh();
        return;
    }
    ++mRefreshCount;
    // The version is taken over without a comparison, so the caller must know that no row other
    // than this record came or went. The record itself may be new: the erase below then finds
    // nothing and the insert adds it.
    mRecentsRowSet = spotRowSet();
    // The record must not be a reference into mRecents itself, because the erase shifts the
    // elements. With times 30, 20, 10, the last one updated to 40 is taken out and put back before
    // 30.
    std::erase(mRecents, record);
    mRecents.insert(
        std::ranges::find_if_not(
            mRecents, [&record](const std::shared_ptr<SpotModel>& other) { return listedBefore(other, record); }),
        record);
    emit recentsChanged();
    announceChange();
}

void SpotStore::refreshListed()
{
    // Patching is enough when the rows are the same and only their update times may have moved:
    // the list is then sorted again without a read.
    if (defersSaves() || mRecentsUnreadable || mReadError || mLastFetchFailed || mRecentsRowSet != spotRowSet()) {
        refresh();
        return;
    }
    ++mRefreshCount;
    std::ranges::stable_sort(mRecents, listedBefore);
    emit recentsChanged();
    announceChange();
}

void SpotStore::AddedSpots::add(Spots saved)
{
    // The reverse of the list's order: the collected spots lie oldest first, so a run of ever
    // newer spots is added at the end with little to move.
    const auto listedAfter = [](const auto& one, const auto& other) { return listedBefore(other, one); };
    std::ranges::sort(saved, listedAfter);
    // An index, not an iterator, because appending may reallocate the vector.
    const auto before = std::ptrdiff_t(mNewestLast.size());
    std::ranges::move(saved, std::back_inserter(mNewestLast));
    const auto middle = mNewestLast.begin() + before;
    // Nothing was added, and the merge below would read an element past the end.
    if (middle == mNewestLast.end())
        return;
    // Older spots that already lie before the first added one are skipped. With 10, 20, 30 held
    // and 40, 25 added, the vector reads 10, 20, 30, 25, 40; the search stops at 30, and only 30
    // is merged with 25, 40.
    std::inplace_merge(std::upper_bound(mNewestLast.begin(), middle, *middle, listedAfter), middle, mNewestLast.end(),
                       listedAfter);
}

void SpotStore::refreshAdding(AddedSpots saved, const Spots& unsaved, std::uint64_t rowSetBefore)
{
    // The version must have grown by exactly one per added row. From version 7, three saved and
    // one unsaved spot must give 11; any other number means that other rows changed too, and the
    // table is read.
    if (defersSaves() || mRecentsUnreadable || mReadError || mLastFetchFailed || mRecentsRowSet != rowSetBefore ||
        spotRowSet() != rowSetBefore + saved.size() + unsaved.size()) {
        refresh();
        // A deferred refresh has not touched the list yet, so there is nothing to take out of it.
        if (defersSaves() || unsaved.empty())
            return;
        // The full read also returns the unsaved spots, which are not to be listed.
        std::erase_if(mRecents,
                      [&unsaved](const auto& spot) { return std::ranges::find(unsaved, spot) != unsaved.end(); });
    } else {
        ++mRefreshCount;
        Spots& added = saved.mNewestLast;
        std::ranges::reverse(added);
        // Only the listed spots before the oldest added one are placed among them, each by a
        // search: a run's spots are the newest as a rule, and then none is.
        const auto newer =
            added.empty() ? mRecents.begin() : std::ranges::partition_point(mRecents, [&added](const auto& spot) {
                return !listedBefore(added.back(), spot);
            });
        Spots merged;
        merged.reserve(mRecents.size() + added.size());
        auto next = added.begin();
        // For each listed spot in this range, the added ones that belong before it go first. With
        // 50, 35 added to 40, 30, 20, the range holds only 40: 50 and 40 are placed here, then 35,
        // then 30 and 20 unsearched.
        for (auto spot = mRecents.begin(); spot != newer; ++spot) {
            const auto upTo =
                std::partition_point(next, added.end(), [&spot](const auto& one) { return listedBefore(one, *spot); });
            std::move(next, upTo, std::back_inserter(merged));
            next = upTo;
            merged.push_back(std::move(*spot));
        }
        std::move(next, added.end(), std::back_inserter(merged));
        std::move(newer, mRecents.end(), std::back_inserter(merged));
        mRecents = std::move(merged);
    }
    // With spots left unlisted, the next refresh reads the table again.
    mRecentsRowSet = unsaved.empty() ? std::optional(spotRowSet()) : std::nullopt;
    emit recentsChanged();
    announceChange();
}

// Nothing means that the read failed; an empty list means that no spot matched. Success withdraws
// an earlier read error, and failure sets mLastFetchFailed, which keeps later refreshes from
// patching the list.
std::optional<SpotStore::Spots> SpotStore::fetchSpots(const FetchDescriptor<SpotModel>& descriptor)
{
    try {
        Spots records = calls.fetch(mainContext(), descriptor);
        mLastFetchFailed = false;
        if (mReadError)
            setReadError(std::nullopt);
        return records;
    } catch (const std::exception& failure) {
        mLastFetchFailed = true;
        const SystemError error = storeFailure(failure);
        SystemLog::write("[SpotStore] FETCH FAILED: " + error.description);
        std::string sentence = StoreMessages::spotsNotRead(error);
        if (mReadError != sentence)
            setReadError(std::move(sentence));
        return std::nullopt;
    }
}

std::shared_ptr<SpotModel> SpotStore::spotModel(const Uuid& id)
{
    // A null result covers both an unknown id and a failed read; the failed read also leaves its
    // sentence in mReadError.
    const std::optional<Spots> fetched = fetchSpots({id});
    if (!fetched || fetched->empty())
        return nullptr;
    return fetched->front();
}

std::optional<std::vector<std::shared_ptr<SpotImportMeta>>> SpotStore::importRecords()
{
    // Queued, so the shown error changes only once the event loop runs again and no signal reaches
    // the caller in the middle of its read.
    const auto publish = [this](std::optional<std::string> outcome) {
        QMetaObject::invokeMethod(
            this,
            [store = QPointer<SpotStore>(this), outcome = std::move(outcome)] {
                if (store)
                    store->setImportReadError(outcome);
            },
            Qt::QueuedConnection);
    };
    try {
        auto records = importCalls.fetch(mainContext(), {});
        // Compared with the last outcome, not with mImportReadError, which lags until the queued
        // call runs. Two equal failures in one turn therefore publish once.
        if (mImportReadOutcome) {
            mImportReadOutcome.reset();
            publish(std::nullopt);
        }
        return records;
    } catch (const std::exception& failure) {
        const SystemError error = storeFailure(failure);
        SystemLog::write("[SpotStore] IMPORT RECORDS FETCH FAILED: " + error.description);
        std::string sentence = StoreMessages::importsNotRead(error);
        if (mImportReadOutcome != sentence) {
            mImportReadOutcome = sentence;
            publish(std::move(sentence));
        }
        return std::nullopt;
    }
}

bool SpotStore::persist(const std::string& reason)
{
    // True here means owed, not written: the save comes with the batch, and settleOwed() marks the
    // owed sessions unwritten again if it fails. The first reason given is the one that is logged.
    if (defersSaves()) {
        if (!mOwedPersist)
            mOwedPersist = reason;
        return true;
    }
    ++mPersistCount;
    try {
        calls.save(mainContext());
    } catch (const std::exception& failure) {
        // A failed save leaves no transaction open: rows a save in steps deleted come back.
        mainContext().abandonRowDeletion();
        noteSaveFailed(reason, failure);
        return false;
    }
    if (mWriteError)
        setWriteError(std::nullopt);
    recordPromotions();
    return true;
}

void SpotStore::noteSaveFailed(const std::string& reason, const std::exception& failure)
{
    const SystemError error = logSaveFailed(reason, failure);
    std::string sentence = StoreMessages::spotsNotSaved(error);
    if (mWriteError != sentence)
        setWriteError(std::move(sentence));
}

void SpotStore::recordPromotions()
{
    // The pending list is emptied even when nothing records events, so it cannot grow from save to
    // save.
    const std::size_t created = mPendingTabPromotions.size();
    mPendingTabPromotions.clear();
    if (!mAnalytics.record)
        return;
    for (std::size_t i = 0; i < created; ++i)
        mAnalytics.record(AnalyticsEvent::spotCreated());
}

void SpotStore::recordAnalytics(const AnalyticsEvent& event)
{
    // Held back until the batch's save is known to have worked; after a failed save settleOwed()
    // drops the events.
    if (defersSaves()) {
        mOwedAnalytics.push_back(event);
        return;
    }
    if (mAnalytics.record)
        mAnalytics.record(event);
}

SpotStore::WriteBatch::WriteBatch(SpotStore& store) : mStore(&store)
{
    // Batches nest by count: an inner one that ends only lowers the depth, and the outermost does
    // the saving.
    ++store.mWriteBatchDepth;
}

// The moved-from batch holds no store, so its destructor ends nothing and the depth drops once per
// batch.
SpotStore::WriteBatch::WriteBatch(WriteBatch&& other) noexcept : mStore(std::exchange(other.mStore, nullptr)) {}

SpotStore::WriteBatch::~WriteBatch()
{
    end();
}

void SpotStore::WriteBatch::end()
{
    // Clearing the pointer first makes a second end(), or the destructor after an explicit end, do
    // nothing.
    if (SpotStore* store = std::exchange(mStore, nullptr))
        store->endWriteBatch();
}

void SpotStore::WriteBatch::endInSteps(std::function<void()> done)
{
    // A batch that has already ended still runs the callback, at once, so a caller may rely on it
    // for its next step.
    if (SpotStore* store = std::exchange(mStore, nullptr))
        store->endWriteBatchInSteps(std::move(done));
    else if (done)
        done();
}

SpotStore::WriteBatch SpotStore::openWriteBatch()
{
    return WriteBatch(*this);
}

void SpotStore::endWriteBatch(bool saveFailed)
{
    if (--mWriteBatchDepth > 0)
        return;
    if (mOwedPersist) {
        const std::string reason = *std::exchange(mOwedPersist, std::nullopt);
        // After a failure that was already reported the save is not tried a second time; the owed
        // sessions are just marked unwritten.
        settleOwed(!saveFailed && persist(reason));
    } else {
        mOwedSessions.clear();
    }
    // Comes after the save, so the list is read once, with the batch's changes settled.
    if (std::exchange(mOwedRefresh, false))
        refresh();
}

void SpotStore::endWriteBatchInSteps(std::function<void()> done)
{
    // Only the outermost batch saves, and only while saves wait for it.
    if (mWriteBatchDepth == 1 && mOwedPersist && !mSavesAtOnce) {
        try {
            mainContext().beginRowDeletion();
        } catch (const std::exception&) {
            // The save at the end meets the same problem and reports it.
        }
    }
    stepWriteBatchEnd(std::move(done));
}

// The batch stays open while rows are left, so that every save asked for meanwhile is owed to
// its one save.
void SpotStore::stepWriteBatchEnd(std::function<void()> done)
{
    bool rowsLeft = false;
    try {
        rowsLeft = mainContext().deleteRows(rowDeletionStep);
    } catch (const std::exception& failure) {
        // Rolled back: the file is as before and every change pending, as after a failed save.
        ++mPersistCount;
        noteSaveFailed(mOwedPersist.value_or("save"), failure);
        // Ends the batch without another save attempt. If a further batch was opened meanwhile,
        // this only lowers the depth and the owed save stays with that one.
        endWriteBatch(true);
        if (done)
            done();
        return;
    }
    if (rowsLeft) {
        // A zero timer lets waiting events run between two turns. It is bound to the store, so
        // once the store is gone neither the next turn nor the callback runs.
        QTimer::singleShot(0, this, [this, done = std::move(done)]() mutable { stepWriteBatchEnd(std::move(done)); });
        return;
    }
    saveBatchEndingInSteps(std::move(done));
}

void SpotStore::saveBatchEndingInSteps(std::function<void()> done)
{
    // Another batch may have opened between the turns, and then its end does the saving. With
    // nothing owed, or with saves going out at once, the plain end is enough as well.
    if (mWriteBatchDepth != 1 || !mOwedPersist || mSavesAtOnce) {
        endWriteBatch();
        QTimer::singleShot(0, this, [this] { releaseDeleted(); });
        if (done)
            done();
        return;
    }
    // What is owed now goes with this save; what is asked for while it commits is owed anew.
    mLanding = BatchLanding{*std::exchange(mOwedPersist, std::nullopt), std::exchange(mOwedSessions, {}),
                            std::exchange(mOwedAnalytics, {}), std::move(done)};
    ++mPersistCount;
    ModelContext& context = mainContext();
    // The callback may run on another thread, so it touches no state and only queues the landing
    // onto the store's thread.
    context.commitNextSaveOffThread([store = this] {
        QMetaObject::invokeMethod(
            store, [store] { store->landBatchSave(); }, Qt::QueuedConnection);
    });
    std::exception_ptr failure;
    try {
        calls.save(context);
    } catch (...) {
        failure = std::current_exception();
    }
    // Withdrawn after this one save, also when it threw, so that a later ordinary save does not
    // commit off the thread.
    context.commitNextSaveOffThread({});
    // Still committing: the callback brings the landing, and the batch stays open so that saves
    // asked for until then are owed. A save that failed or finished in place is landed right here.
    if (!failure && context.isCommitting())
        return;
    landBatchSave(failure);
}

void SpotStore::landBatchSave(std::exception_ptr failure)
{
    // Landed already: quitting waited for it.
    if (!mLanding)
        return;
    if (!failure) {
        // Finishes the commit on this thread and throws what went wrong in it, so a failure in the
        // background takes the same path as one from the save call.
        try {
            mainContext().completeSave();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Taken out before anything else runs, so a second call, from the queued callback or from
    // settle(), finds nothing and returns.
    const BatchLanding landing = std::move(*std::exchange(mLanding, std::nullopt));
    if (failure) {
        // A failed save leaves no transaction open: rows a save in steps deleted come back.
        mainContext().abandonRowDeletion();
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& thrown) {
            noteSaveFailed(landing.reason, thrown);
        }
    } else {
        if (mWriteError)
            setWriteError(std::nullopt);
        // A draft named meanwhile is created by the save that follows.
        if (!mOwedPersist)
            recordPromotions();
    }
    // Settles only what went out with this save. Sessions and events owed during the commit are
    // left to endWriteBatch() below, which saves again if a save was asked for meanwhile.
    settleOwed(!failure, landing.sessions, landing.events);
    endWriteBatch();
    QTimer::singleShot(0, this, [this] { releaseDeleted(); });
    if (landing.done)
        landing.done();
}

void SpotStore::releaseDeleted()
{
    // Works in turns of the same length as the row deletion and comes back as long as there is
    // more to release.
    if (mainContext().releaseDeleted(rowDeletionStep))
        QTimer::singleShot(0, this, [this] { releaseDeleted(); });
}

void SpotStore::settleOwed(bool saved)
{
    // Both lists are emptied before they are worked through, so nothing is settled twice.
    settleOwed(saved, std::exchange(mOwedSessions, {}), std::exchange(mOwedAnalytics, {}));
}

void SpotStore::settleOwed(bool saved, const std::vector<OwedSession>& sessions,
                           const std::vector<AnalyticsEvent>& events)
{
    // A session owed at mark 5 and still at 5 has its latest edit on disk and is cleared; at 6 it
    // was edited after the write and keeps its mark.
    for (const auto& [session, marks] : sessions) {
        if (!session)
            continue;
        // An edit after the write is not on disk: it stays unwritten, so the next write or the
        // quit takes it.
        if (!saved)
            session->setHasUnwrittenEdit(true);
        else if (session->unwrittenMarks() == marks)
            session->setHasUnwrittenEdit(false);
    }
    if (saved && mAnalytics.record)
        for (const AnalyticsEvent& event : events)
            mAnalytics.record(event);
}

// Runs the work inside a batch of its own that saves nothing: the raised depth keeps inner batches
// from reaching zero. What was owed before is put back afterwards, also when the work throws, so a
// save or refresh asked for by the work is forgotten.
void SpotStore::withHeldBatch(const std::function<void()>& work)
{
    const std::optional<std::string> owedPersist = mOwedPersist;
    const bool owedRefresh = mOwedRefresh;
    const bool savesAtOnce = std::exchange(mSavesAtOnce, false);
    ++mWriteBatchDepth;
    try {
        work();
    } catch (...) {
        --mWriteBatchDepth;
        mOwedPersist = owedPersist;
        mOwedRefresh = owedRefresh;
        mSavesAtOnce = savesAtOnce;
        throw;
    }
    --mWriteBatchDepth;
    mOwedPersist = owedPersist;
    mOwedRefresh = owedRefresh;
    mSavesAtOnce = savesAtOnce;
}

void SpotStore::oweSession(SpotSession& session)
{
    if (!defersSaves())
        return;
    const auto listed =
        std::ranges::find_if(mOwedSessions, [&session](const OwedSession& owed) { return owed.session == &session; });
    // A session written twice in one batch keeps one entry with the newer count, since the later
    // write covers the earlier edits.
    if (listed == mOwedSessions.end())
        mOwedSessions.push_back({&session, session.unwrittenMarks()});
    else
        listed->unwrittenMarks = session.unwrittenMarks();
}

bool SpotStore::settle()
{
    // A batch save still committing comes first.
    landBatchSave();
    // Landing may have closed the last batch. Without one there is nothing to override, and a
    // context without changes counts as saved.
    if (mWriteBatchDepth < 1)
        return !mainContext().hasChanges() || persist("save");
    // Lets persist() write now although a batch is still open.
    mSavesAtOnce = true;
    const std::string reason = mOwedPersist.value_or("save");
    const bool saved = persist(reason);
    if (saved) {
        mOwedPersist.reset();
        settleOwed(true);
    } else {
        // Saves are deferred again, and mOwedPersist is left as it was, so an owed save is tried
        // once more when the batch ends.
        mSavesAtOnce = false;
    }
    return saved;
}

std::vector<std::shared_ptr<PersistentRecord>> SpotStore::fetchAll(const EntitySchema& entity)
{
    const auto erased = [](auto records) {
        return std::vector<std::shared_ptr<PersistentRecord>>(records.begin(), records.end());
    };
    // Schemas are told apart by address. These two entities are read through the store's own
    // calls; a failure is thrown to the caller and does not touch the read errors.
    if (&entity == &SpotModel::entity())
        return erased(calls.fetch(mainContext(), {}));
    if (&entity == &SpotImportMeta::entity())
        return erased(importCalls.fetch(mainContext(), {}));
    return mainContext().fetch(entity);
}

void SpotStore::setReadError(std::optional<std::string> error)
{
    mReadError = std::move(error);
    recomputeSaveError();
}

void SpotStore::setWriteError(std::optional<std::string> error)
{
    mWriteError = std::move(error);
    recomputeSaveError();
}

void SpotStore::setImportReadError(std::optional<std::string> error)
{
    // Queued outcomes can arrive with the value already held, and then nothing needs recomputing.
    if (mImportReadError == error)
        return;
    mImportReadError = std::move(error);
    recomputeSaveError();
}

void SpotStore::recomputeSaveError()
{
    // A failed write outranks a failed read of the spots, which outranks one of the import
    // records. If a write and a read error are both set, the read error appears once a save
    // succeeds.
    std::optional<std::string> shown = mWriteError ? mWriteError : mReadError ? mReadError : mImportReadError;
    if (shown == mSaveError)
        return;
    mSaveError = std::move(shown);
    emit saveErrorChanged();
    announceChange();
}

void showSaveErrors(SpotStore& store, StoreBandModel& band)
{
    const auto mirror = [&store, &band] {
        band.post(StoreAlert::Source::spotStore, StoreStartup::AlertTier::error, store.saveError());
    };
    QObject::connect(&store, &SpotStore::saveErrorChanged, &band, mirror);
    // The signal reports changes only, so an error that was set before the connection is shown by
    // this first call.
    mirror();
}

} // namespace corvane
