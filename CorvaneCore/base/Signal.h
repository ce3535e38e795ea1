#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace corvane {

// A list of callbacks fired after an observable engine object changes. Emitting
// with no one connected costs one emptiness check.
template<typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Connection = std::size_t;

    Connection connect(Slot slot)
    {
        mSlots.emplace_back(++mLastId, std::move(slot));
        return mLastId;
    }

    void disconnect(Connection id)
    {
        std::erase_if(mSlots, [id](const auto& entry) { return entry.first == id; });
    }

    void operator()(Args... args) const
    {
        if (mSlots.empty())
            return;
        // A copy, so a slot may connect or disconnect while being called.
        const auto slots = mSlots;
        for (const auto& entry : slots)
            entry.second(args...);
    }

    bool hasConnections() const { return !mSlots.empty(); }

private:
    std::vector<std::pair<Connection, Slot>> mSlots;
    Connection mLastId = 0;
};

} // namespace corvane
