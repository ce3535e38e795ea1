#pragma once

#include <QString>

#include <vector>

namespace corvane {

class Preferences;

// What Home's search looks through. A stored value never turns both off.
struct HomeSearchScopes {
    enum class Scope { spots, folders };
    bool spots = true;
    bool folders = true;
    bool operator==(const HomeSearchScopes&) const = default;

    static std::vector<Scope> allScopes();
    // The "Search in" segment's title and help.
    static QString title(Scope scope);
    static QString help(Scope scope);
    // Both on when the key is missing or names neither scope.
    static HomeSearchScopes load(const Preferences& preferences);
    void save(Preferences& preferences) const;
};

inline constexpr auto homeSearchScopesKey = "homeSearchScopes";

} // namespace corvane
