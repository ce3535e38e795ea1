#pragma once

#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/spots/HHBulkImport.h"

#include <QObject>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace corvane {

class Executor;
class SpotStore;

// The window's hand-history imports, kept apart from the sheet that asks for them: the read of
// a dropped or chosen file or folder, and the import run. A read runs on the pool, telling the
// asker how far it got, and can be stopped until it lands; it lands on the GUI thread, where its
// tournament summaries are recorded at once; its intake then reaches the asker only while the
// asker lives and no read started after it has landed. A run is never stopped: it completes in
// the library whatever became of the asker, and reports only to a living one.
class HHImportService final : public QObject {
    Q_OBJECT

public:
    using Landing = std::function<void(HHImportBatch::Intake)>;
    // The share of a read done so far, from 0 to 1.
    using ReadProgress = std::function<void(double share)>;

    HHImportService(SpotStore& store, Executor& executor, QObject* parent = nullptr);

    // Reads the file, or the folder's hand-history files, on the pool; progress hears on the GUI
    // thread, while the asker lives, how far it got.
    void read(const QUrl& url, QObject* asker, Landing land, ReadProgress progress = {});
    // Stops every read started so far that has not landed: it stops on the pool at its next
    // step, lands nowhere and records nothing.
    void stopReads();
    // Imports the request's picked hands on the GUI thread, in chunks.
    void run(HHBulkImport::Request request, QObject* asker, HHBulkImport::Progress progress, HHBulkImport::Done done);

    // The intake of what was read from the URL (the folder's reads, or the file's one read);
    // records the summaries among them through record.
    static HHImportBatch::Intake intake(const QUrl& url, bool folder,
                                        const std::optional<std::vector<HHImportBatch::Read>>& reads,
                                        const HHImportBatch::Recorder& record);

private:
    SpotStore& mStore;
    Executor& mExecutor;
    std::uint64_t mStarted = 0;
    std::uint64_t mLanded = 0; // the newest read that has landed
    // Reads up to this number are stopped; the pool reads it while they run.
    std::shared_ptr<std::atomic<std::uint64_t>> mStopped = std::make_shared<std::atomic<std::uint64_t>>(0);
};

} // namespace corvane
