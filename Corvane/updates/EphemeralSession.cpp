/*
 * Sets up a network manager and a request that leave no cookies, cache entries or reusable
 * credentials behind.
 */
#include "Corvane/updates/EphemeralSession.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace corvane {

namespace {

// Takes no cookie and offers none.
class KeepNothingCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    // An empty list means no cookie header is added from the jar; the false results below report
    // that nothing was stored.
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
    bool insertCookie(const QNetworkCookie&) override { return false; }
    bool updateCookie(const QNetworkCookie&) override { return false; }
};

} // namespace

QNetworkAccessManager* makeEphemeralSession(std::chrono::milliseconds timeout, QObject* parent)
{
    auto* manager = new QNetworkAccessManager(parent);
    manager->setCookieJar(new KeepNothingCookieJar(manager));
    manager->setCache(nullptr);
    // Qt takes whole milliseconds as an int, so 10 s becomes 10000; zero would switch the limit
    // off.
    manager->setTransferTimeout(int(timeout.count()));
    return manager;
}

QNetworkRequest ephemeralRequest(const QUrl& url, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(url);
    // The request states the rules itself, so they also hold on a manager that has an ordinary
    // cookie jar or a cache.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(timeout.count()));
    return request;
}

} // namespace corvane
