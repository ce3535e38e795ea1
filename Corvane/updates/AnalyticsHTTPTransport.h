#pragma once

#include "Corvane/updates/AnalyticsTransport.h"
#include "Corvane/updates/Endpoint.h"

#include <QNetworkRequest>

#include <optional>

namespace corvane {

// Posts batches to the service's batch endpoint over a session that keeps nothing and follows
// no redirect: a 3xx is the answer. The reply's body is not read.
class AnalyticsHTTPTransport final : public AnalyticsTransport {
public:
    explicit AnalyticsHTTPTransport(const Endpoint& service);

    // On the build's analytics service; none without one.
    static std::optional<AnalyticsHTTPTransport> live();

    // The POST of one batch: JSON, "Corvane" as the agent, English, no Accept.
    QNetworkRequest makeRequest(std::chrono::milliseconds timeout) const;
    const QUrl& batchURL() const { return mBatch; }

    Cancel send(const QByteArray& body, std::chrono::milliseconds timeout, Done done) override;

private:
    QUrl mBatch;
};

} // namespace corvane
