#pragma once

#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/updates/ReleaseFeed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <optional>

namespace corvane::test {

// One fetch of feed, with the event loop turned until it answers: what it answered, or nothing
// when it did not answer within limit.
inline std::optional<std::optional<ReleaseInfo>> answeredFetch(const ReleaseFeed& feed, std::chrono::milliseconds limit)
{
    QObject context;
    std::optional<std::optional<ReleaseInfo>> answer;
    feed.fetch(context, [&answer](const std::optional<ReleaseInfo>& given) { answer = given; });
    const QDeadlineTimer deadline(limit);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return answer;
}

} // namespace corvane::test
