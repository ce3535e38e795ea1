/*
 * Decides which parsed hands the import picker lists, which it picks at first and what its header
 * says. A hand passes when its final street is on, when it has a showdown if those are asked for,
 * and when the search text occurs in its id or in Hero's cards. The instance methods use the
 * current settings, while initialSelection and start apply a default filter through the same
 * matches. Nothing is cached: results are worked out anew from the hands passed in.
 */
#include "Corvane/hands/HHPickerFilter.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <algorithm>
#include <cctype>

namespace corvane {

namespace {

// Goes byte by byte. The unsigned char is needed because std::tolower is undefined for most
// negative values, which a plain char of UTF-8 text can hold.
std::string lowered(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<HHPickerFilter::Segment> HHPickerFilter::Segment::allCases()
{
    std::vector<Segment> segments;
    for (const HHStreet street : allHHStreets)
        segments.push_back({street});
    segments.push_back({std::nullopt});
    return segments;
}

bool HHPickerFilter::isOn(const Segment& segment) const
{
    return segment.street ? streets.contains(*segment.street) : showdownOnly;
}

namespace {

// The query as matched: trimmed and lower-cased.
std::string wantedText(const std::string& query)
{
    return lowered(QString::fromStdString(query).trimmed().toStdString());
}

} // namespace

bool HHPickerFilter::matches(const ParsedHand& hand) const
{
    return matches(hand, wantedText(query));
}

// The conditions must all hold, and the text search comes last. wanted has to come from
// wantedText: an upper-case letter in it would find nothing in the lowered texts.
bool HHPickerFilter::matches(const ParsedHand& hand, const std::string& wanted) const
{
    if (!streets.contains(HHImportAssembly::finalStreet(hand)))
        return false;
    if (showdownOnly && hand.shows.empty())
        return false;
    if (wanted.empty())
        return true;
    if (lowered(hand.id).find(wanted) != std::string::npos)
        return true;
    const auto cards = HHImportAssembly::heroCardTexts(hand.heroCards);
    std::string together;
    std::string spaced;
    // Two spellings are searched, so As and Kd are found by "askd" and by "as kd". The higher card
    // stands first, so "kdas" does not find them.
    for (const std::string& card : cards) {
        together += card;
        spaced += (spaced.empty() ? "" : " ") + card;
    }
    return lowered(together).find(wanted) != std::string::npos || lowered(spaced).find(wanted) != std::string::npos;
}

// The pointers lead into hands, so they hold only while that vector lives and is not changed.
std::vector<const ParsedHand*> HHPickerFilter::apply(const std::vector<ParsedHand>& hands) const
{
    std::vector<const ParsedHand*> shown;
    const std::string wanted = wantedText(query);
    for (const ParsedHand& hand : hands)
        if (matches(hand, wanted))
            shown.push_back(&hand);
    return shown;
}

std::set<std::string> HHPickerFilter::initialSelection(const std::vector<ParsedHand>& hands,
                                                       const std::set<std::string>& excluding)
{
    // A default filter, whatever the picker shows now: flop, turn and river on, no showdown
    // condition and no search text.
    const HHPickerFilter starting;
    std::set<std::string> selection;
    for (const ParsedHand& hand : hands)
        if (starting.matches(hand) && !excluding.contains(hand.id))
            selection.insert(hand.id);
    return selection;
}

// Indexes, unlike pointers, stay right when the hands are moved or copied elsewhere. Two hands
// with one id give two entries in shown but one in picked, which is a set.
HHPickerFilter::Start HHPickerFilter::start(const std::vector<ParsedHand>& hands)
{
    const HHPickerFilter starting;
    Start start;
    for (std::size_t index = 0; index < hands.size(); ++index) {
        if (!starting.matches(hands[index]))
            continue;
        start.shown.push_back(index);
        start.picked.insert(hands[index].id);
    }
    return start;
}

std::set<std::string> HHPickerFilter::selectionAdding(const std::vector<const ParsedHand*>& hands,
                                                      std::set<std::string> selection)
{
    for (const ParsedHand* hand : hands)
        selection.insert(hand->id);
    return selection;
}

QString HHPickerFilter::potText(const ParsedHand& hand)
{
    if (hand.totalPot < 1 || hand.bigBlind < 1)
        return QStringLiteral("\u2014");
    return QString::fromStdString(HandBlockDisplay::bbNumber(hand.totalPot, hand.bigBlind)) + QStringLiteral(" bb");
}

HHPickerFilter::Order HHPickerFilter::order(const std::vector<ParsedHand>& hands)
{
    const auto time = [](const ParsedHand& hand) { return hand.timestamp; };
    // The order of the two tests matters: an empty list, a single hand or hands of one time pass
    // both, and so count as newest first.
    if (std::ranges::is_sorted(hands, std::ranges::greater{}, time))
        return Order::newestFirst;
    if (std::ranges::is_sorted(hands, std::ranges::less{}, time))
        return Order::oldestFirst;
    return Order::mixed;
}

namespace {

QString orderWords(HHPickerFilter::Order order)
{
    switch (order) {
    case HHPickerFilter::Order::newestFirst: return QStringLiteral("newest first");
    case HHPickerFilter::Order::oldestFirst: return QStringLiteral("oldest first");
    case HHPickerFilter::Order::mixed: break;
    }
    return QStringLiteral("file order");
}

} // namespace

QString HHPickerFilter::orderHelp(const std::vector<ParsedHand>& hands)
{
    QString help = QStringLiteral("File order preserved \u2014 ");
    switch (order(hands)) {
    case Order::newestFirst: return help + QStringLiteral("newest first, as GG exports");
    case Order::oldestFirst: return help + QStringLiteral("oldest first");
    case Order::mixed: break;
    }
    return help + QStringLiteral("not in time order");
}

QString HHPickerFilter::header(std::int64_t shown, const std::vector<ParsedHand>& all, std::int64_t skipped,
                               const std::vector<std::string>& notes)
{
    // The first hand's unit speaks for the whole list, and an empty list reads as chips.
    const bool money = !all.empty() && all.front().moneyUnit == HHMoneyUnit::cents;
    QString line = orderWords(order(all)) + QStringLiteral(" \u00B7 ") + NumberFormat::grouped(shown).toQString() +
                   QStringLiteral(" of ") + NumberFormat::grouped(std::int64_t(all.size())).toQString() +
                   QStringLiteral(" shown \u00B7 pot shown in ") +
                   (money ? QStringLiteral("money") : QStringLiteral("chips")) + QStringLiteral(" and big blinds");
    if (skipped > 0)
        line += QStringLiteral(" \u00B7 ") + NumberFormat::grouped(skipped).toQString() + QStringLiteral(" skipped");
    if (!notes.empty())
        line += QStringLiteral(" \u00B7 ") + pluralized(u"parser note", std::int64_t(notes.size()));
    return line;
}

} // namespace corvane
