#pragma once

#include "CorvaneCore/board/StatFilterMode.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Keep and delete marks by category key (the HandStats field names and any further key a
// caller puts into a context's member map). A key without an entry has the mode none, so
// the map never holds none.
class StatFilter {
public:
    using Modes = std::map<std::string, StatFilterMode, std::less<>>;

    StatFilter() = default;
    // Entries whose mode is none are dropped.
    explicit StatFilter(Modes modes);

    const Modes& modes() const { return mModes; }
    StatFilterMode mode(std::string_view key) const;
    // keep or delete_ sets the key's mode; none removes the key.
    void set(StatFilterMode mode, std::string_view key);

    // The keys holding the given mode, in map order; none has no keys.
    std::vector<std::string_view> keys(StatFilterMode mode) const;
    bool hasKeep() const;
    bool isEmpty() const { return mModes.empty(); }

    bool operator==(const StatFilter&) const = default;

private:
    Modes mModes;
};

} // namespace corvane
