#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace corvane {

class ModelContainer;

// A library's launch once the window may show first: a store in memory stands in until open
// puts the library in its place. The own library's launch backup is copied on a thread of its
// own from the moment the opening is made, and the library opens only once the copy is made,
// so the copy still holds the library as the previous run left it; a library without a backup
// due (a named one) is ready to open at once.
class LaunchOpening {
public:
    using Job = std::function<void()>;
    // Brings a job to the thread that owns the store, in its own turn.
    using Poster = std::function<void(Job)>;

    // Copies the launch backup into backups, when given; named is the library's path when
    // CORVANE_STORE_URL named it.
    LaunchOpening(std::filesystem::path store, std::optional<std::filesystem::path> backups,
                  std::optional<std::filesystem::path> named, Poster post);
    // Waits for the copy; a call of whenCopied still on its way does nothing.
    ~LaunchOpening();
    LaunchOpening(const LaunchOpening&) = delete;
    LaunchOpening& operator=(const LaunchOpening&) = delete;

    // Runs then on the owning thread once the copy is made: at once when it already is, or
    // when there is none to make.
    void whenCopied(Job then);
    // Waits for the copy if it is still running, reports a failed one, and opens the library
    // in the place of container's store in memory (PersistenceController::openAtLaunch).
    void open(ModelContainer& container);

private:
    struct State;

    std::filesystem::path mStore;
    std::optional<std::filesystem::path> mNamed;
    std::shared_ptr<State> mState;
    std::thread mCopy;
};

} // namespace corvane
