#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

class AnalyticsClient;
class UnsavedEdits;
class UpdateService;

// What belongs to the application rather than to a window: the icon, the update checker, the
// daily app-opened event, bringing the main window to the front, and the one way to quit.
// Every quit (the Quit command, closing the main window, SIGTERM and its kin) asks
// requestQuit(), which gives analytics at most half a second and then writes every unwritten
// spot before the event loop ends.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    using Timer = std::function<void(std::chrono::milliseconds delay, std::function<void()> fire)>;

    struct Services {
        // None: nothing is recorded or flushed, and quitting is immediate.
        std::shared_ptr<AnalyticsClient> analytics;
        UpdateService* updates = nullptr;
        UnsavedEdits* unsavedEdits = nullptr;
        // Fires once on the GUI thread after the delay, also inside modal loops. A QTimer
        // when empty.
        Timer startTimer;
        // Ends the event loop. QCoreApplication::exit(0) when empty.
        std::function<void()> terminate;
    };

    enum class TerminateReply { now, later };

    static constexpr std::chrono::milliseconds quitFlushLimit{500};
    static constexpr std::chrono::seconds launchFlushLimit{10};

    explicit AppDelegate(Services services, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The platform's launch and activation moments, called by the application in this order.
    void willFinishLaunching();
    void didFinishLaunching();
    void didBecomeActive();

    // Answers a quit: later while an analytics flush is given its time, now otherwise.
    TerminateReply shouldTerminate();
    // Writes every unwritten spot and the tab memory, once, however the event loop ends.
    void willTerminate();

    // Quits through the gate; requests while one waits change nothing.
    void requestQuit();
    // A quit has been let through: windows may close.
    bool isTerminating() const { return mTerminating; }
    bool isAnalyticsQuitPending() const { return mAnalyticsQuitPending; }

private:
    void proceedWithTermination();
    void analyticsQuitWaitEnded();

    Services mServices;
    std::function<void(std::function<void()>)> mPostToMain;
    bool mAnalyticsQuitPending = false;
    bool mTerminating = false;
    bool mFlushed = false;
};

} // namespace corvane
