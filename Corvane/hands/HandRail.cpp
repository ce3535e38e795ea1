#include "Corvane/hands/HandRail.h"

#include "Corvane/app/NumberFormat.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace corvane {

namespace {

using Plan = SpotReplayStore::Plan;

std::string streetMark(HHStreet street)
{
    switch (street) {
    case HHStreet::preflop: return "P";
    case HHStreet::flop: return "F";
    case HHStreet::turn: return "T";
    case HHStreet::river: return "R";
    }
    return {};
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

std::string nameOf(const std::map<std::string, std::string>& names, const std::string& playerID)
{
    const auto found = names.find(playerID);
    return found == names.end() ? playerID : found->second;
}

std::string verbText(const SpotReplayStore::ActionPlan& action, std::int64_t bigBlind)
{
    const std::string amount = HandBlockDisplay::bbNumber(action.amountChips, bigBlind);
    switch (action.verb) {
    case ReplayVerb::post: return "posts " + amount;
    case ReplayVerb::fold: return "folds";
    case ReplayVerb::check: return "checks";
    case ReplayVerb::call: return "calls";
    case ReplayVerb::bet: return "bets " + amount;
    case ReplayVerb::raise: return "raises " + amount;
    }
    return {};
}

HandRail::Step endStep(const HandBlockDisplay::Row& last, std::size_t streetCount)
{
    HandRail::Step step;
    step.kind = HandRail::Kind::showdown;
    step.streetIndex = streetCount;
    step.mark = last.title == "HAND OVER" ? "End" : "SD";
    step.caption = lowered(last.title);
    std::string winners;
    for (const HandBlockDisplay::Entry& entry : last.entries) {
        if (!entry.isWinner)
            continue;
        if (!winners.empty())
            winners += " · ";
        winners += entry.who + " " + entry.text;
    }
    if (!winners.empty())
        step.caption += " — " + winners;
    return step;
}

} // namespace

std::vector<HandRail::Step> HandRail::steps(const Plan& plan, const std::vector<HandBlockDisplay::Row>& rows,
                                            const HandBlockDisplay::Aliases& aliases, const std::string& source)
{
    std::vector<Step> steps;
    if (plan.players.empty() || plan.streets.empty())
        return steps;
    const std::map<std::string, std::string> names = HandBlockDisplay::displayNames(plan, aliases, source);

    const auto antePayer = SpotReplayStore::bigBlindAntePayer(plan);
    const bool anteStep = antePayer && plan.streets.front().street == HHStreet::preflop;
    if (anteStep)
        steps.push_back({Kind::ante, 0, std::nullopt, HHStreet::preflop, "P",
                         nameOf(names, antePayer->playerID) + " posts ante "
                             + HandBlockDisplay::bbNumber(plan.anteChips, plan.bigBlindChips)});

    std::size_t dealt = 0;
    for (std::size_t i = 0; i < plan.streets.size(); ++i) {
        const SpotReplayStore::StreetPlan& played = plan.streets[i];
        bool marked = played.street == HHStreet::preflop && anteStep && i == 0;
        if (played.street != HHStreet::preflop) {
            steps.push_back({Kind::deal, i, std::nullopt, played.street, streetMark(played.street),
                             dealCaption(played.street, played.boardSlice, dealt)});
            marked = true;
        }
        dealt = std::max(dealt, played.boardSlice.size());

        const std::vector<HandBlockDisplay::Entry> none;
        const std::vector<HandBlockDisplay::Entry>& entries
            = i < rows.size() && rows[i].street == played.street ? rows[i].entries : none;
        std::size_t nextEntry = 0;
        for (std::size_t j = 0; j < played.actions.size(); ++j) {
            const SpotReplayStore::ActionPlan& action = played.actions[j];
            Step step{action.verb == ReplayVerb::post ? Kind::post : Kind::action, i, j, played.street,
                      std::nullopt, {}};
            if (!marked) {
                step.mark = streetMark(played.street);
                marked = true;
            }
            if (action.verb == ReplayVerb::post)
                step.caption = nameOf(names, action.playerID) + " " + verbText(action, plan.bigBlindChips);
            else if (nextEntry < entries.size())
                step.caption = entries[nextEntry++].who + " " + verbText(action, plan.bigBlindChips);
            else
                step.caption = nameOf(names, action.playerID);
            steps.push_back(std::move(step));
        }
    }
    if (rows.size() == plan.streets.size() + 1)
        steps.push_back(endStep(rows.back(), plan.streets.size()));
    return steps;
}

std::string HandRail::dealCaption(HHStreet street, const std::vector<std::string>& board, std::size_t dealt)
{
    std::string caption(rawValue(street));
    for (std::size_t k = std::min(dealt, board.size()); k < board.size(); ++k)
        caption += " " + HandBlockDisplay::cardsWithSuitSymbols({board[k]});
    return caption;
}

std::string HandRail::stepLabel(const std::vector<Step>& steps, std::size_t index)
{
    if (index >= steps.size())
        return {};
    return steps[index].caption + " · " + std::string(NumberFormat::grouped(std::int64_t(index) + 1).view()) + "/"
           + std::string(NumberFormat::grouped(std::int64_t(steps.size())).view());
}

std::optional<std::optional<HHStreet>> HandRail::streetChange(std::size_t from, std::size_t to,
                                                              const std::vector<Step>& steps)
{
    if (from >= steps.size() || to >= steps.size())
        return std::nullopt;
    if (steps[from].street == steps[to].street)
        return std::nullopt;
    return steps[to].street;
}

std::optional<HandRail::Move> HandRail::move(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Left: return Move::back;
    case Qt::Key_Right: return Move::forward;
    case Qt::Key_Space: return Move::playPause;
    default: return std::nullopt;
    }
}

std::string HandRail::speedLabel(double speed)
{
    const std::optional<NumberFormat::Decimal> value = NumberFormat::Decimal::of(speed);
    if (!value)
        return "—";
    return std::string(NumberFormat::decimal(*value, true).view()) + "×";
}

double HandRail::speedPillWidth(double scale, const QFont& railFont)
{
    QFont font = railFont;
    font.setWeight(speedPillStyle.measuredWeight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, speedPillStyle.tracking * scale);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const double speed : speeds)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(speedLabel(speed))));
    return std::ceil(6 * scale + widest);
}

void HandRailPosition::seed(const std::optional<Uuid>& spotID, std::optional<HHStreet> cursorStreet,
                            const std::vector<HandRail::Step>& steps)
{
    if (steps.empty())
        return;
    if (seeded && spot == spotID && cursor == cursorStreet && index < steps.size())
        return;
    seeded = true;
    spot = spotID;
    cursor = cursorStreet;
    index = steps.size() - 1;
    if (!cursorStreet)
        return;
    for (std::size_t k = steps.size(); k-- > 0;)
        if (steps[k].street == cursorStreet) {
            index = k;
            return;
        }
}

} // namespace corvane
