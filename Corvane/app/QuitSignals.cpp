/*
 * Turns process signals into quitRequested through a non-blocking pipe: the handler writes the
 * signal number as one byte, the notifier wakes the event loop, and drain reads the bytes back.
 * The file-level write end also marks that an instance is active, so a second one installs
 * nothing.
 */
#include "Corvane/app/QuitSignals.h"

#include "CorvanePersistence/startup/SystemLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace corvane {

namespace {

// Written by the handler, so only a plain int that is set before any handler is installed.
int writeEnd = -1;

void onSignal(int signalNumber)
{
    // write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a quit request, so a lost byte changes nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    if (writeEnd >= 0 || ::pipe2(mPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        SystemLog::write("[QuitSignals] quit signals are not handled: " +
                         std::string(writeEnd >= 0 ? "already handled" : std::strerror(errno)));
        return;
    }
    // Set before sigaction, since a signal can arrive as soon as the first handler is in place.
    writeEnd = mPipe[1];
    mNotifier = new QSocketNotifier(mPipe[0], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &QuitSignals::drain);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handled.size(); ++i)
        sigaction(handled[i], &action, &mPrevious[i]);
    mInstalled = true;
}

QuitSignals::~QuitSignals()
{
    if (!mInstalled)
        return;
    for (std::size_t i = 0; i < handled.size(); ++i)
        sigaction(handled[i], &mPrevious[i], nullptr);
    writeEnd = -1;
    delete mNotifier;
    ::close(mPipe[0]);
    ::close(mPipe[1]);
}

void QuitSignals::drain()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    // Reads until the empty pipe returns -1 instead of blocking, so signals that share one wake-up
    // are each emitted.
    while ((count = ::read(mPipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit quitRequested(bytes[i]);
}

} // namespace corvane
