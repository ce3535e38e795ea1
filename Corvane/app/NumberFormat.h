#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The number texts of the interface. They never follow the user's locale: "." is the
// decimal point, "," groups digits from 10,000 up, and rounding works on the exact decimal
// a double shows with 15 significant digits, so 1.005 rounds like the 1.005 the user reads.
// A value that cannot be shown (infinite, not a number, outside 64-bit tenths) reads "—".
namespace NumberFormat {

// How an equity was computed, and so how precisely it is shown.
enum class EquityMethod : std::uint8_t {
    exact,    // full enumeration: percents with one decimal
    estimate, // sampling: whole percents
};

// An exact base-10 number: mantissa × 10^exponent.
struct Decimal {
    std::int64_t mantissa = 0;
    int exponent = 0;

    // The decimal that "%.15g" writes for the value; nothing for infinity and not-a-number.
    static std::optional<Decimal> of(double value);
};

// A short text held in place, so that formatting a grid of numbers allocates nothing.
class Text {
public:
    static constexpr std::size_t capacity = 40;

    Text() = default;
    explicit Text(std::string_view text) { append(text); }

    std::string_view view() const { return {mChars.data(), mSize}; }
    QString toQString() const { return QString::fromUtf8(mChars.data(), qsizetype(mSize)); }

    void append(std::string_view part);
    void append(char c) { append(std::string_view(&c, 1)); }

    bool operator==(std::string_view other) const { return view() == other; }

private:
    std::array<char, capacity> mChars{};
    std::uint8_t mSize = 0;
};

// Digits, with "," every three digits from 10000 up (9999, 10,000, -12,345).
Text grouped(std::int64_t value);

// value units of 10^-decimals as fixed-point text: 1205 with 2 decimals is "12.05"; trimZeros
// drops trailing fraction zeros (250, 1 decimal: "25"). Decimals above 18 read "—".
Text scaled(std::int64_t value, int decimals, bool trimZeros, bool grouped);

// One or two fraction digits as needed: "0.12", "2.3", "12"; "<0.01" for tiny positives and
// "0" for tiny negatives.
Text decimal(Decimal value, bool grouped);

Text number(double value, bool grouped);
inline Text number(double value)
{
    return number(value, true);
}
inline Text plainNumber(double value)
{
    return number(value, false);
}

// A percent (0 to 100) with one decimal, or "<0.1%" / ">99.9%" near the ends.
Text percent(double value);
// percent(value) for exact equities, a whole percent without limit texts for estimates.
Text percent(double value, EquityMethod method);
// The text of a percent whose tenths are already chosen; the limit texts test the percent itself.
Text percentText(Decimal value, std::int64_t tenths);

// Win, tie and loss percents as three texts that add up to exactly 100 %: the units lost to
// rounding go to the largest remainders, the earlier position first on a tie.
std::array<Text, 3> equityLine(double win, double tie, double loss, EquityMethod method);

// A fraction of a whole (1 is 100 %) with as few digits as needed: "25%", "12.3%", "<0.1%".
Text share(double fraction);

// "$2.50" for 250 cents, "-$2.50" for -250.
Text dollars(std::int64_t cents);

// Chip counts: plain up to 999, then "1.2k", "999.9k", "1M", "12,345.7M".
Text compact(std::int64_t value);

// The difference of the two values in tenths, each rounded first; 0 when either cannot be shown.
std::int64_t tenthsDifference(double a, double b);

} // namespace NumberFormat

// "1 combo", "0.5 combos", "12,040 hands": the noun when the count shows as "1", otherwise the
// plural (the noun with "s" when none is given).
QString countNoun(QStringView noun, double count, std::optional<QStringView> plural = std::nullopt);
QString pluralized(QStringView noun, std::int64_t count, std::optional<QStringView> plural = std::nullopt);

} // namespace corvane
