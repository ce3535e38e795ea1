// The release feed as the update checker reads it: from a file a developer names, or over the
// network from a server that answers anything. The first byte picks the way in: a file holding
// the rest, a file grown past the limit, a server whose 200 answer carries the rest as its body,
// or a server that writes the rest back as its whole answer, status line and headers included.
// A file or a 200 body within the limit gives exactly the release its bytes name, anything past
// the limit none; any answer gives at most a showable release, after at most the redirects
// allowed, all to the same server; and nothing but the feed's own file is touched.
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/updates/ReleaseFeed.h"
#include "tests/Corvane/support/LoopbackHttpServer.h"
#include "tests/Corvane/support/ReleaseFetch.h"
#include "tests/fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Way : std::uint8_t { file, hugeFile, body, answer, count };

// One fetch; a fetch that never answers is a finding.
std::optional<ReleaseInfo> fetched(const ReleaseFeed& feed)
{
    const auto answer = answeredFetch(feed, 20s);
    fuzz::check(answer.has_value(), "a fetch answers within its timeout");
    return answer.value_or(std::nullopt);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void checkRelease(const std::optional<ReleaseInfo>& release)
{
    if (!release)
        return;
    fuzz::check(ReleaseInfo::isShowableVersion(release->version), "a release's version is showable");
    fuzz::check(release->notes.size() <= 3, "a release keeps at most three notes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "ReleaseFeedReadFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const fuzz::ScratchFolder scratch;

    fuzz::FuzzInput input(data, size);
    const auto way = Way(input.byte() % std::uint8_t(Way::count));
    const QByteArray bytes(input.rest().data(), qsizetype(input.rest().size()));
    const QDir folder(QString::fromStdString(scratch.path().string()));
    const QString feedPath = folder.filePath(u"release.json"_s);
    QFile::remove(feedPath);

    std::optional<ReleaseInfo> release;
    std::size_t requests = 0;
    switch (way) {
    case Way::file:
    case Way::hugeFile: {
        QFile file(feedPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            (way == Way::hugeFile && !file.resize(ReleaseFeed::bodyLimit + 1 + bytes.size())))
            std::abort();
        file.close();
        const QByteArray before = contents(feedPath);
        release = fetched(ReleaseFeed(QUrl::fromLocalFile(feedPath), 10s));
        const bool within = way == Way::file && bytes.size() <= ReleaseFeed::bodyLimit;
        fuzz::check(release == (within ? ReleaseInfo::parse(bytes) : std::nullopt),
                    "a feed file gives the release its bytes name, or none past the limit");
        fuzz::check(contents(feedPath) == before, "reading the feed file leaves it as it was");
        QFile::remove(feedPath);
        break;
    }
    case Way::body:
    case Way::answer: {
        LoopbackHttpServer server([way, &bytes](const SeenHttpRequest&) {
            return way == Way::body ? HttpAnswer::status(200, bytes) : HttpAnswer{bytes, {}, {}};
        });
        fuzz::check(server.isListening(), "the test's server listens");
        // A short session: an answer that names another host gives up soon.
        release = fetched(ReleaseFeed(Endpoint::loopback(server.port()).at(u"release.json"_s), 2s));
        requests = server.requests().size();
        if (way == Way::body)
            fuzz::check(release == (bytes.size() <= ReleaseFeed::bodyLimit ? ReleaseInfo::parse(bytes) : std::nullopt),
                        "a 200 answer gives the release its body names, or none past the limit");
        fuzz::check(requests <= std::size_t(1 + ReleaseFeed::redirectLimit), "at most three redirects are followed");
        break;
    }
    case Way::count: std::abort();
    }
    checkRelease(release);
    fuzz::check(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty(),
                "a read of the feed makes no file");
    return 0;
}
