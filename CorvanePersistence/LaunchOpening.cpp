#include "CorvanePersistence/LaunchOpening.h"

#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/startup/LaunchBackup.h"

#include <optional>
#include <utility>

namespace corvane {

// What the copy leaves for the owning thread. The failure is written before the copy's thread
// posts, and read on the owning thread after it was joined or the post arrived.
struct LaunchOpening::State {
    std::optional<SystemError> failure;
    bool delivered = false; // the post has arrived, or there is no copy to make
    Job then;
};

LaunchOpening::LaunchOpening(std::filesystem::path store, std::optional<std::filesystem::path> backups,
                             std::optional<std::filesystem::path> named, Poster post)
    : mStore(std::move(store)), mNamed(std::move(named)), mState(std::make_shared<State>())
{
    if (!backups) {
        mState->delivered = true;
        return;
    }
    mCopy = std::thread([state = mState, store = mStore, backups = std::move(*backups), post = std::move(post)] {
        state->failure = StoreStartup::copyLaunchBackup(store, backups);
        post([state] {
            state->delivered = true;
            if (state->then)
                std::exchange(state->then, {})();
        });
    });
}

LaunchOpening::~LaunchOpening()
{
    if (mCopy.joinable())
        mCopy.join();
    mState->then = {};
}

void LaunchOpening::whenCopied(Job then)
{
    if (mState->delivered)
        then();
    else
        mState->then = std::move(then);
}

void LaunchOpening::open(ModelContainer& container)
{
    if (mCopy.joinable())
        mCopy.join();
    if (mState->failure)
        StoreStartup::reportLaunchBackupFailure(*mState->failure);
    mState->then = {};
    PersistenceController::openAtLaunch(container, mStore, mNamed);
}

} // namespace corvane
