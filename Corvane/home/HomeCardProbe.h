#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace corvane::HomeCardProbe {

// The Home lists that show spot cards.
enum class Section { recents, drafts, starred, allSpots };

QString rawValue(Section section);
// Raw texts are compared exactly.
std::optional<Section> sectionFromRawValue(const QString& raw);

// The list an entry stands in: a Starred copy, a row of All spots, else a Drafts or Recent
// spots card.
Section sectionOf(bool isListRow, bool inStarred, bool isDraft);

// One card: a spot may show in several lists, each card with its own key.
struct Key {
    Section section = Section::allSpots;
    Uuid spotID;
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept
    {
        return std::hash<Uuid>{}(key.spotID) * 5 + static_cast<std::size_t>(key.section);
    }
};

// Where a fitted spot name is drawn: on the card with a key, or in a plain row.
struct NameSite {
    std::optional<Key> card;

    static NameSite onCard(const Key& key) { return {key}; }
    static NameSite row() { return {}; }
    bool operator==(const NameSite&) const = default;
};

} // namespace corvane::HomeCardProbe
