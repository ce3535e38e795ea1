#pragma once

#include "Corvane/views/hands/HandRailView.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace corvane::test {

// A clock the test moves by hand: one pending wait, fired once time reaches it.
class ManualRailClock final : public RailClock {
public:
    explicit ManualRailClock(std::int64_t& now) : mNow(now) {}

    void start(int milliseconds, std::function<void()> fire) override
    {
        due = mNow + milliseconds;
        mFire = std::move(fire);
    }
    void stop() override
    {
        due.reset();
        mFire = {};
    }

    // Moves time on, firing every wait that falls due on the way.
    void advance(std::int64_t milliseconds)
    {
        const std::int64_t until = mNow + milliseconds;
        while (due && *due <= until) {
            mNow = *due;
            due.reset();
            std::exchange(mFire, {})();
        }
        mNow = until;
    }

    std::optional<std::int64_t> due;

private:
    std::int64_t& mNow;
    std::function<void()> mFire;
};

} // namespace corvane::test
