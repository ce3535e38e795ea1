#pragma once

#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/updates/Endpoint.h"

#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QObject;
class QProcessEnvironment;

namespace corvane {

// Where the maker's release feed is read from, and one read of it. The feed's text is data:
// nothing in it becomes an address, a path or a command.
class ReleaseFeed {
public:
    using Done = std::function<void(const std::optional<ReleaseInfo>&)>;

    // The most bytes a feed may have, over the network or in a file.
    static constexpr qint64 bodyLimit = 64 * 1024;
    static constexpr int redirectLimit = 3;

    // url: none, nothing is ever requested. sessionTimeout: none, every fetch fails.
    ReleaseFeed(std::optional<QUrl> url, std::optional<std::chrono::milliseconds> sessionTimeout);

    // The program's feed: the address chosen from the process environment and the build's
    // site, with a 10-second session.
    static ReleaseFeed live();

    // CORVANE_RELEASE_URL as an absolute path or a file:// address of one gives that file;
    // anything else, or nothing, gives the site's feed; none without a site.
    static std::optional<QUrl> url(const QProcessEnvironment& environment, const std::optional<Endpoint>& site);
    // The site's "release.json" and its download page, "download?from=app".
    static std::optional<QUrl> defaultURL(const std::optional<Endpoint>& site);
    static std::optional<QUrl> downloadURL(const std::optional<Endpoint>& site);

    const std::optional<QUrl>& url() const { return mURL; }

    // The GET of the feed: "Corvane" as the agent, JSON, English; https redirects only, at most
    // three. Only for a feed with an address.
    QNetworkRequest makeRequest() const;

    // Reads the feed; done runs once, from the calling thread's event loop, with the release it
    // names or none when it could not be read, answered outside 2xx, was too long or not valid;
    // never once context is gone.
    void fetch(QObject& context, Done done) const;

private:
    std::optional<QUrl> mURL;
    std::optional<std::chrono::milliseconds> mSessionTimeout;
};

} // namespace corvane
