#pragma once

#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvaneCore/base/Uuid.h"

#include <QFont>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

// The replay rail of a played hand: a flat list of steps (the big blind's ante, each post and
// action, each dealt street, the end of the hand) with a caption and a street mark each, which
// the user walks one step at a time. Plain functions of values.
namespace HandRail {

enum class Kind { ante, post, action, deal, showdown };

struct Step {
    Kind kind = Kind::action;
    // The step's street plan in the plan's streets: 0 for the ante, the number of street plans
    // for the end of the hand.
    std::size_t streetIndex = 0;
    // The action in that street plan, posts counted; none for the ante, deals and the end.
    std::optional<std::size_t> actionIndex;
    // Preflop for the ante; none for the end of the hand.
    std::optional<HHStreet> street;
    // "P", "F", "T", "R" on the first step of a street; "End" or "SD" on the end of the hand.
    std::optional<std::string> mark;
    std::string caption;

    bool operator==(const Step&) const = default;
};

enum class Move { back, forward, playPause };

// The rail's typography: the 11-point text on a 14-point line, measured at semibold.
struct PillStyle {
    double size = 11;
    double lineHeight = 14;
    double tracking = 0;
    QFont::Weight weight = QFont::Normal;
    QFont::Weight measuredWeight = QFont::DemiBold;
};
inline constexpr PillStyle speedPillStyle{};

// The autoplay speeds the rail offers.
inline constexpr double speeds[] = {0.5, 1, 2};

// The steps of the hand. The rows are the hand's display rows (one per street plan, then the
// end of the hand); the aliases and source name the players as the rows do.
std::vector<Step> steps(const SpotReplayStore::Plan& plan, const std::vector<HandBlockDisplay::Row>& rows,
                        const HandBlockDisplay::Aliases& aliases, const std::string& source);
// "flop A♠ K♦ 7♣": the street's name and the cards of its board after the first dealt ones.
std::string dealCaption(HHStreet street, const std::vector<std::string>& board, std::size_t dealt);
// The step's caption and its place, "BB calls · 3/17"; "" outside the steps.
std::string stepLabel(const std::vector<Step>& steps, std::size_t index);
// None while the street stays the same (or either index is outside the steps); else the
// target step's street, itself none for the end of the hand.
std::optional<std::optional<HHStreet>> streetChange(std::size_t from, std::size_t to, const std::vector<Step>& steps);
// The replay cursor's action at a step: the flat index over the whole hand of the step's
// action, or of the last action before a deal or the ante. None before the first action, for
// the end of the hand and outside the steps.
std::optional<std::int64_t> cursorAction(const std::vector<Step>& steps, std::size_t index);
// Left goes back, right forward, Space plays or pauses; modifiers and auto-repeat do not change
// the answer. None for any other key.
std::optional<Move> move(int key, Qt::KeyboardModifiers modifiers);
// "0.5×", "1×", "2×": the speed as a decimal; "—" for a speed that is not finite.
std::string speedLabel(double speed);
// The width of every speed pill: the widest label measured in the rail's font (the view's,
// at the scale) at the measured weight, plus 6 × scale, rounded up.
double speedPillWidth(double scale, const QFont& railFont);

// The table as it stood after a step: stacks, the chips in front of each player on the open
// street, who is still in, the board, the pot, who acts, and at the end the shown cards and the
// winners. Every map is keyed by player ID.
struct Snapshot {
    // None after the end of the hand.
    std::optional<HHStreet> street;
    std::map<std::string, std::int64_t> stacks;
    std::map<std::string, std::int64_t> committed;
    std::set<std::string> alive;
    std::vector<std::string> board;
    std::int64_t pot = 0;
    std::optional<std::string> acting;
    std::map<std::string, std::vector<std::string>> shown;
    std::map<std::string, std::int64_t> winners;

    bool operator==(const Snapshot&) const = default;
};

// The hand replayed from its start through the step: before the first step for a negative
// index (the first street open, its blinds posted), after the last for one beyond the steps.
Snapshot snapshot(const SpotReplayStore::Plan& plan, const std::vector<Step>& steps, std::int64_t index);
// Who acts at the step after this one (the first step for a negative index); none when that
// step deals, ends the hand or does not exist.
std::optional<std::string> nextToAct(const SpotReplayStore::Plan& plan, const std::vector<Step>& steps,
                                     std::int64_t index);
// The street plan of the step (the index held to the steps); none for the end of the hand.
std::optional<SpotReplayStore::StreetPlan> streetPlan(const SpotReplayStore::Plan& plan, const std::vector<Step>& steps,
                                                      std::int64_t index);
// The chips in the middle during the step's street: its stated pot less what is posted on it.
std::optional<std::int64_t> middlePot(const SpotReplayStore::Plan& plan, const std::vector<Step>& steps,
                                      std::int64_t index);
// The middle pot's text, or the base felt's pot text at the end of the hand.
std::string potText(const SpotReplayStore::Plan& plan, const std::vector<Step>& steps, std::int64_t index,
                    const HandBlockDisplay::FeltState& base);
// The felt after the step: the street's seats with the snapshot's stacks, bets, folds, cards,
// the player to act and the winners; the board and the middle pot.
HandBlockDisplay::FeltState feltState(const SpotReplayStore::Plan& plan, const std::vector<HandBlockDisplay::Row>& rows,
                                      const std::vector<Step>& steps, std::int64_t index,
                                      const HandBlockDisplay::Aliases& aliases, const std::string& source);

// The same for a played hand's content: its steps, and the felt at a step of them.
std::vector<Step> steps(const HandBlockContent& content);
HandBlockDisplay::FeltState feltState(const HandBlockContent& content, const std::vector<Step>& steps,
                                      std::int64_t index);

} // namespace HandRail

// Where a hand block's rail stands. Seeding puts it at the replay cursor for a new spot, a
// moved cursor or a list it no longer fits: on the last step of the cursor's street at or before
// the cursor's action, else (no action, or none of the street's steps that early) on the
// street's last step; otherwise the user's place stays. A rail that stores the cursor of the
// step it crossed into therefore opens there again after a relaunch.
struct HandRailPosition {
    std::size_t index = 0;
    std::optional<HHStreet> cursor;
    std::optional<Uuid> spot;
    bool seeded = false;
    // The replay cursor's action it was last seeded from or moved to.
    std::optional<std::int64_t> action;

    void seed(const std::optional<Uuid>& spotID, std::optional<HHStreet> cursorStreet,
              const std::vector<HandRail::Step>& steps, std::optional<std::int64_t> cursorAction = std::nullopt);

    bool operator==(const HandRailPosition&) const = default;
};

} // namespace corvane
