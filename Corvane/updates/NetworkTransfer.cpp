#include "Corvane/updates/NetworkTransfer.h"

#include "Corvane/updates/EphemeralSession.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

namespace corvane {

namespace {

// Errors Qt derives from an HTTP status: the server answered.
bool isAnswer(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::NoError ||
           (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

QPointer<NetworkTransfer> NetworkTransfer::start(Request request, Done done)
{
    return new NetworkTransfer(std::move(request), std::move(done));
}

NetworkTransfer::NetworkTransfer(Request request, Done done) : mDone(std::move(done)), mBodyLimit(request.bodyLimit)
{
    mManager = makeEphemeralSession(request.timeout, this);
    // A server of this machine's own is never reached through a proxy.
    if (QHostAddress(request.request.url().host()).isLoopback())
        mManager->setProxy(QNetworkProxy::NoProxy);
    mReply =
        request.method == Method::post ? mManager->post(request.request, request.body) : mManager->get(request.request);
    connect(mReply, &QNetworkReply::readyRead, this, &NetworkTransfer::readBody);
    connect(mReply, &QNetworkReply::finished, this, &NetworkTransfer::finish);
    mDeadline.setSingleShot(true);
    connect(&mDeadline, &QTimer::timeout, this, [this] {
        mTimedOut = true;
        mReply->abort();
    });
    mDeadline.start(request.timeout);
}

void NetworkTransfer::cancel()
{
    if (mCancelled)
        return;
    mCancelled = true;
    mDeadline.stop();
    mReply->abort();
    deleteLater();
}

void NetworkTransfer::readBody()
{
    const QByteArray bytes = mReply->readAll();
    if (!mBodyLimit || mTooLarge)
        return;
    if (mBody.size() + bytes.size() > *mBodyLimit) {
        mTooLarge = true;
        mReply->abort();
        return;
    }
    mBody += bytes;
}

void NetworkTransfer::finish()
{
    mDeadline.stop();
    if (mCancelled)
        return;
    // Whatever the reply still holds comes after the last readyRead.
    if (mReply->bytesAvailable() > 0)
        readBody();
    const QVariant status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = mReply->error();
    TransferResult result;
    if (mTooLarge)
        result.error = TransferError::tooLarge;
    else if (mTimedOut)
        result.error = TransferError::timedOut;
    else if (status.isValid() && isAnswer(error)) {
        result.status = status.toInt();
        result.body = std::move(mBody);
    } else if (!status.isValid() && (error == QNetworkReply::NoError || error == QNetworkReply::ProtocolFailure ||
                                     error == QNetworkReply::RemoteHostClosedError))
        // Qt skips a reply that does not start with a status line and waits for the close, so
        // a connection closed before any status is a server that did not answer in HTTP.
        result.error = TransferError::badServerResponse;
    else if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
        result.error = TransferError::timedOut; // the session's own limit of silence
    else
        result.error = TransferError::failed;
    mCancelled = true; // done runs once
    deleteLater();
    mDone(result);
}

} // namespace corvane
