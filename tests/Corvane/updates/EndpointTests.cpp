/*
 * Checks how a site setting becomes the root that other addresses are built on. Text goes through
 * Endpoint::fromSetting, which gives nothing unless it is an https address with a host and no user
 * part, and at() then builds addresses under that root. A loopback root comes from a port alone
 * and is plain http.
 */
#include "Corvane/updates/Endpoint.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

TEST(Endpoint, OnlyAnHttpsAddressWithAHostAndNoUserMakesOne)
{
    for (const QString& setting : {u""_s, u"http://x.example/"_s, u"ftp://x.example/"_s, u"https://u@x.example/"_s,
                                   u"https://u:p@x.example/"_s, u"https://:p@x.example/"_s, u"https:///"_s, u"https:"_s,
                                   u"x.example"_s, u"//x.example/"_s, u"file:///tmp/"_s, u"https://x example/"_s})
        EXPECT_FALSE(Endpoint::fromSetting(setting)) << setting.toStdString();

    const std::optional<Endpoint> site = Endpoint::fromSetting(u"https://x.example/"_s);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->root(), QUrl(u"https://x.example/"_s));
}

TEST(Endpoint, AddressesUnderTheRootTakeOneSlash)
{
    struct Case {
        QString setting;
        QString feed;
        QString batch;
    };
    // The second setting lacks the closing slash and the last carries a query and a fragment. Both
    // parts have to go before the path is joined, so "/app?q=1#top" gives "/app/release.json".
    const Case cases[] = {
        {u"https://x.example/"_s, u"https://x.example/release.json"_s, u"https://x.example/batch/"_s},
        {u"https://x.example"_s, u"https://x.example/release.json"_s, u"https://x.example/batch/"_s},
        {u"https://x.example:8443/app/"_s, u"https://x.example:8443/app/release.json"_s,
         u"https://x.example:8443/app/batch/"_s},
        {u"https://x.example/app?q=1#top"_s, u"https://x.example/app/release.json"_s,
         u"https://x.example/app/batch/"_s},
    };
    for (const Case& c : cases) {
        const std::optional<Endpoint> root = Endpoint::fromSetting(c.setting);
        ASSERT_TRUE(root) << c.setting.toStdString();
        EXPECT_EQ(root->at(u"release.json"_s).toString(), c.feed);
        EXPECT_EQ(root->at(u"batch/"_s).toString(), c.batch);
    }
    EXPECT_EQ(Endpoint::fromSetting(u"https://x.example/"_s)->at(u"download"_s, u"from=app"_s).toString(),
              u"https://x.example/download?from=app"_s);
}

TEST(Endpoint, LoopbackIsAlwaysThisMachinesAddress)
{
    // 1 and 65535 are the ends of the usable port range.
    for (const std::uint16_t port : {std::uint16_t(1), std::uint16_t(8080), std::uint16_t(65535)}) {
        const Endpoint loopback = Endpoint::loopback(port);
        EXPECT_EQ(loopback.root().scheme(), u"http"_s);
        EXPECT_EQ(loopback.root().host(), u"127.0.0.1"_s);
        EXPECT_EQ(loopback.root().port(), port);
        EXPECT_EQ(loopback.at(u"batch/"_s).host(), u"127.0.0.1"_s);
    }
}

} // namespace
