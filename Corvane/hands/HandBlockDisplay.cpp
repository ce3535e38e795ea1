#include "Corvane/hands/HandBlockDisplay.h"

#include "Corvane/app/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace corvane {

namespace {

std::string bigBlinds(std::int64_t chips, std::int64_t bigBlind)
{
    const double value = bigBlind > 0 ? double(chips) / double(bigBlind) : double(chips);
    return std::string(NumberFormat::plainNumber(value).view());
}

std::string title(HHStreet street)
{
    std::string text(rawValue(street));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

std::vector<HandBlockDisplay::CompactRow> HandBlockDisplay::compactRows(const HandBlockContent& content)
{
    const SpotReplayStore::Plan& plan = content.plan;
    std::map<std::string, const SpotReplayStore::PlayerPlan*> players;
    std::map<std::string, std::int64_t> behind;
    for (const SpotReplayStore::PlayerPlan& player : plan.players) {
        players[player.playerID] = &player;
        behind[player.playerID] = player.startingStackChips;
    }
    std::vector<CompactRow> rows;
    std::int64_t flat = 0;
    for (const SpotReplayStore::StreetPlan& street : plan.streets) {
        CompactRow row{title(street.street), street.boardSlice, {}, street.street};
        // What each player has put in on this street, for a raise's total.
        std::map<std::string, std::int64_t> committed;
        for (const SpotReplayStore::ActionPlan& action : street.actions) {
            const std::int64_t index = flat++;
            std::int64_t paid = 0;
            if (action.verb == ReplayVerb::raise)
                paid = std::max<std::int64_t>(0, action.amountChips - committed[action.playerID]);
            else if (action.verb != ReplayVerb::fold && action.verb != ReplayVerb::check)
                paid = action.amountChips;
            committed[action.playerID] += paid;
            behind[action.playerID] -= paid;
            if (action.verb == ReplayVerb::post)
                continue;
            const auto found = players.find(action.playerID);
            const SpotReplayStore::PlayerPlan* player = found == players.end() ? nullptr : found->second;
            StripPill pill;
            const auto alias = content.aliases.find(action.playerID);
            pill.position = alias != content.aliases.end() ? alias->second
                            : player && !player->position.empty() ? player->position
                                                                    : action.playerID;
            pill.isHero = player && player->isHero;
            if (!content.aliasSource.empty())
                pill.renameTarget = AliasRenameTarget{content.aliasSource, action.playerID,
                                                      player ? player->position : std::string()};
            pill.stack = bigBlinds(std::max<std::int64_t>(0, behind[action.playerID]), plan.bigBlindChips);
            switch (action.verb) {
            case ReplayVerb::fold: pill.act = "Fold"; break;
            case ReplayVerb::check: pill.act = "Check"; break;
            case ReplayVerb::call: pill.act = "Call"; break;
            case ReplayVerb::bet: pill.act = "Bet " + bigBlinds(action.amountChips, plan.bigBlindChips); break;
            case ReplayVerb::raise: pill.act = "Raise " + bigBlinds(action.amountChips, plan.bigBlindChips); break;
            case ReplayVerb::post: break;
            }
            pill.isAggression = action.verb == ReplayVerb::bet || action.verb == ReplayVerb::raise;
            pill.action = index;
            pill.street = street.street;
            row.pills.push_back(std::move(pill));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

HandBlockDisplay::Strip HandBlockDisplay::stripPills(const std::vector<CompactRow>& rows,
                                                     std::optional<HHStreet> cursorStreet,
                                                     std::optional<std::int64_t> cursorAction)
{
    Strip strip;
    std::vector<std::size_t> pills;
    for (const CompactRow& row : rows) {
        strip.elements.emplace_back(row.name);
        for (const StripPill& pill : row.pills) {
            pills.push_back(strip.elements.size());
            strip.elements.emplace_back(pill);
        }
    }
    if (pills.empty() || (!cursorStreet && !cursorAction))
        return strip;
    const auto pillAt = [&strip](std::size_t index) -> const StripPill& {
        return std::get<StripPill>(strip.elements[index]);
    };
    if (cursorAction)
        for (const std::size_t index : pills)
            if (pillAt(index).action == cursorAction) {
                strip.cursor = index;
                return strip;
            }
    strip.cursor = pills.back();
    if (cursorStreet) {
        for (auto it = pills.rbegin(); it != pills.rend(); ++it)
            if (const std::optional<HHStreet> street = pillAt(*it).street; street && *street <= *cursorStreet) {
                strip.cursor = *it;
                break;
            }
    }
    return strip;
}

} // namespace corvane
