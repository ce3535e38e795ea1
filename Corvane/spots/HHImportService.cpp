/*
 * Turns a URL into a hand-history intake off the GUI thread and forwards bulk imports to the
 * library. A read takes a number, parses on the pool, then posts its result to the GUI thread,
 * where summaries are recorded and the asker is called. Two numbers decide what becomes of it:
 * reads up to mStopped end early, and one older than mLanded is not delivered. The stop mark is
 * shared by pointer, so a pool job can still check it after the service is gone.
 */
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

void HHImportService::read(const QUrl& url, QObject* asker, Landing land, ReadProgress progress)
{
    // Numbers begin at 1 while the stop mark begins at 0, so a first read is not stopped from the
    // outset.
    const std::uint64_t number = ++mStarted;
    const bool folder = isFolder(url);
    Executor& executor = mExecutor;
    QPointer<HHImportService> self(this);
    // The asker may be destroyed while the pool works; the guard then turns null, and the posted
    // callbacks test it before calling back.
    QPointer<QObject> guard(asker);
    executor.runInBackground([&executor, self, url, folder, number, stopped = mStopped, asker = guard,
                              land = std::move(land), progress = std::move(progress)]() mutable {
        // The GUI thread hears of every hundredth of the work, not of every step.
        double told = 0;
        const HHParser::Steps steps = [&](double share) {
            if (stopped->load() >= number)
                return false;
            // With 0.012 told last, a share of 0.02 is passed over and 0.025 is posted.
            if (progress && share >= told + 0.01) {
                told = share;
                executor.postToMain([asker, progress, share, stopped, number] {
                    if (asker && stopped->load() < number)
                        progress(share);
                });
            }
            return true;
        };
        std::optional<std::vector<HHImportBatch::Read>> reads;
        const std::filesystem::path path = url.toLocalFile().toStdString();
        if (folder)
            reads = HHImportBatch::readFolder(path, steps);
        else
            reads = std::vector{HHImportBatch::readFile(path, steps)};
        if (stopped->load() >= number)
            return;
        // Without summaries the intake needs no library, so it is built here, off the GUI thread.
        const bool summaries = reads && std::ranges::any_of(*reads, [](const HHImportBatch::Read& read) {
                                   return read.kind == HHImportBatch::Read::Kind::summary;
                               });
        std::optional<HHImportBatch::Intake> built;
        if (!summaries) {
            // The recorder can be empty here because no read is a summary. A failed folder read,
            // which leaves reads without a value, takes this path too.
            built = intake(url, folder, reads, {});
            reads.reset();
            if (built->landing.kind == HHImportBatch::Intake::Landing::Kind::pick && built->landing.parse)
                built->pickStart = HHPickerFilter::start(built->landing.parse->hands);
        }
        executor.postToMain([self, url, folder, number, stopped, asker, land = std::move(land),
                             reads = std::move(reads), built = std::move(built)]() mutable {
            // Tested again on the GUI thread, since stopReads may have been called after the job
            // was posted; this precedes the recording, so a stopped read leaves no summaries
            // behind.
            if (!self || stopped->load() >= number)
                return;
            // Summaries are recorded even when nobody looks any more.
            if (!built)
                built = intake(
                    url, folder, reads,
                    [store = &self->mStore](const ParsedTournamentSummary& summary, const std::string& fileName) {
                        return TournamentSummaries::record(summary, fileName, *store);
                    });
            // If read 2 lands before read 1, mLanded is 2 and read 1 ends here, with its summaries
            // already recorded.
            if (number < self->mLanded)
                return;
            self->mLanded = number;
            if (asker && land)
                land(std::move(*built));
        });
    });
}

void HHImportService::stopReads()
{
    // With three reads started the mark becomes 3: reads 1 to 3 stop, while the next, number 4,
    // runs normally.
    mStopped->store(mStarted);
}

HHImportBatch::Intake HHImportService::intake(const QUrl& url, bool folder,
                                              const std::optional<std::vector<HHImportBatch::Read>>& reads,
                                              const HHImportBatch::Recorder& record)
{
    // A folder, or a read without exactly one result, is treated as a batch named after the last
    // part of the path.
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
        [guard, progress = std::move(progress)](std::size_t written, std::size_t total) {
            if (guard && progress)
                progress(written, total);
        },
        [guard, done = std::move(done)](const HHBulkImport::Answer& answer) {
            if (guard && done)
                done(answer);
        });
}

} // namespace corvane
