#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvanePersistence/store/ObservationScope.h"

#include <cstddef>

namespace corvane {

enum class ObservationPhase { willChange, didChange };

// The observers of one record. Reads are reported to the thread's ObservationScope; a
// change is announced before and after it happens, with no comparison of old and new.
// Keys are attribute positions in the record's schema.
class ObservationRegistrar {
public:
    using Observer = Signal<std::size_t, ObservationPhase>::Slot;
    using Token = Signal<std::size_t, ObservationPhase>::Connection;

    // The observer stays connected while the token lives.
    [[nodiscard]] Token observe(Observer observer) { return mChanges.connect(std::move(observer)); }
    bool isObserved() const { return mChanges.hasConnections(); }

    void access(std::size_t key) const
    {
        if (ObservationScope* scope = ObservationScope::current())
            scope->mAccesses.push_back({this, key});
    }

    template<typename Mutation>
    void withMutation(std::size_t key, Mutation&& mutation) const
    {
        mChanges(key, ObservationPhase::willChange);
        mutation();
        mChanges(key, ObservationPhase::didChange);
    }

private:
    Signal<std::size_t, ObservationPhase> mChanges;
};

} // namespace corvane
