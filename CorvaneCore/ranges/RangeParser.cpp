/*
 * Reads hand notation such as "77+, A5s, KQo" and gives the named grid cells weight 1. The text is
 * split into tokens; each is upper-cased, read as one or two classes and expanded into cell
 * indexes, which are then set on the grid. A token that does not fit the notation yields no cells
 * and is passed over without an error. Ranks are handled as grid positions, ace 0 to two 12, so a
 * higher rank is a smaller number.
 */
#include "CorvaneCore/ranges/RangeParser.h"

#include "CorvaneCore/base/Utf8.h"
#include "CorvaneCore/base/WhiteSpace.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace corvane {

namespace {

// A class without a suffix is "both": AK names the suited and the offsuit cell.
enum class Kind { both, suited, offsuit };

// A class of the notation by grid positions: high <= low, equal for a pair.
struct NotationClass {
    int high;
    int low;
    Kind kind;

    bool isPair() const { return high == low; }
};

// The longest accepted token, "AKS-AQS", has seven characters.
constexpr std::size_t MAX_TOKEN_LENGTH = 7;

// Printable ASCII other than the space is never white space: the fast path of the
// word scan.
bool isPlainWordByte(char c)
{
    // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (too large), and so
    // get the full white space check.
    return c > ' ' && c < 0x7F;
}

// The grid position of an upper-case rank letter, -1 for any other character.
constexpr std::array<std::int8_t, 128> letterPositions = [] {
    std::array<std::int8_t, 128> positions{};
    positions.fill(-1);
    for (const Rank rank : allRanks)
        positions[static_cast<unsigned char>(letter(rank))] = std::int8_t(gridPosition(rank));
    return positions;
}();

int gridPositionOfLetter(char c)
{
    // The cast turns a negative char into 128 to 255, which the bounds check then refuses.
    const auto byte = static_cast<unsigned char>(c);
    return byte < letterPositions.size() ? letterPositions[byte] : -1;
}

// Reads a class at pos, moving pos past it.
std::optional<NotationClass> readClass(std::string_view text, std::size_t& pos)
{
    // pos must not exceed the text's size, or the unsigned subtraction would wrap.
    if (text.size() - pos < 2)
        return std::nullopt;
    const int a = gridPositionOfLetter(text[pos]);
    const int b = gridPositionOfLetter(text[pos + 1]);
    if (a < 0 || b < 0)
        return std::nullopt;
    // Sorting the positions accepts either order of ranks: "KA" reads as AK.
    NotationClass result{std::min(a, b), std::max(a, b), Kind::both};
    pos += 2;
    if (pos < text.size() && (text[pos] == 'S' || text[pos] == 'O')) {
        // Pairs take no suffix, so "AAs" is refused. pos has already moved by then, and the
        // callers drop the whole token.
        if (result.isPair())
            return std::nullopt;
        result.kind = text[pos] == 'S' ? Kind::suited : Kind::offsuit;
        ++pos;
    }
    return result;
}

void addClass(RangeParser::TokenCells& cells, int high, int low, Kind kind)
{
    // The most one token adds is 24 cells, for "A2+": twelve lower ranks, suited and offsuit.
    // TokenCells must have room for that.
    auto add = [&](int row, int col) { cells.index[cells.size++] = std::uint8_t(row * GRID_SIZE + col); };
    if (high == low) {
        add(high, high);
        return;
    }
    // Suited cells lie above the diagonal and offsuit cells mirror them below: AKs is row 0,
    // column 1, index 1, and AKo is row 1, column 0, index 13.
    if (kind != Kind::offsuit)
        add(high, low);
    if (kind != Kind::suited)
        add(low, high);
}

RangeParser::TokenCells plusExpansion(const NotationClass& c)
{
    RangeParser::TokenCells cells;
    if (c.isPair()) {
        // 99 is position 5, so "99+" adds positions 0 to 5, AA down to 99.
        for (int i = 0; i <= c.high; ++i)
            addClass(cells, i, i, c.kind);
    } else {
        // The high card stays fixed while the low one climbs to just beneath it: "ATs+" has high 0
        // and low 4, giving AKs, AQs, AJs and ATs.
        for (int k = c.high + 1; k <= c.low; ++k)
            addClass(cells, c.high, k, c.kind);
    }
    return cells;
}

RangeParser::TokenCells dashExpansion(const NotationClass& x, const NotationClass& y)
{
    RangeParser::TokenCells cells;
    if (x.isPair()) {
        if (!y.isPair())
            return cells;
        // The ends may come in either order: "TT-77" and "77-TT" both cover positions 4 to 7.
        for (int i = std::min(x.high, y.high); i <= std::max(x.high, y.high); ++i)
            addClass(cells, i, i, x.kind);
        return cells;
    }
    // Both ends need the same high card and suffix; "AQs-AJ" and "AQs-KJs" give no cells.
    if (y.isPair() || y.high != x.high || y.kind != x.kind)
        return cells;
    for (int k = std::min(x.low, y.low); k <= std::max(x.low, y.low); ++k)
        addClass(cells, x.high, k, x.kind);
    return cells;
}

// Upper-cases an ASCII token; the long s (U+017F) upper-cases to "S". Nothing for any
// other non-ASCII character, none of which can be part of an accepted token; malformed
// UTF-8 is never part of one either.
std::optional<std::string_view> upperCased(std::string_view token, std::array<char, MAX_TOKEN_LENGTH>& buffer)
{
    constexpr char32_t LONG_S = 0x017F;
    std::size_t size = 0;
    for (std::size_t i = 0; i < token.size();) {
        const Utf8::Decoded d = Utf8::decode(token, i);
        char c;
        if (d.wellFormed && d.codePoint < 0x80)
            c = char(d.codePoint >= 'a' && d.codePoint <= 'z' ? d.codePoint - 'a' + 'A' : d.codePoint);
        else if (d.wellFormed && d.codePoint == LONG_S)
            c = 'S';
        else
            return std::nullopt;
        // The limit counts characters written, not bytes read, because a long s takes two bytes in
        // the token but one here.
        if (size == buffer.size())
            return std::nullopt;
        buffer[size++] = c;
        i += d.length;
    }
    return std::string_view(buffer.data(), size);
}

} // namespace

// The view handed to f may point into a buffer that the next joined token overwrites, so f must
// copy what it wants to keep.
void RangeParser::forEachToken(std::string_view text, const std::function<void(std::string_view)>& f)
{
    // A token is one word, or words of one comma piece joined around colons; only
    // joined tokens are copied.
    std::string joined;
    std::string_view current;
    bool haveCurrent = false;
    bool currentIsJoined = false;
    bool previousEndsWithColon = false;
    auto flush = [&] {
        if (haveCurrent)
            f(currentIsJoined ? std::string_view(joined) : current);
        haveCurrent = false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ',') {
            // Flushing at the comma keeps a colon from joining across it: "AA:,KK" gives "AA:" and
            // "KK".
            flush();
            ++i;
            continue;
        }
        if (const std::size_t space = whiteSpaceLengthAt(text, i)) {
            i += space;
            continue;
        }
        // The byte here is neither a comma nor white space, so the word is never empty, as front()
        // and back() below require.
        const std::size_t start = i;
        while (i < text.size() && text[i] != ',' && (isPlainWordByte(text[i]) || whiteSpaceLengthAt(text, i) == 0))
            ++i;
        const std::string_view word = text.substr(start, i - start);
        // "AA : 0.5" becomes the one token "AA:0.5": the lone colon joins what precedes it, then
        // its own ending joins the next word.
        if (haveCurrent && (previousEndsWithColon || word.front() == ':')) {
            if (!currentIsJoined) {
                joined.assign(current);
                currentIsJoined = true;
            }
            joined += word;
        } else {
            flush();
            current = word;
            haveCurrent = true;
            currentIsJoined = false;
        }
        previousEndsWithColon = word.back() == ':';
    }
    flush();
}

std::vector<std::string> RangeParser::tokens(std::string_view text)
{
    std::vector<std::string> result;
    forEachToken(text, [&](std::string_view token) { result.emplace_back(token); });
    return result;
}

RangeParser::TokenCells RangeParser::cellsOf(std::string_view token)
{
    // The upper-cased view points into this buffer, so the buffer must outlive the reading below.
    std::array<char, MAX_TOKEN_LENGTH> buffer;
    const auto upper = upperCased(token, buffer);
    if (!upper)
        return {};
    const std::string_view text = *upper;
    std::size_t pos = 0;
    const auto first = readClass(text, pos);
    if (!first)
        return {};
    if (pos == text.size()) {
        TokenCells cells;
        addClass(cells, first->high, first->low, first->kind);
        return cells;
    }
    // The plus must end the token; "99+s" gives nothing.
    if (text[pos] == '+')
        return pos + 1 == text.size() ? plusExpansion(*first) : TokenCells{};
    if (text[pos] != '-')
        return {};
    ++pos;
    const auto second = readClass(text, pos);
    if (!second || pos != text.size())
        return {};
    return dashExpansion(*first, *second);
}

void RangeParser::parse(std::string_view text, HandRange& grid)
{
    // Clearing first makes the text replace the old selection, and an empty text leaves no class
    // selected. This call and each setWeight emit cellsChanged separately, so "22+" emits it 14
    // times.
    grid.clearAll();
    forEachToken(text, [&](std::string_view token) {
        for (const std::uint8_t cell : cellsOf(token))
            grid.setWeight(1.0, cell / GRID_SIZE, cell % GRID_SIZE);
    });
}

} // namespace corvane
