#pragma once

#include "Corvane/app/StoreCalls.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class Executor;
class FolderModel;
class LaunchRangeLibrary;
class Preferences;
class ModelContainer;
class SpotImportMeta;
class SpotModel;
class SpotSession;
class StoreBandModel;

// The only writer of spots. Every change to the library ends in one save of the main context
// under a reason, which only the failure log line names. A failed save or read becomes a
// sentence in saveError (the write problem first, then the read problem, then the import one),
// cleared only by a later success of its own kind. Write batches turn many changes into one
// save; events that announce a new spot are recorded only once their save reached the disk.
// Lives on the GUI thread for the whole process.
class SpotStore final : public QObject, public PlayedHandStore {
    Q_OBJECT

public:
    using Spots = std::vector<std::shared_ptr<SpotModel>>;

    SpotStore(ModelContainer& container, AnalyticsRecorder analytics, StoreFailureSink& failures,
              QObject* parent = nullptr);
    ~SpotStore() override;

    ModelContainer& container() const { return mContainer; }
    ModelContext& mainContext() override;

    // Every stored spot, drafts included, newest updatedAt first, as the last refresh read them.
    const Spots& recents() const { return mRecents; }
    // The last refresh could not read the spots; recents keeps what it held.
    bool recentsUnreadable() const { return mRecentsUnreadable; }
    // The storage problem the user is shown, or none.
    const std::optional<std::string>& saveError() const { return mSaveError; }
    const std::optional<std::string>& readError() const { return mReadError; }
    const std::optional<std::string>& writeError() const { return mWriteError; }
    const std::optional<std::string>& importReadError() const { return mImportReadError; }
    bool lastFetchFailed() const { return mLastFetchFailed; }
    int persistCount() const { return mPersistCount; }
    int refreshCount() const { return mRefreshCount; }
    int writeBatchDepth() const { return mWriteBatchDepth; }
    // An open batch takes saves, refreshes and events over: a spot written now is written
    // only once the batch's save has reached the disk (see oweSession).
    bool defersSaves() const { return mWriteBatchDepth > 0 && !mSavesAtOnce; }

    // The fault-injection seam: tests replace these to make fetches and saves fail.
    StoreCalls<SpotModel> calls;
    StoreCalls<SpotImportMeta> importCalls;
    const AnalyticsRecorder& analytics() const { return mAnalytics; }

    void refresh();
    // The refresh after a change of one listed spot that adds or removes none, such as a star:
    // the spot takes its place in recents by the refresh's own order without reading the table,
    // and it is a full refresh when recents may no longer hold every spot there is.
    void refresh(const std::shared_ptr<SpotModel>& changed);
    // The refresh after changes that added or removed no spot, such as the launch's draft
    // migration: recents are put back in the refresh's order without reading the table, and it
    // is a full refresh when recents may no longer hold every spot there is or the last read
    // failed. The launch steps refresh this way, so that a launch reads the spots once.
    void refreshListed();
    // Which spot records exist, as a version that changes with every insert, removal or deletion.
    std::uint64_t spotRowSetVersion() { return spotRowSet(); }
    // The saved spots of a run that inserts many, gathered a few at a time in the order of
    // recents, so that listing tens of thousands of them at the end sorts nothing and reads
    // only the few spots where they meet those listed already.
    class AddedSpots {
    public:
        // Sorts the few and merges them in where the order puts them: for spots newer than all
        // before, at the new end, after a look at a handful of those before.
        void add(Spots saved);
        std::size_t size() const { return mNewestLast.size(); }

    private:
        friend class SpotStore;
        Spots mNewestLast;
    };
    // The refresh after a run inserted spots since rowSetBefore, saved (on disk) and unsaved ones
    // (a save that failed left them pending), and nothing else changed which spots exist: the
    // saved ones take their places in recents by the refresh's own order without reading the
    // table. Otherwise, or after a failed read, it is a full refresh. Either way the unsaved ones
    // are not listed until the next refresh, which reads the table again, so that what the window
    // counts is on disk.
    void refreshAdding(AddedSpots saved, const Spots& unsaved, std::uint64_t rowSetBefore);
    // None when the fetch failed.
    std::optional<Spots> fetchSpots(const FetchDescriptor<SpotModel>& descriptor);
    std::shared_ptr<SpotModel> spotModel(const Uuid& id) override;
    // None when the fetch failed; the failure reaches saveError one turn later.
    std::optional<std::vector<std::shared_ptr<SpotImportMeta>>> importRecords();

    // Saves the main context. True when the save reached the disk or an open batch took it
    // over, false when it failed (logged and shown).
    bool persist(const std::string& reason) override;
    // At once, or when the open batch's save has reached the disk.
    void recordAnalytics(const AnalyticsEvent& event);
    // Drafts given a name: each gets spotCreated from the next save that succeeds.
    void addPendingTabPromotion(const Uuid& spotID) { mPendingTabPromotions.insert(spotID); }
    void removePendingTabPromotion(const Uuid& spotID) { mPendingTabPromotions.erase(spotID); }
    const std::set<Uuid>& pendingTabPromotions() const { return mPendingTabPromotions; }

    // An open write batch: while any is open, every persist, refresh and recordAnalytics, by
    // anyone, is owed to it; the end of the outermost one saves once under the first reason
    // and refreshes. Ends when ended or destroyed; a body that works in chunks keeps it across
    // its turns.
    class WriteBatch {
    public:
        WriteBatch(WriteBatch&& other) noexcept;
        WriteBatch& operator=(WriteBatch&&) = delete;
        WriteBatch(const WriteBatch&) = delete;
        ~WriteBatch();
        void end();
        // Ends it as end() does, but the outermost batch's save deletes the rows of what it
        // removes a share at a time, with the event loop let run in between, and a commit too
        // long for a frame runs on a thread of its own, so that deleting thousands of spots never
        // holds the GUI thread for long; it is one transaction all the same, and the batch counts
        // as open until its save is done: writes asked for until its commit began go with it,
        // those asked for while it commits are saved right after it. done runs then, also when
        // the save failed (logged and shown as any failed save), at once when there was nothing
        // to delete. Nothing runs on once the store is gone.
        void endInSteps(std::function<void()> done);

    private:
        friend class SpotStore;
        explicit WriteBatch(SpotStore& store);
        QPointer<SpotStore> mStore;
    };
    WriteBatch openWriteBatch();
    // Runs work whose saves, refreshes and events are dropped: its changes to the main context
    // go to disk with the next save. What was owed before it stays owed.
    void withHeldBatch(const std::function<void()>& work);
    // A spot whose write an open batch took over: it stays unwritten until the batch's save
    // has reached the disk, and after it when it was edited again meanwhile. Outside a batch it
    // does nothing.
    void oweSession(SpotSession& session);

    // Puts on disk now what an open batch owes (quit, window close); from then on nothing is
    // deferred any more. Outside a batch, saves any change still pending. False when the save
    // failed; what is owed then stays owed.
    bool settle();

    // Folders, in display order; a failed fetch gives none.
    std::vector<std::shared_ptr<FolderModel>> folders();
    Spots spots(const FolderModel& folder) const;
    std::set<Uuid> folderIDs();
    // The folder is returned whether or not its save succeeded.
    std::shared_ptr<FolderModel> createFolder(const std::string& name, bool recordEvent);
    // Its spots become loose; false when the save failed.
    bool deleteFolder(FolderModel& folder);
    // Puts the spot into the folder, or with none takes it out of its folder.
    bool assignToFolder(SpotModel& spot, const FolderModel* folder);

    // A starred spot keeps its first date and nothing is written.
    void star(SpotModel& spot, StoreDate date);
    void unstar(SpotModel& spot);

    // Stores the tags cleaned.
    bool setTags(SpotModel& spot, const std::vector<std::string>& tags);
    // The number of spots changed; saves only when it is above 0. A failed save puts every
    // spot's tags back and answers 0.
    int renameTag(const std::string& oldTag, const std::string& newTag);
    int deleteTagPermanently(const std::string& tag);

    // Writing an open spot into its record and rebuilding one from it (SpotRecord.cpp).
    //
    // What a caller wants changed on the record in the same save as a write.
    using RecordAdjustment = std::function<void(SpotModel&)>;
    // Writes the spot into its record, creating the record (and the spot's spotID) on the first
    // write, replaces its seats and groups by new records and saves under "save": one
    // transaction, so a failed save leaves the file as it was. The adjustment runs on the record
    // just before the save, its own saves held. False, with nothing changed, for a closed spot
    // and for a record that is gone or could not be fetched. Inside an open batch the save is
    // owed, the answer true, and the spot stays unwritten until the batch's save reaches the disk.
    bool write(SpotSession& session, const RecordAdjustment& adjust = {});
    // A new open spot built from the record, with the store's recorder; writes nothing and
    // never fails: what the record cannot mean is dropped or falls back.
    std::unique_ptr<SpotSession> restoreSession(const SpotModel& record, Executor& executor,
                                                EquityLiveModel::Compute compute) const;
    // Whether writes log their trace line: CORVANE_P8_TRACE in the environment, read once.
    static bool traceWrites();
    static void setTraceWrites(bool on);

    // Operations on whole spot records (SpotRecordOperations.cpp).
    //
    // The four values of the Save Spot sheet that a failed commit puts back.
    struct SaveSheetValues {
        std::string name;
        bool isDraft = false;
        std::optional<Uuid> folderID;
        std::vector<std::string> tags;
    };
    // "Enter a name." for a name of nothing but blanks and tabs, "That name is taken." for the
    // name of another listed spot (drafts too) ignoring case, else none.
    std::optional<QString> nameProblem(const QString& name, const std::optional<Uuid>& excluding = {}) const;
    // Whether a listed spot other than the excluded one has this name, ignoring case.
    bool isNameTaken(const QString& name, const std::optional<Uuid>& excluding = {}) const;
    // Saves the spot under the chosen name, no longer a draft, with the sheet's adjustment of
    // folder and tags. A failed save puts the spot's name and draft flag back, and the record's
    // name, draft flag, folder and tags, or removes a record the commit made.
    bool commitSaveSheet(SpotSession& session, const QString& name, const RecordAdjustment& applySheet);
    // Names the spot and writes it as a saved spot; a draft named for the first time gets its
    // spotCreated from the save that reaches the disk.
    void promoteDraft(SpotSession& session, const QString& name);
    // Creates the record of a prepared spot under the given id and writes the spot; false, and
    // nothing is left behind, when the id is taken, the spots cannot be read or the write fails.
    bool insertSampleSpot(SpotSession& session, const Uuid& id);
    // Deletes the spot with its seats, groups, provenance and replay; false when the save failed.
    bool deleteSpot(SpotModel& spot);
    // A copy under a new id named "<name> copy" (see RecordCreation::duplicateSpot), returned
    // also when its save failed.
    std::shared_ptr<SpotModel> duplicate(const SpotModel& spot);
    // Takes the spot, its seats and their groups out of the main context without saving.
    void deleteTree(SpotModel& spot);
    // Files the record into the values' folder (none when it is gone) and gives it their tags,
    // each only when it differs.
    void applyFolderAndTags(SpotModel& spot, const SaveSheetValues& values);
    // Whether slots 1, 2 and 3 occur among the slots.
    static std::array<bool, 3> villainsPresent(const std::vector<std::int64_t>& seatSlots);

    // The launch's one-time migrations (SpotStoreLaunch.cpp).
    //
    // The Range Library's hidden working range becomes a draft spot, once: the flag is set when
    // there was nothing to move or the spot was saved; an unreadable Range Library or a failed
    // save leaves nothing behind and the next launch tries again.
    void migrateWorkingRange(LaunchRangeLibrary& library, Preferences& defaults);
    // Spots of an older version that still carry an untitled name become drafts, and every
    // older spot is marked current; the number turned into drafts.
    int migrateUntitledToDrafts();

    StoreFailureSink& failures() override { return mFailures; }
    Records fetchAll(const EntitySchema& entity) override;
    Records fetchSome(const EntitySchema&, const Read& read) override { return read(mainContext()); }

signals:
    void recentsChanged();
    void recentsUnreadableChanged();
    void saveErrorChanged();

private:
    // A spot a batch's save writes, with the marks it had when it was written.
    struct OwedSession {
        QPointer<SpotSession> session;
        std::uint64_t unwrittenMarks = 0;
    };
    // saveFailed: the batch's save has failed already.
    void endWriteBatch(bool saveFailed = false);
    void endWriteBatchInSteps(std::function<void()> done);
    void stepWriteBatchEnd(std::function<void()> done);
    // The outermost batch's one save once its rows are deleted; its commit may run off the thread.
    void saveBatchEndingInSteps(std::function<void()> done);
    // Takes in the outcome of that save (failure: it failed before its commit began) and ends
    // the batch; after it, what was asked for while it committed is saved.
    void landBatchSave(std::exception_ptr failure = {});
    // Lets go of what a save in steps deleted, a share a turn.
    void releaseDeleted();
    // Logs a failed save under its reason and shows its storage message.
    void noteSaveFailed(const std::string& reason, const std::exception& failure);
    // The spots a tag change touched, with their tags before it.
    using TagsBefore = std::vector<std::pair<std::shared_ptr<SpotModel>, std::vector<std::string>>>;
    // Saves a tag change over these spots; when the save fails, puts their tags back. The
    // number of spots changed.
    int persistTagChange(const TagsBefore& before, const std::string& reason);
    void setReadError(std::optional<std::string> error);
    void setWriteError(std::optional<std::string> error);
    void setImportReadError(std::optional<std::string> error);
    void recomputeSaveError();
    // Records what the save that just reached the disk made: the named drafts' spotCreated.
    void recordPromotions();
    // After a save that reached the disk: the owed events, and the owed spots are written unless
    // edited since.
    void settleOwed(bool saved);
    void settleOwed(bool saved, const std::vector<OwedSession>& sessions, const std::vector<AnalyticsEvent>& events);
    // The spot record with this id that is inserted and not saved yet, or none.
    std::shared_ptr<SpotModel> insertedSpot(const Uuid& id);
    // The version of the spot records' row set, as the store sees it now.
    std::uint64_t spotRowSet();
    // The refresh after a saved write of one spot while the recents held every other spot there
    // is: the spot takes its place in them by the refresh's own order, without reading the
    // table. After a failed read it is a full refresh.
    void refreshAfterWriting(const std::shared_ptr<SpotModel>& record);

    ModelContainer& mContainer;
    Spots mRecents;
    // The spot row set the last full refresh read; none before one succeeded.
    std::optional<std::uint64_t> mRecentsRowSet;
    bool mRecentsUnreadable = false;
    std::optional<std::string> mSaveError;
    std::optional<std::string> mReadError;
    std::optional<std::string> mWriteError;
    std::optional<std::string> mImportReadError;
    AnalyticsRecorder mAnalytics;
    StoreFailureSink& mFailures;
    std::optional<std::string> mImportReadOutcome;
    int mWriteBatchDepth = 0;
    std::optional<std::string> mOwedPersist;
    bool mOwedRefresh = false;
    std::vector<OwedSession> mOwedSessions;
    std::vector<AnalyticsEvent> mOwedAnalytics;
    std::set<Uuid> mPendingTabPromotions;
    int mPersistCount = 0;
    int mRefreshCount = 0;
    bool mLastFetchFailed = false;
    // Set by settle: the program is closing, so nothing waits for a batch any more.
    bool mSavesAtOnce = false;
    // The batch save committing off the thread: what it owes, and what runs once it has landed.
    struct BatchLanding {
        std::string reason;
        std::vector<OwedSession> sessions;
        std::vector<AnalyticsEvent> events;
        std::function<void()> done;
    };
    std::optional<BatchLanding> mLanding;
};

// The preference set once the working range has been moved into a spot.
inline constexpr std::string_view workingRangeMigratedKey = "migratedWorkingRangeToSpot_v1";

// Keeps the band's spot-store alert in step with the store's saveError.
void showSaveErrors(SpotStore& store, StoreBandModel& band);

} // namespace corvane
