/*
 * Forwards reads, writes and removals to an in-memory store and counts the setData calls, so a
 * test can tell how often code wrote.
 */
#pragma once

#include "CorvaneCore/base/KeyValueStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvane::test {

// A memory store that counts its writes.
class CountingStore final : public KeyValueStore {
public:
    std::optional<std::string> data(std::string_view key) const override { return mValues.data(key); }
    void setData(std::string_view key, std::string bytes) override
    {
        ++writes;
        mValues.setData(key, std::move(bytes));
    }
    void remove(std::string_view key) override { mValues.remove(key); }

    // Storing the same bytes again still counts; a removal doesn't.
    int writes = 0;

private:
    MemoryKeyValueStore mValues;
};

} // namespace corvane::test
