/*
 * Posts an encoded batch to one fixed address and turns the outcome into a SendResult. The address
 * is worked out once, in the constructor, and each send builds a fresh request from it and hands
 * that to NetworkTransfer.
 */
#include "Corvane/updates/AnalyticsHTTPTransport.h"

#include "Corvane/updates/EphemeralSession.h"

using namespace Qt::StringLiterals;

namespace corvane {

AnalyticsHTTPTransport::AnalyticsHTTPTransport(const Endpoint& service) : mBatch(service.at(u"batch/"_s)) {}

std::optional<AnalyticsHTTPTransport> AnalyticsHTTPTransport::live()
{
    if (const std::optional<Endpoint> service = Endpoint::analyticsService())
        return AnalyticsHTTPTransport(*service);
    return std::nullopt;
}

QNetworkRequest AnalyticsHTTPTransport::makeRequest(std::chrono::milliseconds timeout) const
{
    QNetworkRequest request = ephemeralRequest(mBatch, timeout);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("User-Agent", "Corvane");
    request.setRawHeader("Accept-Language", "en");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

AnalyticsTransport::Cancel AnalyticsHTTPTransport::send(const QByteArray& body, std::chrono::milliseconds timeout,
                                                        Done done)
{
    // Held weakly because the returned cancel function may outlive the transfer; a cancel that
    // comes after it is gone does nothing.
    const QPointer<NetworkTransfer> transfer = NetworkTransfer::start(
        {makeRequest(timeout), NetworkTransfer::Method::post, body, timeout, std::nullopt},
        [done = std::move(done)](const TransferResult& result) {
            // A status of any class counts as an answer, so a 503 gives answered(503); failed is
            // for a transfer that ended without a status.
            done(result.status ? SendResult::answered(*result.status) : SendResult::failed(result.error));
        });
    return [transfer] {
        if (transfer)
            transfer->cancel();
    };
}

} // namespace corvane
