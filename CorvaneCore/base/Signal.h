#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace corvane {

// A list of callbacks fired after an observable engine object changes. Emitting with no one
// connected costs one emptiness check. Connections are scoped: a slot stays connected as
// long as its Connection lives, and either side may go first. Used on one thread.
template<typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

private:
    using Entries = std::vector<std::pair<std::size_t, Slot>>;

public:
    // Disconnects its slot when destroyed or reset; moving hands the slot over.
    class [[nodiscard]] Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept : mEntries(std::move(other.mEntries)), mId(std::exchange(other.mId, 0))
        {
        }
        Connection& operator=(Connection&& other) noexcept
        {
            if (this != &other) {
                disconnect();
                mEntries = std::move(other.mEntries);
                mId = std::exchange(other.mId, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { disconnect(); }

        void disconnect()
        {
            if (const auto entries = mEntries.lock())
                std::erase_if(*entries, [id = mId](const auto& entry) { return entry.first == id; });
            mEntries.reset();
            mId = 0;
        }

        bool isConnected() const { return !mEntries.expired(); }

    private:
        friend class Signal;
        Connection(std::weak_ptr<Entries> entries, std::size_t id) : mEntries(std::move(entries)), mId(id) {}

        std::weak_ptr<Entries> mEntries;
        std::size_t mId = 0;
    };

    Signal() = default;
    // A copied or moved-from object observes nothing of the original's observers.
    Signal(const Signal&) : Signal() {}
    Signal& operator=(const Signal&) { return *this; }

    Connection connect(Slot slot)
    {
        mEntries->emplace_back(++mLastId, std::move(slot));
        return Connection(mEntries, mLastId);
    }

    void operator()(Args... args) const
    {
        if (mEntries->empty())
            return;
        // A copy, so a slot may connect or disconnect while being called.
        const Entries entries = *mEntries;
        for (const auto& entry : entries)
            entry.second(args...);
    }

    bool hasConnections() const { return !mEntries->empty(); }

private:
    std::shared_ptr<Entries> mEntries = std::make_shared<Entries>();
    std::size_t mLastId = 0;
};

} // namespace corvane
