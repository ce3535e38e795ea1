/*
 * Picks the address of the release feed and reads it once into a ReleaseInfo. An absolute path or
 * file address in the environment wins over the site's address. fetch then takes one of three
 * paths: no address or timeout, a local file, or a NetworkTransfer. All three end in the same
 * guarded callback, and anything but a valid release arrives there as none.
 */
#include "Corvane/updates/ReleaseFeed.h"

#include "Corvane/platform/LocalFile.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/updates/EphemeralSession.h"
#include "Corvane/updates/NetworkTransfer.h"

#include <QDir>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace corvane {

namespace {

// A file feed: a regular file of at most the limit, so a FIFO or a device never blocks the read.
std::optional<ReleaseInfo> readFileFeed(const QString& path)
{
    const LocalFile::Read read = LocalFile::readRegular(path, ReleaseFeed::bodyLimit, LocalFile::Links::follow);
    return read.bytes ? ReleaseInfo::parse(*read.bytes) : std::nullopt;
}

// An empty host and "localhost" both mean this machine; a file address with another host is turned
// down, as is one whose path is relative.
bool isLocalFileURL(const QUrl& url)
{
    return url.isValid() && url.isLocalFile() && (url.host().isEmpty() || url.host() == u"localhost"_s) &&
           QDir::isAbsolutePath(url.toLocalFile());
}

} // namespace

ReleaseFeed::ReleaseFeed(std::optional<QUrl> url, std::optional<std::chrono::milliseconds> sessionTimeout)
    : mURL(std::move(url)), mSessionTimeout(sessionTimeout)
{
}

ReleaseFeed ReleaseFeed::live()
{
    return ReleaseFeed(url(processEnvironment(), Endpoint::site()), 10s);
}

std::optional<QUrl> ReleaseFeed::url(const QProcessEnvironment& environment, const std::optional<Endpoint>& site)
{
    const QString value = environment.value(u"CORVANE_RELEASE_URL"_s);
    // Taken as a plain path before any URL parsing, so a "#" or "%" in a file name stays part of
    // the name.
    if (value.startsWith(u'/'))
        return QUrl::fromLocalFile(value);
    if (!value.isEmpty()) {
        const QUrl given(value, QUrl::StrictMode);
        if (isLocalFileURL(given))
            return given;
    }
    return defaultURL(site);
}

std::optional<QUrl> ReleaseFeed::defaultURL(const std::optional<Endpoint>& site)
{
    return site ? std::optional(site->at(u"release.json"_s)) : std::nullopt;
}

std::optional<QUrl> ReleaseFeed::downloadURL(const std::optional<Endpoint>& site)
{
    return site ? std::optional(site->at(u"download"_s, u"from=app"_s)) : std::nullopt;
}

QNetworkRequest ReleaseFeed::makeRequest() const
{
    QNetworkRequest request = ephemeralRequest(mURL.value_or(QUrl()), mSessionTimeout.value_or(10s));
    request.setRawHeader("User-Agent", "Corvane");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Accept-Language", "en");
    // A redirect from https down to http fails the transfer, and so does a fourth redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(redirectLimit);
    return request;
}

void ReleaseFeed::fetch(QObject& context, Done done) const
{
    // The transfer is not tied to context, so it may finish after context is gone; the guard then
    // drops the answer.
    auto answer = [guard = QPointer<QObject>(&context), done = std::move(done)](std::optional<ReleaseInfo> release) {
        if (guard)
            done(release);
    };
    if (!mURL || !mSessionTimeout) {
        QTimer::singleShot(0, &context, [answer] { answer(std::nullopt); });
        return;
    }
    if (mURL->isLocalFile()) {
        // The file is read here, before fetch returns; only the answer waits for the event loop,
        // so done never runs inside the call.
        QTimer::singleShot(0, &context, [answer, release = readFileFeed(mURL->toLocalFile())] { answer(release); });
        return;
    }
    NetworkTransfer::start({makeRequest(), NetworkTransfer::Method::get, {}, *mSessionTimeout, bodyLimit},
                           [answer](const TransferResult& result) {
                               // A timeout, a body over the limit or a broken connection leaves
                               // status empty, so this one test covers them along with answers
                               // such as 404.
                               if (!result.status || *result.status < 200 || *result.status > 299)
                                   answer(std::nullopt);
                               else
                                   answer(ReleaseInfo::parse(result.body));
                           });
}

} // namespace corvane
