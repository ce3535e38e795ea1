#pragma once

#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/handhistory/HHEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The table a hand entered by hand starts from: how many sit, how deep, the ante and Hero's
// seat; the texts the setup sheet shows for it, the reading of what the user types back, and
// the empty replay plan the hand-entry engine fills. Such a hand counts in chips with blinds of
// 50 and 100: x big blinds are x × 100 chips, rounded half away from zero. Pure functions on
// values; nothing fails.
namespace corvane::HandEntrySetup {

// The most chips any stack, ante or typed amount stands for: far beyond a real table, and nine
// such stacks still sum well inside 64 bits.
inline constexpr std::int64_t mostChips = 1'000'000'000'000'000;

struct Setup {
    // 2 to 9.
    int handed = 6;
    // Every seat's stack in big blinds, but for the positions overridden.
    double stackBB = 100;
    std::map<std::string, double> overrides;
    double anteBB = 0;
    HHAnteFormat anteFormat = HHAnteFormat::bigBlind;
    std::string heroPosition = "BTN";

    bool operator==(const Setup&) const = default;
};

// Seats 1 to handed with their position names, the button on seat 1 (heads-up seat 1 is "SB");
// empty outside 2 to 9 players.
std::vector<std::pair<int, std::string>> seatOrder(int handed);

// Hero's position: the setup's when the table has it, else "BTN" when the table has a button or
// no positions, else the first to act preflop.
std::string effectiveHero(const Setup& setup);

// What the setup sheet's fields show.
struct Texts {
    std::string stack;
    std::string ante;
    // Position name to the text of that seat's stack.
    std::map<std::string, std::string> seats;

    bool operator==(const Texts&) const = default;
};

// Each value as the sheet writes it: up to 15 significant digits, then one or two decimals
// ("100.3" for 100.25); "—" for a value that is not finite.
Texts texts(const Setup& setup);

// What a typed setup field asks for: none when it still shows current's text (so confirming an
// untouched field never rounds the value) or does not read as a finite number with a decimal
// point; otherwise the number, zero and negatives included.
std::optional<double> amount(std::string_view text, double current);

// The setup as a replay plan without streets: one player per seat, named by its position,
// stacks in chips (at least 1, at most mostChips), blinds 50 and 100, the ante in chips (0 when
// negative, at most mostChips).
SpotReplayStore::Plan plan(const Setup& setup);

// The chips the raise-to field asks for, given the amount it was filled with. Its text is in
// big blinds of 100 chips; the filled amount's own text, or anything that does not read as a
// number above zero ("," counting as the decimal point), keeps current. At most mostChips.
std::int64_t chips(std::string_view text, std::int64_t current, std::int64_t bigBlind);

} // namespace corvane::HandEntrySetup
