/*
 * Sends batches through the HTTP transport to a server on the loopback interface, and checks both
 * what the server saw and what the sender was told. sendTo makes a transport for one send and
 * waits in the Qt event loop until the callback has filled the result. Each test gives its server
 * a handler that answers in the way under test: a status, a late or slow reply, or bytes that are
 * not HTTP.
 */
#include "Corvane/updates/AnalyticsHTTPTransport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LoopbackHttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace corvane {

// GoogleTest finds this by argument-dependent lookup, hence the corvane namespace. A failed
// comparison then prints the status or the error number.
void PrintTo(const SendResult& result, std::ostream* out)
{
    if (result.isAnswered())
        *out << "status " << result.status;
    else
        *out << "error " << int(result.error);
}

} // namespace corvane

namespace {

class AnalyticsHTTPTransportTest : public GuiTest {
protected:
    // One send to the server, waited for at most a generous bound.
    std::optional<SendResult> sendTo(const LoopbackHttpServer& server, const QByteArray& body,
                                     std::chrono::milliseconds timeout = 10s)
    {
        std::optional<SendResult> result;
        AnalyticsHTTPTransport transport(Endpoint::loopback(server.port()));
        transport.send(body, timeout, [&result](const SendResult& answer) { result = answer; });
        // Waiting runs the event loop that brings the answer. The bound of 20 s is twice the
        // default timeout, so a stuck transfer ends by its own timeout first.
        EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000));
        return result;
    }
};

TEST_F(AnalyticsHTTPTransportTest, PostsTheBatchAsJsonWithOnlyItsOwnHeaders)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) { return HttpAnswer::status(200, "ignored"); });
    ASSERT_TRUE(server.isListening());
    const QByteArray body = QByteArray("{\"api_key\":\"k\",\"batch\":[{\"event\":\"app_opened\",\"x\":\"\xC3\xA9\"}]}");

    EXPECT_EQ(sendTo(server, body), SendResult::answered(200));

    ASSERT_EQ(server.requests().size(), 1u);
    const SeenHttpRequest& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/batch/");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    // A library's default agent name, or a language taken from the machine's locale, would fail
    // these two checks.
    EXPECT_EQ(request.header("User-Agent"), "Corvane");
    EXPECT_EQ(request.header("Accept-Language"), "en");
    EXPECT_FALSE(request.has("Accept"));
    EXPECT_FALSE(request.has("Cookie"));
    EXPECT_EQ(request.body, body);
}

TEST_F(AnalyticsHTTPTransportTest, EveryStatusIsAnAnswerAndARedirectIsNotFollowed)
{
    for (const int status : {201, 302, 307, 400, 404, 429, 500, 503}) {
        // Every path but /batch/ answers 200, so a followed redirect would show twice: as 200
        // instead of 302 or 307, and as a second request. The Retry-After header must not bring a
        // second request either.
        LoopbackHttpServer server([status](const SeenHttpRequest& request) {
            if (request.path != "/batch/")
                return HttpAnswer::status(200);
            return HttpAnswer::status(status, {}, {"Location: /elsewhere/", "Retry-After: 1"});
        });
        EXPECT_EQ(sendTo(server, "{}"), SendResult::answered(status)) << status;
        EXPECT_EQ(server.requests().size(), 1u) << status;
    }
}

TEST_F(AnalyticsHTTPTransportTest, KeepsNoCookieAndNoCachedReplyBetweenSends)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        // Each header invites the client to keep something: a cookie and a reply valid for an
        // hour, plus two validators that a cache would send back as If-None-Match and
        // If-Modified-Since.
        return HttpAnswer::status(200, "{}",
                                  {"Set-Cookie: session=abc; Path=/; Max-Age=3600",
                                   "Cache-Control: public, max-age=3600", "ETag: \"v1\"",
                                   "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT"});
    });

    EXPECT_EQ(sendTo(server, "one"), SendResult::answered(200));
    EXPECT_EQ(sendTo(server, "two"), SendResult::answered(200));

    ASSERT_EQ(server.requests().size(), 2u);
    const SeenHttpRequest& second = server.requests()[1];
    EXPECT_FALSE(second.has("Cookie"));
    EXPECT_FALSE(second.has("If-None-Match"));
    EXPECT_FALSE(second.has("If-Modified-Since"));
    EXPECT_EQ(second.body, "two");
}

TEST_F(AnalyticsHTTPTransportTest, TheTimeoutEndsTheWholeTransferHoweverTheServerStalls)
{
    // The first answer comes after 1000 ms, twice the timeout. The second starts at once but
    // trickles with gaps of 200 ms, so a timeout of 500 ms that began anew with each piece would
    // not end it.
    const HttpAnswer late = {HttpAnswer::status(200).bytes, 1000ms, 0ms};
    const HttpAnswer trickle = {HttpAnswer::status(200, QByteArray(64, 'x')).bytes, 0ms, 200ms};
    for (const HttpAnswer& answer : {late, trickle}) {
        LoopbackHttpServer server([answer](const SeenHttpRequest&) { return answer; });
        EXPECT_EQ(sendTo(server, "{}", 500ms), SendResult::failed(TransferError::timedOut))
            << answer.delay.count() << " " << answer.dribble.count();
    }
}

TEST_F(AnalyticsHTTPTransportTest, AReplyThatIsNotHttpIsABadServerResponse)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        return HttpAnswer{"220 mail.example ESMTP ready\r\n\r\n", {}, {}};
    });

    // A reply that cannot be understood has its own error, apart from the plain failure that a
    // refused connection gives below.
    EXPECT_EQ(sendTo(server, "{}"), SendResult::failed(TransferError::badServerResponse));
}

TEST_F(AnalyticsHTTPTransportTest, NoServerListeningFails)
{
    std::uint16_t port = 0;
    {
        // Borrows a port from a server that is gone at the end of the block, so that nothing
        // listens there; a fixed number might belong to another program.
        LoopbackHttpServer closed([](const SeenHttpRequest&) { return HttpAnswer::status(200); });
        port = closed.port();
    }
    std::optional<SendResult> result;
    // The transport is a temporary that ends with this statement, so the answer has to arrive
    // without it.
    AnalyticsHTTPTransport(Endpoint::loopback(port)).send("{}", 10s, [&result](const SendResult& answer) {
        result = answer;
    });
    ASSERT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }, 20000));
    EXPECT_EQ(*result, SendResult::failed(TransferError::failed));
}

TEST_F(AnalyticsHTTPTransportTest, ACancelledSendNeverAnswers)
{
    LoopbackHttpServer server([](const SeenHttpRequest&) {
        return HttpAnswer{HttpAnswer::status(200).bytes, 300ms, 0ms};
    });
    bool answered = false;
    AnalyticsHTTPTransport transport(Endpoint::loopback(server.port()));
    const AnalyticsTransport::Cancel cancel =
        transport.send("{}", 10s, [&answered](const SendResult&) { answered = true; });
    // Cancelling waits until the server has seen the request, so that it hits a transfer under way
    // and not one that has yet to start.
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.requests().empty(); }, 20000));

    cancel();
    QTest::qWait(600); // past the server's late answer

    EXPECT_FALSE(answered);
}

TEST_F(AnalyticsHTTPTransportTest, TheBatchEndpointIsTheServicesBatchPath)
{
    // The batch path is added to the endpoint's own path, and a base with or without a slash at
    // its end gives a single slash between them.
    EXPECT_EQ(AnalyticsHTTPTransport(*Endpoint::fromSetting(QStringLiteral("https://x.example"))).batchURL(),
              QUrl(QStringLiteral("https://x.example/batch/")));
    EXPECT_EQ(AnalyticsHTTPTransport(*Endpoint::fromSetting(QStringLiteral("https://x.example/i/"))).batchURL(),
              QUrl(QStringLiteral("https://x.example/i/batch/")));
}

} // namespace
