/*
 * Turns the texts stored with a spot into board slots, a street, dead cards, tags and overrides,
 * and derives the values written back. The functions keep no state between calls and leave their
 * arguments unchanged. Text that does not fit gives an empty slot, a skipped entry, no value or a
 * default. The flag lookup builds on the override lookup, and the duplicate name on the written
 * name.
 */
#include "CorvanePersistence/library/SpotFields.h"

#include "CorvanePersistence/library/StoredText.h"

#include <algorithm>
#include <set>

namespace corvane {

namespace {

constexpr std::string_view unknownText = "?";
constexpr std::string_view untitled = "Untitled";

} // namespace

SpotFields::BoardSlots SpotFields::boardSlots(const std::vector<std::string>& texts)
{
    BoardSlots slots{};
    for (std::size_t i = 0; i < slots.size() && i < texts.size(); ++i) {
        if (texts[i] == unknownText)
            slots[i].isUnknown = true;
        else
            slots[i].card = Card::from(texts[i]);
    }
    return slots;
}

std::vector<std::string> SpotFields::boardSlotTexts(const BoardSlots& slots)
{
    std::vector<std::string> texts;
    // isUnknown is tested first, so a slot with both the flag and a card set is written as the
    // unknown card.
    for (const BoardSlot& slot : slots)
        texts.push_back(slot.isUnknown ? std::string(unknownText) : slot.card ? slot.card->description() : "");
    return texts;
}

HHStreet SpotFields::boardStreet(const std::vector<std::string>& texts)
{
    std::size_t run = 0;
    // Counting stops at the first text that is no card, so three cards, a gap and a fifth card
    // give a run of 3, the flop.
    while (run < texts.size() && run < BOARD_SLOT_NB && Card::from(texts[run]))
        ++run;
    return run == 5 ? HHStreet::river : run == 4 ? HHStreet::turn : run == 3 ? HHStreet::flop : HHStreet::preflop;
}

std::vector<Card> SpotFields::deadCards(const std::vector<std::string>& texts)
{
    std::vector<Card> cards;
    std::uint64_t seen = 0;
    for (const auto& text : texts) {
        const auto card = Card::from(text);
        if (!card || (seen & card->mask()))
            continue;
        seen |= card->mask();
        cards.push_back(*card);
        if (cards.size() == maxDeadCards)
            break;
    }
    return cards;
}

std::vector<std::string> SpotFields::tags(const std::vector<std::string>& tags)
{
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const auto& tag : tags) {
        // The cut can leave a space at its end: 39 letters, a space and more text, cut to 40, end
        // in that space, which the second trim removes.
        const auto cut = StoredText::trimmed(StoredText::prefix(StoredText::trimmed(tag), maxTagLength));
        // The folded form serves only for comparison; the first spelling met is the one kept.
        if (cut.empty() || !seen.insert(StoredText::folded(cut)).second)
            continue;
        result.emplace_back(cut);
    }
    return result;
}

std::optional<std::string> SpotFields::overrideValue(const std::map<std::string, std::string>& overrides,
                                                     std::string_view key)
{
    if (std::ranges::find(overrideKeys, key) == overrideKeys.end())
        return std::nullopt;
    const auto it = overrides.find(std::string(key));
    if (it == overrides.end())
        return std::nullopt;
    return it->second;
}

std::optional<bool> SpotFields::overrideFlag(const std::map<std::string, std::string>& overrides, std::string_view key)
{
    const auto value = overrideValue(overrides, key);
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

int SpotFields::selectedSeat(std::int64_t activeSlot, const SeatFields::PresentSeats& present)
{
    // The range test comes before the index, so a stored -1 or a slot that is too large falls back
    // to the first seat present.
    if (activeSlot >= 0 && activeSlot < SeatFields::SEAT_NB && present[static_cast<std::size_t>(activeSlot)])
        return static_cast<int>(activeSlot);
    for (int seat = 0; seat < SeatFields::SEAT_NB; ++seat)
        if (present[static_cast<std::size_t>(seat)])
            return seat;
    return 0;
}

std::string SpotFields::writtenName(std::string_view name)
{
    return std::string(name.empty() ? untitled : name);
}

std::string SpotFields::duplicateName(std::string_view name)
{
    return writtenName(name) + " copy";
}

std::int64_t SpotFields::writtenSchemaVersion(std::int64_t stored)
{
    return std::max<std::int64_t>(stored, 2);
}

bool SpotFields::isUntitledName(std::string_view name)
{
    if (name.empty() || name == untitled)
        return true;
    // The minimum length asks for at least one character after the space: "Untitled " has 9
    // characters and fails, "Untitled 7" has 10. Without it the digit test would pass on an empty
    // rest.
    if (!name.starts_with(untitled) || name.size() < untitled.size() + 2 || name[untitled.size()] != ' ')
        return false;
    return std::ranges::all_of(name.substr(untitled.size() + 1), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace corvane
