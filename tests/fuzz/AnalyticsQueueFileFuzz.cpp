// The analytics queue file as the client finds it on disk: the first byte says what stands at
// the queue's path (a file, a link to another file, a pipe, a folder, a file past the limit),
// the rest is that file's bytes. The queue loads at most its 500 newest entries; anything at
// the path that is not a readable queue file within the limit is set aside, never followed;
// the next event goes to a fresh owner-only file; and nothing but the queue's own names is
// touched: the link's target keeps every byte, and no other file comes or stays.
#include "Corvane/updates/AnalyticsWorker.h"
#include "tests/Corvane/support/AnalyticsTestDefaults.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/QuietLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdlib>
#include <unistd.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

enum class Kind : std::uint8_t { file, link, pipe, folder, huge, count };

const QByteArray victimBytes = "another program's file";

// Takes every batch and never answers, so the queue stays as recorded.
struct SilentTransport final : AnalyticsTransport {
    Cancel send(const QByteArray&, std::chrono::milliseconds, Done) override
    {
        return [] {};
    }
};

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in the folder, hidden ones included, but the victim and the queue's own.
QStringList strangers(const QDir& folder)
{
    QStringList names;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name != u"victim.txt" && name != u"AnalyticsQueue.json" &&
            !name.startsWith(u"AnalyticsQueue.json.unreadable-"))
            names.push_back(name);
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLog();
    static const fuzz::ScratchFolder scratch;
    fuzz::FuzzInput input(data, size);
    const auto kind = Kind(input.byte() % std::uint8_t(Kind::count));
    const QByteArray bytes(input.rest().data(), qsizetype(input.rest().size()));

    const QString folderPath = QString::fromStdString((scratch.path() / "queue").string());
    QDir(folderPath).removeRecursively();
    QDir().mkpath(folderPath);
    const QDir folder(folderPath);
    const QString queuePath = folder.filePath(u"AnalyticsQueue.json"_s);
    const QString victimPath = folder.filePath(u"victim.txt"_s);
    write(victimPath, victimBytes);
    switch (kind) {
    case Kind::file: write(queuePath, bytes); break;
    case Kind::link:
        write(victimPath, bytes);
        if (!QFile::link(victimPath, queuePath))
            std::abort();
        break;
    case Kind::pipe:
        if (::mkfifo(QFile::encodeName(queuePath).constData(), 0600) != 0)
            std::abort();
        break;
    case Kind::folder:
        if (!folder.mkdir(u"AnalyticsQueue.json"_s))
            std::abort();
        break;
    case Kind::huge: {
        write(queuePath, bytes);
        if (::truncate(QFile::encodeName(queuePath).constData(),
                       Analytics::Worker::queueFileLimit + 1 + bytes.size()) != 0)
            std::abort();
        break;
    }
    case Kind::count: std::abort();
    }
    const QByteArray victimBefore = contents(victimPath);

    test::AnalyticsTestDefaults defaults;
    defaults.share = true;
    Analytics::Worker::Settings settings;
    settings.queuePath = queuePath;
    settings.token = "token";
    settings.transport = std::make_shared<SilentTransport>();
    settings.appVersion = "1.3";
    settings.osVersion = "12.0";
    settings.edition = "E";
    settings.now = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1714564800)); };
    settings.startTimer = [](std::chrono::milliseconds, std::function<void()>) { return std::function<void()>([] {}); };
    Analytics::Worker worker(settings, defaults);

    const std::vector<Analytics::Entry> loaded = worker.queue();
    fuzz::check(loaded.size() <= Analytics::Worker::queueLimit, "a queue holds at most 500 entries");
    if (kind == Kind::file && bytes.size() <= Analytics::Worker::queueFileLimit) {
        std::vector<Analytics::Entry> expected =
            Analytics::readQueueFile(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                .value_or(std::vector<Analytics::Entry>{});
        if (expected.size() > Analytics::Worker::queueLimit)
            expected.erase(expected.begin(), expected.end() - std::ptrdiff_t(Analytics::Worker::queueLimit));
        fuzz::check(loaded == expected, "a queue file within the limit loads as its newest 500 entries");
        fuzz::check(contents(queuePath) == bytes, "loading leaves the queue file as it was");
    } else {
        fuzz::check(loaded.empty(), "what is no queue file within the limit loads as an empty queue");
        fuzz::check(!QFileInfo(queuePath).exists() && !QFileInfo(queuePath).isSymLink(),
                    "what is no queue file within the limit is set aside");
        fuzz::check(folder.entryList({u"AnalyticsQueue.json.unreadable-*"_s}, QDir::AllEntries | QDir::System).size() ==
                        1,
                    "it is set aside under one name beside the queue");
    }

    worker.record(AnalyticsEvent::spotCreated());

    const QFileInfo queue(queuePath);
    fuzz::check(queue.isFile() && !queue.isSymLink(), "the next event goes to a regular file of its own");
    fuzz::check((queue.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)) == 0,
                "the queue file is the owner's alone");
    const QByteArray saved = contents(queuePath);
    fuzz::check(Analytics::readQueueFile(std::string_view(saved.constData(), std::size_t(saved.size()))) ==
                    worker.queue(),
                "the file holds the queue");
    fuzz::check(contents(victimPath) == victimBefore, "the link's target keeps every byte");
    fuzz::check(strangers(folder).isEmpty(), "no other file comes or stays");
    return 0;
}
