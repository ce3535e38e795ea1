#pragma once

#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/spots/HHBulkImport.h"

#include <QObject>
#include <QUrl>

#include <cstdint>
#include <functional>

namespace corvane {

class Executor;
class SpotStore;

// The window's hand-history imports, kept apart from the sheet that asks for them: the read of
// a dropped or chosen file or folder, and the import run. Neither is ever cancelled. A read
// lands on the GUI thread, where its tournament summaries are recorded at once; its intake then
// reaches the asker only while the asker lives and no read started after it has landed. A run
// completes in the library whatever became of the asker, and reports only to a living one.
class HHImportService final : public QObject {
    Q_OBJECT

public:
    using Landing = std::function<void(HHImportBatch::Intake)>;

    HHImportService(SpotStore& store, Executor& executor, QObject* parent = nullptr);

    // Reads the file, or the folder's hand-history files, on the pool.
    void read(const QUrl& url, QObject* asker, Landing land);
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
};

} // namespace corvane
