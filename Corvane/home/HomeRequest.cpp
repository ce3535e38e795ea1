/*
 * Keeps one pending request in a process-wide slot.
 */
#include "Corvane/home/HomeRequest.h"

#include <utility>

namespace corvane {

HomeRequest& HomeRequest::shared()
{
    static HomeRequest mailbox;
    return mailbox;
}

void HomeRequest::post(Request request)
{
    // Stored before the signal, so a directly connected receiver can already take it.
    mPending = std::move(request);
    emit posted();
}

std::optional<HomeRequest::Request> HomeRequest::take()
{
    return std::exchange(mPending, std::nullopt);
}

} // namespace corvane
