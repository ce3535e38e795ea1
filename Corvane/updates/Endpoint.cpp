/*
 * Builds service roots from settings or a local port, and joins request paths to them.
 */
#include "Corvane/updates/Endpoint.h"

#include "Corvane/app/SiteAddress.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace corvane {

std::optional<Endpoint> Endpoint::fromSetting(const QString& setting)
{
    const QUrl url(setting, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s || url.host().isEmpty() || !url.userInfo().isEmpty())
        return std::nullopt;
    // at copies the root whole, so a query left here would turn up in each address made without
    // one of its own.
    return Endpoint(url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
}

Endpoint Endpoint::loopback(std::uint16_t port)
{
    QUrl url;
    url.setScheme(u"http"_s);
    url.setHost(QHostAddress(QHostAddress::LocalHost).toString());
    url.setPort(port);
    url.setPath(u"/"_s);
    return Endpoint(url);
}

std::optional<Endpoint> Endpoint::site()
{
    // Parsed on the first call and then kept, an absent result included.
    static const std::optional<Endpoint> endpoint = fromSetting(siteRootSetting());
    return endpoint;
}

std::optional<Endpoint> Endpoint::analyticsService()
{
    static const std::optional<Endpoint> endpoint = fromSetting(QString::fromUtf8(CORVANE_ANALYTICS_URL));
    return endpoint;
}

QUrl Endpoint::at(const QString& path, const QString& query) const
{
    QString base = mRoot.path();
    // Trailing slashes are dropped so that the join adds exactly one: root paths "/api" and
    // "/api/" both turn "batch/" into "/api/batch/".
    while (base.endsWith(u'/'))
        base.chop(1);
    QUrl url = mRoot;
    url.setPath(base + u'/' + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

} // namespace corvane
