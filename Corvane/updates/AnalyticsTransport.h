#pragma once

#include "Corvane/updates/NetworkTransfer.h"

#include <QByteArray>

#include <chrono>
#include <functional>

namespace corvane {

// What one send of a batch came to: the service's HTTP status, whatever its class, or the
// failure that kept it from answering.
struct SendResult {
    TransferError error = TransferError::none;
    int status = 0;

    static SendResult answered(int status) { return {TransferError::none, status}; }
    static SendResult failed(TransferError error) { return {error, 0}; }
    bool isAnswered() const { return error == TransferError::none; }

    bool operator==(const SendResult&) const = default;
};

// How the analytics client reaches its service.
class AnalyticsTransport {
public:
    using Done = std::function<void(const SendResult&)>;
    // Stops a send in flight; its done is then never called.
    using Cancel = std::function<void()>;

    virtual ~AnalyticsTransport() = default;

    // Posts one encoded batch. Returns at once; done runs once, from the calling thread's event
    // loop, with the answer or the failure, at the latest when timeout has passed.
    virtual Cancel send(const QByteArray& body, std::chrono::milliseconds timeout, Done done) = 0;
};

} // namespace corvane
