#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace corvane {

// The root of a web service the program talks to. One comes from a build setting, and only
// when the setting is an https address with a host and no user name or password; without one
// nothing is requested.
class Endpoint {
public:
    static std::optional<Endpoint> fromSetting(const QString& setting);
    // http://127.0.0.1 on the given port: a server of the running process's own, for tests.
    static Endpoint loopback(std::uint16_t port);

    // The build's settings: the maker's site and the analytics service.
    static std::optional<Endpoint> site();
    static std::optional<Endpoint> analyticsService();

    // The address of path (relative, no leading "/") under the root, with the query given.
    QUrl at(const QString& path, const QString& query = {}) const;
    const QUrl& root() const { return mRoot; }

private:
    explicit Endpoint(QUrl root) : mRoot(std::move(root)) {}

    QUrl mRoot;
};

} // namespace corvane
