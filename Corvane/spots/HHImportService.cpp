#include "Corvane/spots/HHImportService.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/base/Executor.h"

#include <QDir>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace corvane {

HHImportService::HHImportService(SpotStore& store, Executor& executor, QObject* parent)
    : QObject(parent), mStore(store), mExecutor(executor)
{
}

void HHImportService::read(const QUrl& url, QObject* asker, Landing land)
{
    const std::uint64_t number = ++mStarted;
    const bool folder = isFolder(url);
    Executor& executor = mExecutor;
    QPointer<HHImportService> self(this);
    executor.runInBackground(
        [&executor, self, url, folder, number, asker = QPointer<QObject>(asker), land = std::move(land)]() mutable {
            std::optional<std::vector<HHImportBatch::Read>> reads;
            const std::filesystem::path path = url.toLocalFile().toStdString();
            if (folder)
                reads = HHImportBatch::readFolder(path);
            else
                reads = std::vector{HHImportBatch::readFile(path)};
            // Without summaries the intake needs no library, so it is built here, off the GUI thread.
            const bool summaries = reads && std::ranges::any_of(*reads, [](const HHImportBatch::Read& read) {
                                       return read.kind == HHImportBatch::Read::Kind::summary;
                                   });
            std::optional<HHImportBatch::Intake> built;
            if (!summaries) {
                built = intake(url, folder, reads, {});
                reads.reset();
            }
            executor.postToMain([self, url, folder, number, asker, land = std::move(land), reads = std::move(reads),
                                 built = std::move(built)]() mutable {
                if (!self)
                    return;
                // Summaries are recorded even when nobody looks any more.
                if (!built)
                    built = intake(
                        url, folder, reads,
                        [store = &self->mStore](const ParsedTournamentSummary& summary, const std::string& fileName) {
                            return TournamentSummaries::record(summary, fileName, *store);
                        });
                if (number < self->mLanded)
                    return;
                self->mLanded = number;
                if (asker && land)
                    land(std::move(*built));
            });
        });
}

HHImportBatch::Intake HHImportService::intake(const QUrl& url, bool folder,
                                              const std::optional<std::vector<HHImportBatch::Read>>& reads,
                                              const HHImportBatch::Recorder& record)
{
    if (folder || !reads || reads->size() != 1)
        return HHImportBatch::intake(reads, QDir(url.toLocalFile()).dirName().toStdString(), record);
    return HHImportBatch::intakeSingle(reads->front(), record);
}

void HHImportService::run(HHBulkImport::Request request, QObject* asker, HHBulkImport::Progress progress,
                          HHBulkImport::Done done)
{
    QPointer<QObject> guard(asker);
    HHBulkImport::run(
        std::move(request), mStore, mExecutor,
        [guard, progress = std::move(progress)](double fraction) {
            if (guard && progress)
                progress(fraction);
        },
        [guard, done = std::move(done)](const HHBulkImport::Answer& answer) {
            if (guard && done)
                done(answer);
        });
}

} // namespace corvane
