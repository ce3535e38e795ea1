/*
 * Drives the analytics worker with no network, a fixed clock and timers that the test fires by
 * hand. makeWorker hands it a transport that keeps each send until the test answers, while the
 * queue file is a real one in a temporary folder. record puts an event into the queue and its
 * file, flush sends the queue as a batch, and the answer decides which entries leave. Workers made
 * in one test share the folder and the defaults, so a second one shows what a later run would
 * load.
 */
#include "Corvane/updates/AnalyticsWorker.h"
#include "tests/Corvane/support/AnalyticsTestDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <set>
#include <unistd.h>

using namespace corvane;
using namespace corvane::Analytics;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Keeps every send until the test answers it.
struct WorkerTestTransport final : AnalyticsTransport {
    struct Sent {
        nlohmann::json batch;
        std::chrono::milliseconds timeout;
        Done done;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Sent>> sends;

    Cancel send(const QByteArray& body, std::chrono::milliseconds timeout, Done done) override
    {
        // Parsing throws on a body that is not JSON. The record is shared with the cancel
        // function, which can therefore still mark it after a test has cleared the list.
        auto sent = std::make_shared<Sent>(Sent{nlohmann::json::parse(body.toStdString()), timeout, std::move(done)});
        sends.push_back(sent);
        return [sent] { sent->cancelled = true; };
    }
    // Answers the newest send, so there has to be one. The worker handles the reply before this
    // returns, and a test can check the queue at once.
    void answer(const SendResult& result) { sends.back()->done(result); }
};

class AnalyticsWorkerTest : public ::testing::Test {
protected:
    struct Timer {
        std::chrono::milliseconds interval;
        std::function<void()> fire;
        bool stopped = false;
    };

    // A log path switches the worker from sending to writing lines, and moves its queue from
    // AnalyticsQueue.json beside the store to the log's name with .pending.json added.
    std::unique_ptr<Worker> makeWorker(std::optional<std::string> token = "token", std::optional<QString> logPath = {})
    {
        Worker::Settings settings;
        settings.queuePath = Worker::queuePath(mDir.filePath(u"Corvane.store"_s), logPath);
        settings.logPath = logPath;
        settings.token = std::move(token);
        settings.transport = mTransport;
        settings.appVersion = "1.3";
        settings.osVersion = "12.0";
        settings.edition = "E";
        // The clock stands at 2024-05-01T12:00:00Z, which is 1714564800 s after the Unix epoch.
        settings.now = [] { return std::chrono::system_clock::time_point(1714564800s); };
        // Nothing runs by itself: the timer is kept for the test to fire, and stopping it just
        // sets a flag that the test can read.
        settings.startTimer = [this](std::chrono::milliseconds interval, std::function<void()> fire) {
            auto timer = std::make_shared<Timer>(Timer{interval, std::move(fire)});
            mTimers.push_back(timer);
            return [timer] { timer->stopped = true; };
        };
        return std::make_unique<Worker>(std::move(settings), mDefaults, nullptr);
    }

    QString queueFilePath() const { return mDir.filePath(u"AnalyticsQueue.json"_s); }
    // The first timer not yet stopped, or null. Calling fire does not mark a timer as stopped;
    // that takes the function handed to the worker.
    std::shared_ptr<Timer> runningTimer() const
    {
        for (const auto& timer : mTimers)
            if (!timer->stopped && timer->fire)
                return timer;
        return nullptr;
    }
    static std::vector<std::string> sentEvents(const WorkerTestTransport::Sent& sent)
    {
        std::vector<std::string> names;
        for (const auto& payload : sent.batch.at("batch"))
            names.push_back(payload.at("event").get<std::string>());
        return names;
    }
    static AnalyticsEvent opened() { return {AnalyticsEvent::Case::appOpened, {}, {}, {}, {}}; }

    QTemporaryDir mDir;
    // A test may change share after the worker is made, and the next record or answer has to go by
    // the new value.
    test::AnalyticsTestDefaults mDefaults;
    std::shared_ptr<WorkerTestTransport> mTransport = std::make_shared<WorkerTestTransport>();
    std::vector<std::shared_ptr<Timer>> mTimers;
};

TEST_F(AnalyticsWorkerTest, KeepsTheNewest500)
{
    auto worker = makeWorker();
    for (int i = 0; i < 500; ++i)
        worker->record(opened());
    const Uuid first = worker->queue().front().id;
    const Uuid second = worker->queue()[1].id;

    // Event 501 pushes out the oldest, so the entry that was second is now in front.
    worker->record(AnalyticsEvent::spotCreated());

    ASSERT_EQ(worker->queue().size(), 500u);
    EXPECT_NE(worker->queue().front().id, first);
    EXPECT_EQ(worker->queue().front().id, second);
    EXPECT_EQ(worker->queue().back().event, AnalyticsEvent::spotCreated());
    EXPECT_EQ(makeWorker()->queue(), worker->queue()); // the file holds them too
}

TEST_F(AnalyticsWorkerTest, ALongerFileLoadsItsNewest500)
{
    std::vector<Entry> entries;
    // The timestamps number the entries from 0 to 699; loading drops the first 200 and keeps 200
    // to 699.
    for (int i = 0; i < 700; ++i)
        entries.push_back({Uuid::random(), opened(), Uuid::random(), std::to_string(i), "1", "1.0", "E", false});
    QFile file(queueFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(queueFile(entries)));
    file.close();

    const std::vector<Entry> loaded = makeWorker()->queue();

    ASSERT_EQ(loaded.size(), 500u);
    EXPECT_EQ(loaded.front().timestamp, "200");
    EXPECT_EQ(loaded.back().timestamp, "699");
}

TEST_F(AnalyticsWorkerTest, TakenBatchesLeaveWhatWasRecordedDuringTheSend)
{
    // A refusal with 400 or 404 takes the batch off the queue just as 200 and 204 do, unlike 408
    // and 429, which the next test expects to be kept.
    for (const int status : {200, 204, 404, 400}) {
        mTransport->sends.clear();
        auto worker = makeWorker();
        worker->record(opened());
        worker->record(AnalyticsEvent::spotCreated());
        worker->flush(10s);
        ASSERT_EQ(mTransport->sends.size(), 1u);
        EXPECT_EQ(sentEvents(*mTransport->sends[0]), (std::vector<std::string>{"app_opened", "spot_created"}));
        EXPECT_EQ(mTransport->sends[0]->batch.at("api_key"), "token");
        // Recorded while the send is open, so it is not part of the batch. The answer must remove
        // the entries that were sent and not empty the queue.
        worker->record(AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::folder));

        mTransport->answer(SendResult::answered(status));

        ASSERT_EQ(worker->queue().size(), 1u) << status;
        EXPECT_EQ(worker->queue().front().event.event, AnalyticsEvent::Case::folderOrTagCreated) << status;
        // What is left behind needs a wait of its own, or it would stay until something else
        // caused a flush.
        EXPECT_TRUE(worker->isRetryWaiting()) << status;
        // Otherwise the worker of the next round would load the leftover entry and start with a
        // queue of one.
        QFile::remove(queueFilePath());
    }
}

TEST_F(AnalyticsWorkerTest, AFailedSendKeepsEverythingAndTriesAgainLater)
{
    // The interim status 100 and the redirect 302 do not say that the batch was taken, so they
    // keep it just as a server error or a broken transfer does.
    const SendResult failures[] = {SendResult::answered(503),
                                   SendResult::answered(302),
                                   SendResult::answered(408),
                                   SendResult::answered(429),
                                   SendResult::answered(100),
                                   SendResult::failed(TransferError::timedOut),
                                   SendResult::failed(TransferError::failed)};
    for (const SendResult& failure : failures) {
        mTransport->sends.clear();
        mTimers.clear();
        auto worker = makeWorker();
        worker->record(opened());
        worker->flush(10s);
        ASSERT_EQ(mTransport->sends.size(), 1u);

        mTransport->answer(failure);

        EXPECT_EQ(worker->queue().size(), 1u) << failure.status;
        const std::shared_ptr<Timer> retry = runningTimer();
        ASSERT_TRUE(retry) << failure.status;
        EXPECT_EQ(retry->interval, 900s);
        // Firing by hand takes the place of waiting 900 s. The entry is still queued and goes out
        // in a second send.
        retry->fire();
        ASSERT_EQ(mTransport->sends.size(), 2u) << failure.status;
        EXPECT_EQ(mTransport->sends[1]->timeout, 10s);
        QFile::remove(queueFilePath());
    }
}

TEST_F(AnalyticsWorkerTest, OneSendAtATime)
{
    auto worker = makeWorker();
    worker->record(opened());
    bool firstDone = false;
    bool secondDone = false;
    worker->flush(10s, [&firstDone] { firstDone = true; });
    // A flush during a send starts no second one. Its callback joins the first, and both run when
    // the single answer arrives.
    worker->flush(10s, [&secondDone] { secondDone = true; });

    EXPECT_EQ(mTransport->sends.size(), 1u);
    EXPECT_FALSE(firstDone || secondDone);
    mTransport->answer(SendResult::answered(200));
    EXPECT_TRUE(firstDone && secondDone);
}

TEST_F(AnalyticsWorkerTest, WithoutConsentNothingIsQueuedAndTheFileGoes)
{
    auto worker = makeWorker();
    worker->record(opened());
    ASSERT_TRUE(QFile::exists(queueFilePath()));
    // Removed so that the check below can tell whether a refused record makes a new install id; it
    // must not.
    mDefaults.install.reset();
    mDefaults.share = false;

    worker->record(opened());

    EXPECT_TRUE(worker->queue().empty());
    EXPECT_FALSE(QFile::exists(queueFilePath()));
    EXPECT_FALSE(mDefaults.install);
    EXPECT_FALSE(runningTimer());
}

TEST_F(AnalyticsWorkerTest, NoStoredConsentIsConsent)
{
    auto worker = makeWorker();
    worker->record(opened());
    EXPECT_EQ(worker->queue().size(), 1u);
    // An absent choice counts as consent, but recording does not store one: this checks that share
    // is still unset, not that it is false.
    EXPECT_FALSE(mDefaults.share);
}

TEST_F(AnalyticsWorkerTest, ConsentWithdrawnDuringASendWipesWhenItAnswers)
{
    auto worker = makeWorker();
    worker->record(opened());
    worker->flush(10s);
    worker->record(AnalyticsEvent::spotCreated());
    mDefaults.share = false;

    // A 503 would normally keep both entries and start a retry. Consent is looked at again when
    // the answer comes, so the queue, the file and the wait all go instead.
    mTransport->answer(SendResult::answered(503));

    EXPECT_TRUE(worker->queue().empty());
    EXPECT_FALSE(QFile::exists(queueFilePath()));
    EXPECT_FALSE(runningTimer());
}

TEST_F(AnalyticsWorkerTest, SwitchingUsageDataOffStopsTheSendAndOnStartsTheWait)
{
    auto worker = makeWorker();
    worker->record(opened());
    worker->flush(10s);

    // Unlike a change to the stored default, which shows at the next event or answer, this call
    // acts at once: it cancels the open send, empties the queue and stores the choice.
    worker->setSharesUsageData(false);

    EXPECT_TRUE(mTransport->sends.back()->cancelled);
    EXPECT_FALSE(worker->isSending());
    EXPECT_TRUE(worker->queue().empty());
    EXPECT_EQ(mDefaults.share, false);

    worker->setSharesUsageData(true);
    EXPECT_FALSE(runningTimer()); // nothing queued
    worker->record(opened());
    worker.reset();
    // Forgets the first worker's timers, so that runningTimer can find none but those of the
    // worker made next.
    mTimers.clear();

    // A later run finds the queue in its file, with no wait started yet.
    auto later = makeWorker();
    ASSERT_EQ(later->queue().size(), 1u);
    EXPECT_FALSE(runningTimer());
    // Here an entry is waiting, so switching on starts the 900 s wait that it did not start for
    // the empty queue above.
    later->setSharesUsageData(true);
    ASSERT_TRUE(runningTimer());
    EXPECT_EQ(runningTimer()->interval, 900s);
}

TEST_F(AnalyticsWorkerTest, NothingLeavesBeforeTheFirstLaunchAnswer)
{
    mDefaults.sheetPending = true;
    auto worker = makeWorker();
    worker->record(opened());
    // While the sheet is pending, events are queued but a flush sends nothing.
    worker->flush(10s);
    EXPECT_TRUE(mTransport->sends.empty());

    // Clears the pending flag, records first_run behind the waiting event and flushes without
    // being asked, so both leave in one batch.
    worker->finishFirstLaunch(AnalyticsEvent::HeardFrom::skipped);

    EXPECT_FALSE(mDefaults.sheetPending);
    ASSERT_EQ(mTransport->sends.size(), 1u);
    EXPECT_EQ(sentEvents(*mTransport->sends[0]), (std::vector<std::string>{"app_opened", "first_run"}));
    EXPECT_EQ(mTransport->sends[0]->batch.at("batch")[1].at("properties").at("heard_from"), "skipped");
}

TEST_F(AnalyticsWorkerTest, WithoutATokenOrALogNothingIsWritten)
{
    // With neither a token nor a log path the worker is inactive and does not even create a queue
    // file.
    auto worker = makeWorker(std::nullopt);
    EXPECT_FALSE(worker->isActive());
    worker->record(opened());
    worker->flush(10s);
    EXPECT_TRUE(QDir(mDir.path()).isEmpty());
    EXPECT_TRUE(mTransport->sends.empty());
}

TEST_F(AnalyticsWorkerTest, TheQueueFileIsTheOwnersAlone)
{
    auto worker = makeWorker();
    worker->record(opened());
    // Qt reports the current user's rights beside the owner's, so those two bits are masked out.
    // What remains has to be read and write for the owner, mode 0600, with nothing for the group
    // or others.
    EXPECT_EQ(QFileInfo(queueFilePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

// What can stand at the queue's path besides a queue file of this program.
enum class AtQueuePath { fifo, link, folder, huge };

class AnalyticsQueuePathTest : public AnalyticsWorkerTest, public ::testing::WithParamInterface<AtQueuePath> {
protected:
    QString victimPath() const { return mDir.filePath(u"victim.txt"_s); }

    // Has to run before a worker is made, since a worker reads the path as it starts. It returns
    // nothing because the ASSERT macros work in void functions alone.
    void place(AtQueuePath kind)
    {
        const QByteArray path = QFile::encodeName(queueFilePath());
        switch (kind) {
        case AtQueuePath::fifo: ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); break;
        case AtQueuePath::link: {
            QFile victim(victimPath());
            ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
            victim.write(victimText);
            victim.close();
            ASSERT_TRUE(QFile::link(victimPath(), queueFilePath()));
            break;
        }
        case AtQueuePath::folder: ASSERT_TRUE(QDir(mDir.path()).mkdir(u"AnalyticsQueue.json"_s)); break;
        case AtQueuePath::huge: {
            // 400 MiB of a queue that would read, as a sparse file that costs no disk.
            QFile file(queueFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(queueFile(
                {Entry{Uuid::random(), opened(), Uuid::random(), "2024-05-01T12:00:00Z", "1", "1.0", "E", false}})));
            // The size has to be judged before the contents are read, or the memory check in the
            // test would fail.
            ASSERT_TRUE(file.resize(qint64(400) << 20));
            break;
        }
        }
    }

    // The names beside the queue file that hold what was set aside.
    QStringList setAside() const
    {
        // The System filter adds the pipe, which AllEntries by itself leaves out.
        return QDir(mDir.path()).entryList({u"AnalyticsQueue.json.unreadable-*"_s}, QDir::AllEntries | QDir::System);
    }

    static constexpr const char* victimText = "the link's target";
};

TEST_P(AnalyticsQueuePathTest, IsSetAsideUnreadAndALaterEventGoesToAFreshFile)
{
    place(GetParam());
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    auto worker = makeWorker();

    EXPECT_TRUE(worker->queue().empty()); // a pipe would hold this open for ever
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak memory of the process, in kB on Linux, so the bound is 64 * 1024 kB =
    // 64 MiB. Reading the 400 MiB file whole would go far past it.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
    ASSERT_EQ(setAside().size(), 1u);
    const QFileInfo aside(mDir.filePath(setAside().front()));
    // The thing itself is moved: a link is still a link and a folder still a folder under the new
    // name.
    EXPECT_EQ(aside.isSymLink(), GetParam() == AtQueuePath::link);
    EXPECT_EQ(aside.isDir(), GetParam() == AtQueuePath::folder);

    worker->record(AnalyticsEvent::spotCreated());

    const QFileInfo queue(queueFilePath());
    EXPECT_TRUE(queue.isFile() && !queue.isSymLink());
    EXPECT_EQ(queue.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(makeWorker()->queue().size(), 1u);
    EXPECT_EQ(makeWorker()->queue().front().event, AnalyticsEvent::spotCreated());
    // The new event must not have been written through the link, so the target keeps its text.
    if (GetParam() == AtQueuePath::link) {
        QFile victim(victimPath());
        ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
        EXPECT_EQ(victim.readAll(), victimText);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnalyticsQueuePathTest,
                         ::testing::Values(AtQueuePath::fifo, AtQueuePath::link, AtQueuePath::folder,
                                           AtQueuePath::huge));

TEST_F(AnalyticsWorkerTest, AFullQueueOfTheLongestEntriesFitsTheFileLimit)
{
    const std::string version(64, '9');
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < Worker::queueLimit; ++i)
        entries.push_back({Uuid::random(),
                           {AnalyticsEvent::Case::updateInstalled, {}, version, version, {}},
                           Uuid::random(),
                           "2024-05-01T12:00:00Z",
                           version,
                           "12.0",
                           std::string(64, 'E'),
                           true});
    // A file over the limit is set aside at the next start. Were the limit smaller than a full
    // queue of long entries, the worker would refuse a file it had written itself.
    EXPECT_LE(qint64(queueFile(entries).size()), Worker::queueFileLimit);
}

TEST_F(AnalyticsWorkerTest, ARewriteLeavesNoOtherFileBehind)
{
    auto worker = makeWorker();
    for (int i = 0; i < 3; ++i)
        worker->record(opened());
    // Hidden names are listed too, so a temporary file left over from a rewrite would show up.
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"AnalyticsQueue.json"_s});
}

TEST_F(AnalyticsWorkerTest, AnInvalidInstallIdIsReplacedAndAValidOneOutlivesAWipe)
{
    mDefaults.install = "not-a-uuid";
    auto worker = makeWorker();
    worker->record(opened());
    ASSERT_TRUE(mDefaults.install);
    const std::optional<Uuid> made = Uuid::parse(*mDefaults.install);
    ASSERT_TRUE(made);
    // The replacement is stored in the spelling of uuidString, and the entry recorded at that
    // moment already carries it.
    EXPECT_EQ(*mDefaults.install, made->uuidString());
    EXPECT_EQ(worker->queue().front().installID, *made);

    // A wipe empties the queue but leaves the install id in the defaults, so the next entry has
    // the same one.
    worker->wipe();
    worker->record(opened());
    EXPECT_EQ(worker->queue().front().installID, *made);
}

class AnalyticsLogModeTest : public AnalyticsWorkerTest {
protected:
    QString logPath() const { return mDir.filePath(u"a.log"_s); }
    QList<QByteArray> logLines() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each line ends in a line feed, so splitting leaves an empty piece at the end: two lines
        // give three pieces. Dropping the last one also ignores a line that was not finished.
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeLast();
        return lines;
    }
};

TEST_F(AnalyticsLogModeTest, WritesALinePerEventAtOnceAndSendsNothing)
{
    auto worker = makeWorker("token", logPath());
    // A log path is enough to make the worker active, even without a token.
    EXPECT_TRUE(makeWorker(std::nullopt, logPath())->isActive());

    worker->recordAndFlushIfLogging(opened());
    ASSERT_EQ(logLines().size(), 1);
    // Once its events are in the log, the pending file is removed rather than left empty.
    EXPECT_FALSE(QFile::exists(mDir.filePath(u"a.log.pending.json"_s)));
    worker->recordAndFlushIfLogging(AnalyticsEvent::spotCreated());

    const QList<QByteArray> lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(nlohmann::json::parse(lines[0].toStdString()).at("event"), "app_opened");
    EXPECT_EQ(nlohmann::json::parse(lines[1].toStdString()).at("event"), "spot_created");
    EXPECT_EQ(QFileInfo(logPath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
    // The token given above makes no difference: with a log path nothing goes to the transport and
    // no retry is waiting.
    EXPECT_TRUE(mTransport->sends.empty());
    EXPECT_FALSE(runningTimer());
}

TEST_F(AnalyticsLogModeTest, KeepsThePendingFileWhileTheSheetIsUp)
{
    mDefaults.sheetPending = true;
    auto worker = makeWorker(std::nullopt, logPath());

    worker->recordAndFlushIfLogging(opened());

    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(QFile::exists(logPath() + u".pending.json"_s));
    // Writes the waiting event and then first_run, hence two lines, after which the pending file
    // has done its work.
    worker->finishFirstLaunch(AnalyticsEvent::HeardFrom::skipped);
    EXPECT_EQ(logLines().size(), 2);
    EXPECT_FALSE(QFile::exists(logPath() + u".pending.json"_s));
}

TEST_F(AnalyticsLogModeTest, DoesNotFollowASymbolicLink)
{
    const QString target = mDir.filePath(u"elsewhere.txt"_s);
    // The target does not exist, so opening the log through the link would create it. That it is
    // still absent afterwards shows that the link was not followed.
    ASSERT_TRUE(QFile::link(target, logPath()));
    auto worker = makeWorker(std::nullopt, logPath());

    worker->recordAndFlushIfLogging(opened());

    EXPECT_FALSE(QFile::exists(target));
}

} // namespace

namespace {

TEST_F(AnalyticsWorkerTest, NoFileHoldsTheTokenAndNoIdComesTwiceAfterAReload)
{
    auto worker = makeWorker("secret-token-7c1f");
    for (int i = 0; i < 3; ++i)
        worker->record(opened());
    worker->flush(10s);
    // The 503 keeps the three entries in the file, so the next worker starts with them and its own
    // event makes four.
    mTransport->answer(SendResult::answered(503));
    worker.reset();

    auto reloaded = makeWorker("secret-token-7c1f");
    reloaded->record(AnalyticsEvent::spotCreated());
    std::set<Uuid> ids;
    for (const Entry& entry : reloaded->queue())
        EXPECT_TRUE(ids.insert(entry.id).second);
    EXPECT_EQ(ids.size(), 4u);

    // Searches the raw bytes of each file, hidden ones included, since the token belongs in a
    // batch and not on disk.
    for (const QString& name : QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(mDir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("secret-token-7c1f")) << name.toStdString();
    }
}

} // namespace

namespace {

TEST_F(AnalyticsWorkerTest, AWriterKilledMidWriteLeavesTheLastFileWhole)
{
    // Leaves a whole file with one entry before the first child starts, so there is something to
    // read even if a child is killed before its first write.
    makeWorker()->record(opened());
    // Three waits in milliseconds make the kill fall at different moments of the writer's work.
    for (const int wait : {20, 60, 150}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Records until it is killed, somewhere inside a rewrite of the file.
            auto writer = makeWorker();
            // The loop never ends, so the child cannot return into the test program and run the
            // remaining tests a second time.
            for (;;)
                writer->record(AnalyticsEvent::spotCreated());
        }
        ::usleep(useconds_t(wait) * 1000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // The child has been waited for, so nothing writes any more. Wherever the kill struck, the
        // path has to hold a complete queue, either the one before the rewrite or the one after
        // it.
        QFile file(queueFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << wait;
        const QByteArray bytes = file.readAll();
        const std::optional<std::vector<Entry>> entries =
            readQueueFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        ASSERT_TRUE(entries) << wait;
        EXPECT_FALSE(entries->empty());
    }
}

} // namespace
