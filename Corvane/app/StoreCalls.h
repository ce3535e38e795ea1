#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/startup/SystemError.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace corvane {

// Which records of one type a fetch asks for: all of them, or the one with this id, read
// through the store's index.
template<typename T>
struct FetchDescriptor {
    std::optional<Uuid> id;
};

// The fetch and the save through which a store reaches its records of one type. Tests replace
// either to make it fail; the product only ever uses the plain ones.
template<typename T>
struct StoreCalls {
    // Throws when the records cannot be read.
    std::function<std::vector<std::shared_ptr<T>>(ModelContext&, const FetchDescriptor<T>&)> fetch;
    // Throws when the context cannot be saved; its changes then stay pending.
    std::function<void(ModelContext&)> save;

    // Fetch runs the descriptor on the context, save saves the context.
    static StoreCalls plain()
    {
        return {[](ModelContext& context, const FetchDescriptor<T>& descriptor) {
                    if constexpr (requires { &T::BackingData::id; }) {
                        if (descriptor.id)
                            return context.fetchMatching<T>(&T::BackingData::id, *descriptor.id);
                    }
                    return context.fetch<T>();
                },
                [](ModelContext& context) { context.save(); }};
    }
};

// A failure reported with the system's own account of it, such as one a replaced call throws.
class StoreCallFailure : public std::runtime_error {
public:
    explicit StoreCallFailure(SystemError error) : std::runtime_error(error.description), mError(std::move(error)) {}
    const SystemError& error() const { return mError; }

private:
    SystemError mError;
};

// A failed fetch or save as a value the storage sentences can quote: for a store failure SQLite's
// code and the system's description of the cause, or SQLite's text where no system call failed;
// the text alone otherwise.
SystemError storeFailure(const std::exception& failure);

} // namespace corvane
