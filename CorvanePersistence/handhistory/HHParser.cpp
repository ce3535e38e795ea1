/*
 * Turns single lines of an export, or parts of them, into seats, winners, shown cards, actions,
 * dates and amounts. Seats, winners and actions share one money path: each cuts out the amount's
 * text and hands it to parseAmount, which strips commas and picks the chip or the cent reader by
 * unit. A value that does not fit comes back as an empty optional, which the callers here pass on
 * instead of putting a default in its place. Player lines take two steps: splitPlayer separates a
 * seated name from the rest, then parseShow or parseAction reads that rest.
 */
#include "CorvanePersistence/handhistory/HHParser.h"

#include "CorvanePersistence/handhistory/HHSeatIndex.h"
#include "CorvanePersistence/handhistory/HHText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace corvane::HHParser {

namespace {

// A plain range check, so bytes above 127 count as non-digits whether char is signed or not, and
// the locale plays no part.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Empty text passes, so callers that need at least one digit test for emptiness themselves.
bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

// Digits only, no sign, within 64 bits.
std::optional<std::int64_t> parseUnsigned(std::string_view digits)
{
    // std::from_chars would accept a leading minus for a signed type, so the digit check comes
    // first.
    if (digits.empty() || !allDigits(digits))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Text of digits alone can still exceed 64 bits, which from_chars reports through ec.
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// Works in integers as dollars * 100 + fraction, so nothing is rounded: "$12.5" gives 12 * 100 +
// 50 = 1250. Digits are required on both sides of a dot, so "$.50" and "$5." are refused.
std::optional<std::int64_t> parseCents(std::string_view text)
{
    if (!text.starts_with('$'))
        return std::nullopt;
    text.remove_prefix(1);
    const std::size_t dot = text.find('.');
    const std::string_view dollarsText = text.substr(0, dot);
    const auto dollars = parseUnsigned(dollarsText);
    if (!dollars)
        return std::nullopt;
    std::int64_t cents = 0;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (fraction.empty() || fraction.size() > 2 || !allDigits(fraction))
            return std::nullopt;
        cents = fraction.size() == 1 ? (fraction[0] - '0') * 10 : (fraction[0] - '0') * 10 + (fraction[1] - '0');
    }
    std::int64_t amount = 0;
    // A dollar figure too large for 64-bit cents becomes an absent value here; plain signed
    // arithmetic would be undefined on overflow.
    if (__builtin_mul_overflow(*dollars, std::int64_t{100}, &amount) || __builtin_add_overflow(amount, cents, &amount))
        return std::nullopt;
    return amount;
}

} // namespace

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        result.push_back(line);
        // Tested after the push, so the text behind the last line feed is kept too: "a\r\nb\n"
        // gives "a", "b" and an empty line.
        if (end == std::string_view::npos)
            return result;
        start = end + 1;
    }
}

std::optional<std::int64_t> parseDecimal(std::string_view text)
{
    const std::string_view signedText = text;
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars takes no plus sign, so positive input goes on without it. A second sign, as in
    // "+-5", then fails the digit check.
    if (!negative)
        return parseUnsigned(text);
    if (text.empty() || !allDigits(text))
        return std::nullopt;
    // Read with the sign so that the lowest 64-bit value fits.
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (ec != std::errc{} || end != signedText.data() + signedText.size())
        return std::nullopt;
    return value;
}

// The comma-free copy may be local because the result is a number, not a view into it. "1,500" in
// chips gives 1500, and "$1,500" in cents gives 150000.
std::optional<std::int64_t> parseAmount(std::string_view text, HHMoneyUnit unit)
{
    std::string plain;
    plain.reserve(text.size());
    for (const char c : text)
        if (c != ',')
            plain.push_back(c);
    return unit == HHMoneyUnit::chips ? parseDecimal(plain) : parseCents(plain);
}

// An empty pair still adds an empty group, so group positions match bracket positions, and an
// opening bracket that is never closed ends the scan. "[Ah Kd] [] [Qs" gives {Ah, Kd} and {}.
std::vector<std::vector<std::string_view>> bracketGroups(std::string_view line)
{
    std::vector<std::vector<std::string_view>> groups;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = line.find('[', pos);
        if (open == std::string_view::npos)
            return groups;
        const std::size_t close = line.find(']', open + 1);
        if (close == std::string_view::npos)
            return groups;
        std::vector<std::string_view>& group = groups.emplace_back();
        const std::string_view inside = line.substr(open + 1, close - open - 1);
        std::size_t start = 0;
        while (start < inside.size()) {
            const std::size_t space = inside.find(' ', start);
            const std::size_t end = space == std::string_view::npos ? inside.size() : space;
            // Repeated spaces would otherwise add empty texts to the group.
            if (end > start)
                group.push_back(inside.substr(start, end - start));
            start = end + 1;
        }
        pos = close + 1;
    }
}

// The caller must already have matched "Seat ", because the number is read from offset 5 without
// testing the word. In "Seat 3: Hero (1,500 in chips)" the colon is at 6 and the last " (" at 12,
// so the name is the 4 characters from 8 and the chips text is "1,500".
std::optional<ParsedSeat> parseSeat(std::string_view line, HHMoneyUnit unit)
{
    const std::size_t colon = line.find(": ");
    // Searched from the end, so a name may itself contain " (".
    const std::size_t paren = line.rfind(" (");
    // The position test keeps the name's length from wrapping below zero, and the size test keeps
    // substr(5) from throwing.
    if (colon == std::string_view::npos || paren == std::string_view::npos || paren < colon + 2 || line.size() < 5)
        return std::nullopt;
    const std::size_t numberEnd = line.find(':', 5);
    const auto number = parseDecimal(line.substr(5, numberEnd - 5));
    if (!number)
        return std::nullopt;
    const std::string_view afterParen = line.substr(paren + 2);
    const auto chips = parseAmount(afterParen.substr(0, afterParen.find(' ')), unit);
    if (!chips)
        return std::nullopt;
    const std::string_view name = line.substr(colon + 2, paren - colon - 2);
    if (name.empty())
        return std::nullopt;
    return ParsedSeat{*number, std::string(name), *chips};
}

std::optional<ParsedWinner> parseCollect(std::string_view line, std::span<const ParsedSeat> seats, HHMoneyUnit unit)
{
    constexpr std::string_view collected = " collected ";
    const std::size_t at = line.find(collected);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view player = line.substr(0, at);
    // The text before " collected " must equal a seated name in full, so other lines that contain
    // the word yield no winner.
    if (std::ranges::none_of(seats, [&](const ParsedSeat& seat) { return seat.name == player; }))
        return std::nullopt;
    return parseCollected(player, line.substr(at + collected.size()), unit);
}

// The text after " from " is not examined, so the pot's name has no effect on the result.
std::optional<ParsedWinner> parseCollected(std::string_view player, std::string_view rest, HHMoneyUnit unit)
{
    const std::size_t from = rest.find(" from ");
    if (from == std::string_view::npos)
        return std::nullopt;
    const auto amount = parseAmount(rest.substr(0, from), unit);
    if (!amount)
        return std::nullopt;
    return ParsedWinner{std::string(player), *amount};
}

// Builds an index for this one call, copying the names. The returned views point into line, so
// they outlive that temporary; for many lines of one hand, a single index passed to the other
// overload saves the rebuilding.
std::optional<PlayerSplit> splitPlayer(std::string_view line, std::span<const ParsedSeat> seats)
{
    return splitPlayer(line, HHSeatIndex(seats));
}

std::optional<PlayerSplit> splitPlayer(std::string_view line, const HHSeatIndex& seats)
{
    const auto player = seats.longestPrefix(line, ": ");
    if (!player)
        return std::nullopt;
    return PlayerSplit{*player, line.substr(player->size() + 2)};
}

std::optional<ShowResult> parseShow(std::string_view rest)
{
    if (!rest.starts_with("shows ["))
        return std::nullopt;
    auto groups = bracketGroups(rest);
    // "shows []" and a bracket left open both end here, so a result holds at least one card.
    if (groups.empty() || groups.front().empty())
        return std::nullopt;
    ShowResult result;
    for (const std::string_view card : groups.front())
        result.cards.emplace_back(card);
    const std::size_t paren = rest.find(" (");
    // The 3 covers " (" and the final ")". As the last character is ")" and comes after the "(",
    // the length cannot wrap; "()" gives an empty note, not an absent one.
    if (paren != std::string_view::npos && rest.ends_with(')'))
        result.note = std::string(rest.substr(paren + 2, rest.size() - paren - 3));
    return result;
}

std::optional<ParsedAction> parseAction(std::string_view rest, HHStreet street, std::string_view player,
                                        HHMoneyUnit unit)
{
    constexpr std::string_view allIn = " and is all-in";
    // Cut off before anything else, because the words and amounts below must reach the end of the
    // text.
    const bool isAllIn = rest.ends_with(allIn);
    if (isAllIn)
        rest.remove_suffix(allIn.size());

    using Kind = ParsedAction::Kind;
    // An unreadable amount drops the whole action instead of recording it without one.
    const auto withAmount = [&](Kind kind, std::string_view amountText) -> std::optional<ParsedAction> {
        const auto amount = parseAmount(amountText, unit);
        if (!amount)
            return std::nullopt;
        return ParsedAction{street, std::string(player), kind, amount, isAllIn};
    };
    if (rest == "folds")
        return ParsedAction{street, std::string(player), Kind::fold, std::nullopt, isAllIn};
    if (rest == "checks")
        return ParsedAction{street, std::string(player), Kind::check, std::nullopt, isAllIn};
    struct Prefix {
        std::string_view text;
        Kind kind;
    };
    constexpr Prefix prefixes[] = {
        {"calls ", Kind::call},
        {"bets ", Kind::bet},
        {"raises ", Kind::raise},
        {"posts the ante ", Kind::postAnte},
        {"posts small blind ", Kind::postSmallBlind},
        {"posts big blind ", Kind::postBigBlind},
    };
    for (const Prefix& prefix : prefixes) {
        if (!rest.starts_with(prefix.text))
            continue;
        if (prefix.kind != Kind::raise)
            return withAmount(prefix.kind, rest.substr(prefix.text.size()));
        // A raise records the total it reaches, not the increase: "raises $2 to $5" gives 500.
        const std::size_t to = rest.rfind(" to ");
        if (to == std::string_view::npos)
            return std::nullopt;
        return withAmount(Kind::raise, rest.substr(to + 4));
    }
    return std::nullopt;
}

std::optional<std::chrono::sys_seconds> parseDate(std::string_view text)
{
    text = HHText::trimBlanks(text);
    // Fixed width: "yyyy/MM/dd HH:mm:ss", each field exactly its digits.
    constexpr std::string_view pattern = "dddd/dd/dd dd:dd:dd";
    if (text.size() != pattern.size())
        return std::nullopt;
    // This check lets the field reader below subtract '0' without testing again.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] == 'd' ? !isDigit(text[i]) : text[i] != pattern[i])
            return std::nullopt;
    const auto field = [&](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    // year_month_day can hold an impossible date, so ok() must be asked before converting to
    // sys_days; 30 February would otherwise roll over into March.
    const std::chrono::year_month_day day{std::chrono::year{field(0, 4)},
                                          std::chrono::month{static_cast<unsigned>(field(5, 2))},
                                          std::chrono::day{static_cast<unsigned>(field(8, 2))}};
    const int hours = field(11, 2);
    const int minutes = field(14, 2);
    const int seconds = field(17, 2);
    // Year 0 does not exist in the era-based year that "yyyy" reads.
    if (field(0, 4) == 0 || !day.ok() || hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    return std::chrono::sys_days{day} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
           std::chrono::seconds{seconds};
}

// Takes the list by value, so a caller that moves it in, as HHNoteLog::close does, copies no
// notes.
std::vector<std::string> closeNotes(std::vector<std::string> notes, std::int64_t suppressed)
{
    if (suppressed > 0)
        notes.push_back("(+" + std::to_string(suppressed) + " more note(s) suppressed)");
    return notes;
}

} // namespace corvane::HHParser
