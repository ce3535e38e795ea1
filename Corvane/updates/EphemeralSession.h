#pragma once

#include <QNetworkRequest>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QObject;

namespace corvane {

// A network session for one request that keeps nothing: a cookie jar that stores and gives
// nothing, no cache, no credentials beyond its own life, and the timeout as its limit of silence.
QNetworkAccessManager* makeEphemeralSession(std::chrono::milliseconds timeout, QObject* parent);

// A request to url for such a session: always from the network, never cached, no cookies
// loaded or saved, no credentials reused. Headers are the caller's.
QNetworkRequest ephemeralRequest(const QUrl& url, std::chrono::milliseconds timeout);

} // namespace corvane
