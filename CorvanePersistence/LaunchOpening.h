#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace corvane {

class ModelContainer;

// The own library's launch while its launch backup is still to be made: the copy runs on a
// thread of its own from the moment the opening is made, so the window can show over a store in
// memory meanwhile, and the library opens in that store's place only once the copy is made: the
// copy still holds the library as the previous run left it.
class LaunchOpening {
public:
    using Job = std::function<void()>;
    // Brings a job to the thread that owns the store, in its own turn.
    using Poster = std::function<void(Job)>;

    LaunchOpening(std::filesystem::path store, std::filesystem::path backups, Poster post);
    // Waits for the copy; a call of whenCopied still on its way does nothing.
    ~LaunchOpening();
    LaunchOpening(const LaunchOpening&) = delete;
    LaunchOpening& operator=(const LaunchOpening&) = delete;

    // Runs then on the owning thread once the copy is made: at once when it already is.
    void whenCopied(Job then);
    // Waits for the copy if it is still running, reports a failed one, and opens the library
    // in the place of container's store in memory (PersistenceController::openAtLaunch).
    void open(ModelContainer& container);

private:
    struct State;

    std::filesystem::path mStore;
    std::shared_ptr<State> mState;
    std::thread mCopy;
};

} // namespace corvane
