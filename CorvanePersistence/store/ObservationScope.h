#pragma once

#include <cstddef>
#include <vector>

namespace corvane {

class ObservationRegistrar;

// Collects the attribute reads made on this thread while it is alive, so that a caller
// learns which attributes a piece of code depends on. Scopes nest; the innermost collects.
class ObservationScope {
public:
    struct Access {
        const ObservationRegistrar* registrar;
        std::size_t key;
        bool operator==(const Access&) const = default;
    };

    ObservationScope() : mOuter(tCurrent) { tCurrent = this; }
    ~ObservationScope() { tCurrent = mOuter; }
    ObservationScope(const ObservationScope&) = delete;
    ObservationScope& operator=(const ObservationScope&) = delete;

    // The innermost scope of this thread, or none: the one check an untracked read pays.
    static ObservationScope* current() noexcept { return tCurrent; }

    const std::vector<Access>& accesses() const { return mAccesses; }

private:
    friend class ObservationRegistrar;

    static inline thread_local constinit ObservationScope* tCurrent = nullptr;

    ObservationScope* mOuter;
    std::vector<Access> mAccesses;
};

} // namespace corvane
