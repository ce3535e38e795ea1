#pragma once

#include <QObject>
#include <QPointer>

#include "Corvane/hands/PlayedHandStore.h"
#include "Corvane/spots/StoreCalls.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class FolderModel;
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
    // has reached the disk. Outside a batch it does nothing.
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
    // The number of spots changed; saves only when it is above 0.
    int renameTag(const std::string& oldTag, const std::string& newTag);
    int deleteTagPermanently(const std::string& tag);

    StoreFailureSink& failures() override { return mFailures; }
    std::vector<std::shared_ptr<PersistentRecord>> fetchAll(const EntitySchema& entity) override;

signals:
    void recentsChanged();
    void recentsUnreadableChanged();
    void saveErrorChanged();

private:
    void endWriteBatch();
    void setReadError(std::optional<std::string> error);
    void setWriteError(std::optional<std::string> error);
    void setImportReadError(std::optional<std::string> error);
    void recomputeSaveError();
    // Records what the save that just reached the disk made: the named drafts' spotCreated.
    void recordPromotions();
    // After a save that reached the disk: the owed events, and the owed spots are written.
    void settleOwed(bool saved);

    ModelContainer& mContainer;
    Spots mRecents;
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
    std::vector<QPointer<SpotSession>> mOwedSessions;
    std::vector<AnalyticsEvent> mOwedAnalytics;
    std::set<Uuid> mPendingTabPromotions;
    int mPersistCount = 0;
    int mRefreshCount = 0;
    bool mLastFetchFailed = false;
    // Set by settle: the program is closing, so nothing waits for a batch any more.
    bool mSavesAtOnce = false;
};

// Keeps the band's spot-store alert in step with the store's saveError.
void showSaveErrors(SpotStore& store, StoreBandModel& band);

} // namespace corvane
