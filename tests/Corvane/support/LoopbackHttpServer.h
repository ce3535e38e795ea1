/*
 * Answers HTTP requests over a real loopback socket, driven by the event loop of the thread that
 * made the server. Each connection gets a read handler that gathers bytes until a request is
 * complete, keeps it, passes it to the respond callback and hands the result on to be written,
 * after which the connection is closed. Nothing moves unless that loop turns, so a test has to
 * wait through it and not block the thread.
 */
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvane::test {

// One request as the server read it; header names in lower case.
struct SeenHttpRequest {
    QByteArray method;
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Only the name asked for is lowered here, as stored names already are.
    bool has(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key == name.toLower())
                return true;
        return false;
    }
    // The first of several headers with one name wins. An absent header and an empty one both give
    // an empty value; has() tells them apart.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key == name.toLower())
                return value;
        return {};
    }
};

// What the server writes back, after an optional delay, whole or a byte at a time.
struct HttpAnswer {
    QByteArray bytes;
    std::chrono::milliseconds delay{0};
    // The pause before each single byte; zero sends the answer in one write.
    std::chrono::milliseconds dribble{0};

    // A complete HTTP/1.1 answer with its length and the given header lines.
    static HttpAnswer status(int code, const QByteArray& body = {}, const QList<QByteArray>& headerLines = {})
    {
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(code) + " Answer\r\n";
        for (const QByteArray& line : headerLines)
            bytes += line + "\r\n";
        // The length comes from the body, so "ok" gives Content-Length: 2. Header lines are passed
        // without line ends, which are added above.
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        return {bytes, {}, {}};
    }
};

// An HTTP server on 127.0.0.1 inside the test process, on a port the system picks. It reads
// each request (headers and a Content-Length body), keeps it, and writes respond's answer.
class LoopbackHttpServer {
public:
    using Respond = std::function<HttpAnswer(const SeenHttpRequest&)>;

    explicit LoopbackHttpServer(Respond respond, std::unique_ptr<QTcpServer> server = std::make_unique<QTcpServer>())
        : mRespond(std::move(respond)), mServer(std::move(server))
    {
        mServer->listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(mServer.get(), &QTcpServer::pendingConnectionAvailable, mServer.get(), [this] {
            while (QTcpSocket* socket = mServer->nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return mServer->isListening(); }
    std::uint16_t port() const { return std::uint16_t(mServer->serverPort()); }
    const std::vector<SeenHttpRequest>& requests() const { return mRequests; }

private:
    void serve(QTcpSocket* socket)
    {
        // Shared by every call of the read handler, because a request may arrive in several
        // pieces; each call parses again from the start.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            SeenHttpRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
            request.method = start.value(0);
            request.path = start.value(1);
            // Stays 0 without a Content-Length header, so such a request is complete at its blank
            // line.
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon < 0)
                    continue;
                const QByteArray name = lines[i].left(colon).trimmed().toLower();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                request.headers.push_back({name, value});
                if (name == "content-length")
                    length = value.toLongLong();
            }
            // The 4 is the blank-line separator: with end at 50 and a length of 10, the handler
            // waits for 64 bytes.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            // Kept before respond runs, so a callback that looks at requests() already finds this
            // one there.
            mRequests.push_back(request);
            answer(socket, mRespond(request));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    static void answer(QTcpSocket* socket, const HttpAnswer& reply)
    {
        const QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(reply.delay, socket, [alive, reply] {
            if (!alive)
                return;
            if (reply.dribble.count() == 0) {
                alive->write(reply.bytes);
                // Qt closes the socket only after the pending bytes are written, so the answer is
                // not cut short.
                alive->disconnectFromHost();
                return;
            }
            // The socket owns the timer, so a client that leaves midway ends the dribble too.
            auto* timer = new QTimer(alive);
            auto sent = std::make_shared<qsizetype>(0);
            QObject::connect(timer, &QTimer::timeout, alive, [alive, reply, sent, timer] {
                // Closing takes one tick more than the bytes: 3 bytes at 10 ms go out at about 10,
                // 20 and 30 ms, and the close follows at 40.
                if (*sent >= reply.bytes.size()) {
                    timer->stop();
                    alive->disconnectFromHost();
                    return;
                }
                alive->write(reply.bytes.mid((*sent)++, 1));
            });
            timer->start(reply.dribble);
        });
    }

    Respond mRespond;
    std::unique_ptr<QTcpServer> mServer;
    std::vector<SeenHttpRequest> mRequests;
};

} // namespace corvane::test
