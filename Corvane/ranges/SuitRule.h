#pragma once

#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/cards/Suit.h"
#include "CorvanePersistence/library/RangeGroupFields.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>

namespace corvane {

// A set of suits as four bits, one per suit lane.
class SuitSet {
public:
    constexpr SuitSet() = default;
    constexpr SuitSet(std::initializer_list<Suit> suits)
    {
        for (Suit s : suits)
            insert(s);
    }

    constexpr bool contains(Suit s) const { return (mBits >> rawValue(s)) & 1; }
    constexpr void insert(Suit s) { mBits = std::uint8_t(mBits | bit(s)); }
    constexpr void erase(Suit s) { mBits = std::uint8_t(mBits & ~bit(s)); }
    constexpr bool isEmpty() const { return mBits == 0; }
    constexpr std::uint8_t bits() const { return mBits; }

    constexpr SuitSet operator|(SuitSet other) const { return fromBits(std::uint8_t(mBits | other.mBits)); }
    constexpr SuitSet operator&(SuitSet other) const { return fromBits(std::uint8_t(mBits & other.mBits)); }

    constexpr bool operator==(const SuitSet&) const = default;

private:
    static constexpr std::uint8_t bit(Suit s) { return std::uint8_t(1u << rawValue(s)); }
    static constexpr SuitSet fromBits(std::uint8_t bits)
    {
        SuitSet set;
        set.mBits = bits;
        return set;
    }

    std::uint8_t mBits = 0;
};

// How a rule's two suit sets are read; the stored records use the same case names.
using SuitRuleScope = RangeGroupFields::Scope;

constexpr std::array<SuitRuleScope, 3> allSuitRuleScopes{SuitRuleScope::contains, SuitRuleScope::highCard,
                                                         SuitRuleScope::excludes};

// Which combinations of a group's cells take part. With both sets empty the rule admits
// every combination, whatever its scope.
struct SuitRule {
    struct KeptCount {
        int kept = 0;
        int total = 0;
        bool operator==(const KeptCount&) const = default;
    };
    struct AdmittedCount {
        int admitted = 0;
        int live = 0;
        bool operator==(const AdmittedCount&) const = default;
    };

    SuitRuleScope scope = SuitRuleScope::contains;
    SuitSet suits;
    SuitSet excluded;

    bool isEmpty() const { return suits.isEmpty() && excluded.isEmpty(); }

    bool admits(const HandCombo& combo) const;

    // The suits a combination must not show.
    SuitSet avoidedSuits() const { return scope == SuitRuleScope::excludes ? suits | excluded : excluded; }

    // The suit picker's click on one suit.
    void toggle(Suit suit);

    // The rule in words, such as "with a spade and no heart or diamond".
    QString phrase() const;

    // The line under the suit picker for a group holding the cells (0...168; others are skipped).
    QString summaryLine(const std::set<int>& cells) const;

    // The admitted combinations of the cell in class order; none for a cell off the grid.
    std::vector<HandCombo> keptCombos(int row, int col) const;

    // Admitted and all combinations over the cells that lie on the grid, blocked cards ignored.
    KeptCount keptCount(const std::set<int>& cells) const;

    // Of the combinations that hold none of the blocked cards, how many the rule admits.
    AdmittedCount admittedCombos(std::span<const HandCombo> combos, CardMask blocked) const;

    bool operator==(const SuitRule&) const = default;
};

// The keyed form {"scope": name, "suits": [...], "excluded": [...]} with suits by number;
// decoding throws DataCorrupted for a missing key, an unknown scope or a suit outside 0...3.
void to_json(nlohmann::json& j, const SuitRule& rule);
void from_json(const nlohmann::json& j, SuitRule& rule);

} // namespace corvane

template<>
struct std::hash<corvane::SuitRule> {
    std::size_t operator()(const corvane::SuitRule& rule) const noexcept
    {
        return std::hash<unsigned>{}(unsigned(rule.scope) << 8 | unsigned(rule.suits.bits()) << 4 |
                                     rule.excluded.bits());
    }
};
