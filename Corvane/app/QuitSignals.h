#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace corvane {

// SIGTERM, SIGINT and SIGHUP become a Qt signal on the GUI thread through a self-pipe, so a
// quit asked for from outside (kill, Ctrl+C, a closed terminal, the end of the session) takes
// the Quit command's path and writes what is unwritten. One instance at a time; the handlers
// it replaced come back when it goes.
class QuitSignals final : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};

    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the pipe or a handler could not be set up; the signals then keep their
    // former handling.
    bool isInstalled() const { return mInstalled; }

signals:
    void quitRequested(int signalNumber);

private:
    void drain();

    std::array<int, 2> mPipe{-1, -1};
    std::array<struct sigaction, handled.size()> mPrevious{};
    QSocketNotifier* mNotifier = nullptr;
    bool mInstalled = false;
};

} // namespace corvane
