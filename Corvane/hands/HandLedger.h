#pragma once

#include "Corvane/hands/SpotReplayStore.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// The chips of a played hand, replayed from its plan street by street: what each player has put
// in over the hand and on the open street, the uncalled chips handed back, the winnings, and the
// pot. A street opens with its stated pot and closes by handing the uncalled part of the largest
// commitment back to its maker. There are no side pots: the hand has one pot, and what each
// player wins comes from the plan's winners.
//
// A plain value that never fails: players without a starting stack are taken as they come and
// inconsistent amounts are applied as they stand. Usable from any thread, each caller on its own
// copy.
class HandLedger {
public:
    // An amount the ledger sums: 128 bits wide, so that no sum of the 64-bit amounts a plan holds
    // wraps. Read as 64 bits it is clamped to their limits.
    class Chips {
    public:
        constexpr Chips() = default;
        constexpr Chips(std::int64_t amount) : mWide(amount) {}

        // The amount, or the nearest 64-bit limit when it lies beyond one.
        std::int64_t value() const;

        Chips& operator+=(Chips other)
        {
            mWide += other.mWide;
            return *this;
        }
        Chips& operator-=(Chips other)
        {
            mWide -= other.mWide;
            return *this;
        }
        friend Chips operator+(Chips a, Chips b) { return a += b; }
        friend Chips operator-(Chips a, Chips b) { return a -= b; }
        friend bool operator==(Chips, Chips) = default;
        friend auto operator<=>(Chips, Chips) = default;

    private:
        __extension__ using Wide = __int128;

        Wide mWide = 0;
    };

    // A blind the ledger posts by itself.
    struct Blind {
        std::string player;
        std::int64_t amount = 0;

        bool operator==(const Blind&) const = default;
    };

    // An empty ledger over the starting stacks: no street open, nothing put in.
    explicit HandLedger(std::map<std::string, std::int64_t> starting);
    // The ledger as the plan's hand starts: the first stack of each player ID, the blinds it
    // posts by itself and every ante charged. No street is open.
    explicit HandLedger(const SpotReplayStore::Plan& plan);

    // The small blind of the first "SB" player, then the big blind of the first "BB" player, the
    // amounts as the plan states them; a position nobody holds gives no blind.
    static std::vector<Blind> rootBlinds(const SpotReplayStore::Plan& plan);
    // The whole hand: the antes, every street in street order (a stable sort, so two plans of
    // one street keep their order), each closed, then the winners.
    static HandLedger settled(const SpotReplayStore::Plan& plan);

    // The amount, at most what the player has behind and never more than 0 when that is
    // negative; unchanged for a player without a starting stack.
    std::int64_t capped(std::int64_t amount, const std::string& player) const;
    // A blind or a posting action, capped: it counts in the street's commitment and the posted
    // chips, never in the voluntary ones. Gives the chips posted.
    std::int64_t post(const std::string& player, std::int64_t amount);
    // A call or a bet of the chips added now, not capped.
    void add(const std::string& player, std::int64_t amount);
    // A raise to the street total, not capped; a total below the player's commitment takes
    // chips back, as the plan says.
    void raise(const std::string& player, std::int64_t to);
    // Closes a street left open and opens this one at the stated pot. Preflop, when no action
    // posts, the root blinds are posted.
    void begin(HHStreet street, std::int64_t pot, const std::vector<SpotReplayStore::ActionPlan>& actions);
    // One action: a fold joins the folded, a check changes nothing, a call or a bet adds, a
    // raise raises to its total, a post posts.
    void apply(const SpotReplayStore::ActionPlan& action);
    // Opens the street at its stated pot and applies its actions in order.
    void apply(const SpotReplayStore::StreetPlan& street);
    // Hands the uncalled part of the largest commitment back to its maker and carries the
    // street's pot; nothing when no street is open.
    void closeStreet();
    // Closes the open street and applies the winners, a player listed twice getting the sum;
    // from then on stacks hold the returns and the winnings.
    void finish(const SpotReplayStore::Plan& plan);

    // The starting stack less everything put in; once settled, plus the returns and winnings.
    std::int64_t stack(const std::string& player) const;
    // The opening pot when one is stated, else the carried pot and the posted chips, plus the
    // chips put in voluntarily on the open street. Once settled it is the carried pot.
    std::int64_t pot() const;

    // Maps read a missing player as 0.
    std::map<std::string, std::int64_t> starting;
    // The root blinds, posted by begin when preflop opens without a posting action.
    std::vector<Blind> blinds;
    // Everything put in over the hand: antes, blinds, posts, calls, bets, raises; never reduced
    // by a return.
    std::map<std::string, Chips> totalCommitted;
    // What was put in on the open street; antes never.
    std::map<std::string, Chips> streetCommitted;
    std::map<std::string, Chips> returned;
    std::map<std::string, Chips> winnings;
    std::set<std::string> folded;
    // None before the first street and after every close.
    std::optional<HHStreet> street;
    // The winners are applied.
    bool isSettled = false;
    Chips posted = 0;
    Chips voluntary = 0;
    // The pot carried in from closed streets, and the antes.
    Chips carried = 0;
    // The pot stated for the open street; without one, carried and posted stand in for it.
    std::optional<Chips> opening;

private:
    friend std::optional<std::int64_t> SpotReplayStore::finalPot(const SpotReplayStore::Plan& plan);

    static Chips read(const std::map<std::string, Chips>& chips, const std::string& player);

    // Set once the antes or a street's carried pot left the range of 64-bit amounts.
    bool mPotLeft64Bits = false;
};

} // namespace corvane
