#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Where the engine keeps its few stored values (bytes by key). The application binds it
// to the preferences domain chosen at start; tests use MemoryKeyValueStore.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> data(std::string_view key) const = 0;
    virtual void setData(std::string_view key, std::string bytes) = 0;
    virtual void remove(std::string_view key) = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<std::string> data(std::string_view key) const override
    {
        const auto it = mValues.find(key);
        if (it == mValues.end())
            return std::nullopt;
        return it->second;
    }
    void setData(std::string_view key, std::string bytes) override { mValues[std::string(key)] = std::move(bytes); }
    void remove(std::string_view key) override
    {
        if (const auto it = mValues.find(key); it != mValues.end())
            mValues.erase(it);
    }

private:
    std::map<std::string, std::string, std::less<>> mValues;
};

} // namespace corvane
