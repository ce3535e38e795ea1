#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace corvane {

// How a transfer ended without an HTTP answer.
enum class TransferError : std::uint8_t {
    none,
    timedOut,          // the whole transfer outlasted its timeout
    badServerResponse, // the server's reply was not HTTP
    tooLarge,          // the body passed the reader's limit
    failed             // no connection, a refused redirect, a broken transfer
};

struct TransferResult {
    TransferError error = TransferError::none;
    // The HTTP status of the answer, whatever its class; none with an error.
    std::optional<int> status;
    // Only when the body was asked for.
    QByteArray body;
};

// One request on an ephemeral session of its own (EphemeralSession.h), ended at its timeout
// however slowly the server answers. It lives on the thread that starts it, whose event loop
// runs it, and ends itself once it is done.
class NetworkTransfer : public QObject {
    Q_OBJECT

public:
    enum class Method : std::uint8_t { get, post };
    using Done = std::function<void(const TransferResult&)>;

    struct Request {
        QNetworkRequest request; // from ephemeralRequest, with the caller's headers and redirect rule
        Method method = Method::get;
        QByteArray body;
        std::chrono::milliseconds timeout{10000};
        // The most body bytes read; none: the body is discarded unread.
        std::optional<qint64> bodyLimit;
    };

    // done runs once, from the event loop, unless the transfer is cancelled first.
    static QPointer<NetworkTransfer> start(Request request, Done done);

    // Stops the transfer; done is not called.
    void cancel();

private:
    NetworkTransfer(Request request, Done done);

    void readBody();
    void finish();

    Done mDone;
    std::optional<qint64> mBodyLimit;
    QNetworkAccessManager* mManager = nullptr;
    QNetworkReply* mReply = nullptr;
    QTimer mDeadline;
    QByteArray mBody;
    bool mTimedOut = false;
    bool mTooLarge = false;
    bool mCancelled = false;
};

} // namespace corvane
