/*
 * Fetches release feeds from servers on this machine and from local files, and checks which
 * answers count as a release. A ReleaseFeed is made from an address and a time limit, fetch()
 * reports through a callback, and the fixture's fetched() waits for that and reduces it to a
 * release or nothing. The servers record the requests they see, so tests can also check what was
 * sent or that nothing was. The TLS tests make a certificate and change the process-wide TLS
 * defaults while they run; the last tests only work out addresses and fetch nothing.
 */
#include "Corvane/updates/ReleaseFeed.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LoopbackHttpServer.h"
#include "tests/Corvane/support/ReleaseFetch.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QByteArray feedBody = R"({"version":"1.4","notes":["Faster equity"]})";
// What feedBody must be read as; change the two together.
const ReleaseInfo feedRelease{u"1.4"_s, {u"Faster equity"_s}};

class ReleaseFeedTest : public GuiTest {
protected:
    // One fetch, waited for at most a generous bound; a fetch that never answers fails the test.
    std::optional<ReleaseInfo> fetched(const ReleaseFeed& feed)
    {
        // The result is an optional inside an optional: empty outside means no answer came, empty
        // inside means the answer was no release. value_or folds both into nullopt, so the check
        // before it is what makes a missing answer fail a test that expects no release.
        const auto answer = answeredFetch(feed, 20s);
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(std::nullopt);
    }

    // The feed's ten seconds lie inside the twenty that fetched() waits, so a feed that times out
    // still shows up as an answer.
    static ReleaseFeed feedOn(const LoopbackHttpServer& server, const QString& path = u"release.json"_s)
    {
        return ReleaseFeed(Endpoint::loopback(server.port()).at(path), 10s);
    }

    // The file is closed when the function returns, so the bytes are written out before the path
    // is used.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = mDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir mDir;
};

TEST_F(ReleaseFeedTest, GetsTheFeedAsJsonInEnglishAndReadsA2xxAnswer)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) { return HttpAnswer::status(200, feedBody); });

    EXPECT_EQ(fetched(feedOn(server)), feedRelease);

    ASSERT_EQ(server.requests().size(), 1u);
    const SeenHttpRequest& request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/release.json");
    EXPECT_EQ(request.header("User-Agent"), "Corvane");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("Accept-Language"), "en");
    EXPECT_FALSE(request.has("Cookie"));
}

TEST_F(ReleaseFeedTest, AnAnswerOutside2xxIsNoReleaseEvenWithAValidBody)
{
    // Each answer carries a valid feed, so the status alone must rule it out. The 302 names no
    // Location and so leads nowhere.
    for (const int status : {404, 500, 304, 302}) {
        LoopbackHttpServer server([status](const SeenHttpRequest&) { return HttpAnswer::status(status, feedBody); });
        EXPECT_EQ(fetched(feedOn(server)), std::nullopt) << status;
    }
    // 203 shows that success is the whole 2xx range and not just 200.
    LoopbackHttpServer created([](const SeenHttpRequest&) { return HttpAnswer::status(203, feedBody); });
    EXPECT_EQ(fetched(feedOn(created)), feedRelease);
}

TEST_F(ReleaseFeedTest, FollowsThreeRedirectsButNotAFourthAndKeepsNoCookieOnTheWay)
{
    // "/hop/N" sends on to "/hop/N-1", and "/hop/0" is the feed.
    LoopbackHttpServer server([](const SeenHttpRequest& request) {
        // The number after "/hop/" is how many redirects are left: "/hop/3" sends on to "/hop/2",
        // and the feed comes after three.
        const int left = request.path.mid(int(qstrlen("/hop/"))).toInt();
        if (left == 0)
            return HttpAnswer::status(200, feedBody);
        return HttpAnswer::status(302, {},
                                  {"Location: /hop/" + QByteArray::number(left - 1), "Set-Cookie: hop=1; Path=/"});
    });

    EXPECT_EQ(fetched(feedOn(server, u"hop/3"_s)), feedRelease);
    // Three redirects and the feed itself make four requests. Each redirect sets a cookie for the
    // whole site, so a client that kept cookies would show one from the second request on.
    ASSERT_EQ(server.requests().size(), 4u);
    for (const SeenHttpRequest& request : server.requests())
        EXPECT_FALSE(request.has("Cookie")) << request.path.toStdString();

    EXPECT_EQ(fetched(feedOn(server, u"hop/4"_s)), std::nullopt);
}

TEST_F(ReleaseFeedTest, ReadsAtMost64KiB)
{
    // Pads the feed to exactly the given size: the 2 taken off is the closing quote and brace, so
    // 60 * 1024 gives a body of 61440 bytes. The result is valid JSON at either size, which leaves
    // the size as the only reason to refuse it.
    const auto feedOfSize = [](qsizetype size) {
        QByteArray body = R"({"version":"1.4","notes":["Faster equity"],"pad":")";
        body += QByteArray(size - body.size() - 2, 'x') + "\"}";
        return body;
    };
    LoopbackHttpServer server([&feedOfSize](const SeenHttpRequest& request) {
        // 60 and 70 KiB lie on either side of the 64 KiB limit.
        return HttpAnswer::status(200, feedOfSize(request.path == "/small" ? 60 * 1024 : 70 * 1024));
    });

    EXPECT_EQ(fetched(feedOn(server, u"small"_s)), feedRelease);
    EXPECT_EQ(fetched(feedOn(server, u"large"_s)), std::nullopt);
    // The limit holds for local files as well as for answers over HTTP.
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(writeFile(u"large.json"_s, feedOfSize(70 * 1024))), 10s)),
              std::nullopt);
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(writeFile(u"small.json"_s, feedOfSize(60 * 1024))), 10s)),
              feedRelease);
}

TEST_F(ReleaseFeedTest, EveryFetchAsksTheServerAgain)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        // These headers invite caching for an hour. A client with a cache would skip the second
        // request or send it with If-None-Match, and the checks below rule out both.
        return HttpAnswer::status(200, feedBody, {"Cache-Control: public, max-age=3600", "ETag: \"v1\""});
    });

    EXPECT_EQ(fetched(feedOn(server)), feedRelease);
    EXPECT_EQ(fetched(feedOn(server)), feedRelease);

    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(server.requests()[1].has("If-None-Match"));
}

TEST_F(ReleaseFeedTest, AStalledServerIsNoReleaseAtTheTimeout)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        return HttpAnswer{HttpAnswer::status(200, feedBody).bytes, 0ms, 200ms};
    });

    // The limit is 500 ms in place of feedOn's ten seconds. Since fetched() insists on an answer,
    // the timeout has to be reported as no release and not passed over in silence.
    EXPECT_EQ(fetched(ReleaseFeed(Endpoint::loopback(server.port()).at(u"release.json"_s), 500ms)), std::nullopt);
}

TEST_F(ReleaseFeedTest, AFileFeedIsReadWithoutAStatusAndOnlyWhenItIsARegularFile)
{
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(writeFile(u"f.json"_s, feedBody)), 10s)), feedRelease);
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(mDir.filePath(u"missing.json"_s)), 10s)), std::nullopt);
    // A directory exists and has a path like a file's, so a check for existence alone would not
    // turn it away.
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(mDir.path()), 10s)), std::nullopt);
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(writeFile(u"bad.json"_s, "not json")), 10s)), std::nullopt);

    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so it
    // has to be recognised before a plain open.
    const QString fifo = mDir.filePath(u"fifo.json"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(fifo), 10s)), std::nullopt);
}

TEST_F(ReleaseFeedTest, WithoutAnAddressOrASessionNothingIsRequested)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) { return HttpAnswer::status(200, feedBody); });

    // Either missing part is enough to give no release. Without a time limit even a valid local
    // file is not read, though the fetch still answers.
    EXPECT_EQ(fetched(ReleaseFeed(std::nullopt, 10s)), std::nullopt);
    EXPECT_EQ(fetched(ReleaseFeed(Endpoint::loopback(server.port()).at(u"release.json"_s), std::nullopt)),
              std::nullopt);
    EXPECT_EQ(fetched(ReleaseFeed(QUrl::fromLocalFile(writeFile(u"f.json"_s, feedBody)), std::nullopt)), std::nullopt);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ReleaseFeedTest, NoAnswerReachesAContextThatIsGone)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        return HttpAnswer{HttpAnswer::status(200, feedBody).bytes, 200ms, 0ms};
    });
    // Declared outside the block because the callback refers to it and must not find it gone if it
    // is called after all.
    bool answered = false;
    {
        QObject context;
        // The feed is a temporary that ends with this statement, and the context goes at the end
        // of the block, both before the server has answered.
        feedOn(server).fetch(context, [&answered](const std::optional<ReleaseInfo>&) { answered = true; });
    }
    // Proves that the request went out, so the silence afterwards can't come from a fetch that
    // never started.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.requests().empty(); }, 20000));
    QTest::qWait(500); // past the server's answer

    EXPECT_FALSE(answered);
}

// A feed served over TLS on 127.0.0.1 with a certificate made for the test and trusted by this
// process only while the test runs.
class ReleaseFeedTlsTest : public ReleaseFeedTest {
protected:
    // Makes the certificate and key, loads both, and only then adds the certificate to the default
    // TLS configuration. A skip or a failed check returns before that last step, so the defaults
    // are still untouched and mTrusting is still false.
    void SetUp() override
    {
        ReleaseFeedTest::SetUp();
        const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
        if (openssl.isEmpty() || !QSslSocket::supportsSsl())
            GTEST_SKIP() << "needs the openssl program and a TLS backend";
        QProcess make;
        make.start(openssl, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"2"_s,
                             u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s, u"subjectAltName=IP:127.0.0.1"_s,
                             u"-keyout"_s, mDir.filePath(u"key.pem"_s), u"-out"_s, mDir.filePath(u"cert.pem"_s)});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        QFile certificateFile(mDir.filePath(u"cert.pem"_s));
        QFile keyFile(mDir.filePath(u"key.pem"_s));
        ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
        mCertificate = QSslCertificate(certificateFile.readAll());
        mKey = QSslKey(keyFile.readAll(), QSsl::Rsa);
        ASSERT_FALSE(mCertificate.isNull());
        ASSERT_FALSE(mKey.isNull());
        // Kept before the change so that TearDown can put it back. The default configuration
        // belongs to the whole process and would otherwise carry over into later tests.
        mTrusted = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = mTrusted;
        trusting.addCaCertificate(mCertificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
        mTrusting = true;
    }
    void TearDown() override
    {
        // TearDown runs after a skipped or failed SetUp too. mTrusted may then still be an empty
        // configuration, and setting that would replace the real defaults.
        if (mTrusting)
            QSslConfiguration::setDefaultConfiguration(mTrusted);
        ReleaseFeedTest::TearDown();
    }

    // Not yet listening; ownership passes to the LoopbackHttpServer that is built around it.
    std::unique_ptr<QTcpServer> tlsServer() const
    {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(mCertificate);
        configuration.setPrivateKey(mKey);
        server->setSslConfiguration(configuration);
        return server;
    }

    static ReleaseFeed secureFeedOn(const LoopbackHttpServer& server, const QString& path)
    {
        // Endpoint::loopback gives http, so the https root is made from a setting, the way a
        // site's is.
        const std::optional<Endpoint> root = Endpoint::fromSetting(u"https://127.0.0.1:%1/"_s.arg(server.port()));
        EXPECT_TRUE(root);
        return ReleaseFeed(root->at(path), 10s);
    }

    QSslCertificate mCertificate;
    QSslKey mKey;
    QSslConfiguration mTrusted;
    bool mTrusting = false;
};

TEST_F(ReleaseFeedTlsTest, FollowsARedirectThatStaysOnHttpsButNotOneToHttp)
{
    LoopbackHttpServer plain([](const SeenHttpRequest&) { return HttpAnswer::status(200, feedBody); });
    // The handler needs the port of the server it belongs to, which is known only once that server
    // exists. It is captured by reference and filled in before the first fetch.
    std::uint16_t securePort = 0;
    LoopbackHttpServer secure(
        [&plain, &securePort](const SeenHttpRequest& request) {
            if (request.path == "/feed")
                return HttpAnswer::status(200, feedBody);
            // Paths other than "/feed" and "/to-https" are sent to the plain server, which has a
            // valid feed to offer.
            const QByteArray target = request.path == "/to-https"
                                          ? "https://127.0.0.1:" + QByteArray::number(securePort) + "/feed"
                                          : "http://127.0.0.1:" + QByteArray::number(plain.port()) + "/feed";
            return HttpAnswer::status(302, {}, {"Location: " + target});
        },
        tlsServer());
    securePort = secure.port();

    EXPECT_EQ(fetched(secureFeedOn(secure, u"to-https"_s)), feedRelease);
    EXPECT_EQ(fetched(secureFeedOn(secure, u"to-http"_s)), std::nullopt);
    // Following the redirect would have found a release there, so no request at all shows that it
    // was refused before connecting and not just ignored afterwards.
    EXPECT_TRUE(plain.requests().empty());
}

TEST(ReleaseFeedAddress, TheVariableNamesALocalFileOrIsIgnored)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(u"f.json"_s);
    const std::optional<Endpoint> site = Endpoint::fromSetting(u"https://x.example/"_s);
    const QUrl siteFeed(u"https://x.example/release.json"_s);
    // No value leaves the variable unset, while an empty string sets it to empty; both cases are
    // checked below. The environment is built by hand, so the process's own is not touched.
    const auto chosen = [](const std::optional<QString>& value, const std::optional<Endpoint>& root) {
        QProcessEnvironment environment;
        if (value)
            environment.insert(u"CORVANE_RELEASE_URL"_s, *value);
        return ReleaseFeed::url(environment, root);
    };

    // No file is ever written at this path, so the address is chosen by its form and not by
    // whether the file exists.
    EXPECT_EQ(chosen(path, site), QUrl::fromLocalFile(path));
    EXPECT_EQ(chosen(u"file://"_s + path, site), QUrl::fromLocalFile(path));
    EXPECT_EQ(chosen(path, std::nullopt), QUrl::fromLocalFile(path));
    // Remote addresses, relative paths and an empty value all fall back to the site's feed; the
    // variable can't send the fetch to another server.
    for (const QString& ignored : {u"https://elsewhere.example/f.json"_s, u"http://elsewhere.example/f.json"_s,
                                   u"rel/f.json"_s, u""_s, u"file:rel/f.json"_s, u"file://elsewhere.example/f.json"_s})
        EXPECT_EQ(chosen(ignored, site), siteFeed) << ignored.toStdString();
    EXPECT_EQ(chosen(std::nullopt, site), siteFeed);
    EXPECT_EQ(chosen(std::nullopt, std::nullopt), std::nullopt);
    // An ignored value with no site to fall back on gives no address at all.
    EXPECT_EQ(chosen(u"https://elsewhere.example/f.json"_s, std::nullopt), std::nullopt);
}

TEST(ReleaseFeedAddress, TheFeedAndTheDownloadPageAreTheSitesOwn)
{
    const std::optional<Endpoint> site = Endpoint::fromSetting(u"https://x.example/"_s);

    EXPECT_EQ(ReleaseFeed::defaultURL(site), QUrl(u"https://x.example/release.json"_s));
    EXPECT_EQ(ReleaseFeed::downloadURL(site), QUrl(u"https://x.example/download?from=app"_s));
    EXPECT_EQ(ReleaseFeed::defaultURL(std::nullopt), std::nullopt);
    EXPECT_EQ(ReleaseFeed::downloadURL(std::nullopt), std::nullopt);
}

} // namespace
