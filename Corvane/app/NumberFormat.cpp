/*
 * Formats numbers as short display text, working on decimal mantissas and exponents instead of
 * binary doubles. A double first passes through Decimal::of, which keeps 15 significant digits;
 * rounded or floored then scales it to whole units, and the append writers turn those into
 * characters. written runs a writer on a fresh Text and puts a dash in its place when the writer
 * answers false, so half-written text is not returned. equityLine assembles its own texts because
 * its three values have to be rounded together. The noun helpers at the end pick singular or
 * plural from the finished text.
 */
#include "Corvane/app/NumberFormat.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

namespace corvane::NumberFormat {

namespace {

constexpr std::string_view emDash = "\u2014";
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();

constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        // After 10^19 this product wraps, which is defined for unsigned values, and the wrapped
        // result is not stored.
        p *= 10;
    }
    return powers;
}();

// The equity line keeps remainders in units of 10^-18 of a shown unit.
constexpr std::uint64_t fixedOne = powersOfTen[18];

std::uint64_t magnitude(std::int64_t v)
{
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude 2^63 has
    // no signed form.
    return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

std::int64_t withSign(bool negative, std::uint64_t m)
{
    // Needs m to be at most int64Max, which rounded and floored ensure before calling.
    return negative ? -std::int64_t(m) : std::int64_t(m);
}

int digitCount(std::uint64_t v)
{
    // Zero counts as one digit. The table bound ends the loop at 20, the length of the longest
    // 64-bit value.
    int n = 1;
    while (n < int(powersOfTen.size()) && v >= powersOfTen[std::size_t(n)])
        ++n;
    return n;
}

// Compares two positive decimals exactly: first by the position of their leading digit,
// then digit by digit with both mantissas widened to the same length (at most 19 digits).
int compareMagnitudes(std::uint64_t ma, long long ea, std::uint64_t mb, long long eb)
{
    const int da = digitCount(ma);
    const int db = digitCount(mb);
    if (da + ea != db + eb)
        return da + ea < db + eb ? -1 : 1;
    // Equal leading positions, so the shorter mantissa is widened. For 0.04, held as
    // 400000000000000 × 10^-16, against 5 × 10^-2, both sums are -1; 5 becomes 500000000000000 and
    // 0.04 is the smaller.
    if (da < db)
        ma *= powersOfTen[std::size_t(db - da)];
    else
        mb *= powersOfTen[std::size_t(da - db)];
    return (ma > mb) - (ma < mb);
}

int compare(Decimal a, Decimal b)
{
    const int sa = (a.mantissa > 0) - (a.mantissa < 0);
    const int sb = (b.mantissa > 0) - (b.mantissa < 0);
    if (sa != sb)
        return sa < sb ? -1 : 1;
    if (sa == 0)
        return 0;
    const int m = compareMagnitudes(magnitude(a.mantissa), a.exponent, magnitude(b.mantissa), b.exponent);
    // Of two negative values, the one with the larger magnitude is the smaller.
    return sa > 0 ? m : -m;
}

// value × 10^shift rounded to a whole number, halves away from zero; nothing past 64 bits.
std::optional<std::int64_t> rounded(Decimal value, int shift)
{
    if (value.mantissa == 0)
        return 0;
    const std::uint64_t m = magnitude(value.mantissa);
    const long long s = static_cast<long long>(value.exponent) + shift;
    std::uint64_t q = 0;
    if (s >= 0) {
        // The mantissa is at least 1 here, so a shift of 20 or more would pass 64 bits anyway, and
        // it lies beyond the table.
        if (s >= 20 || __builtin_mul_overflow(m, powersOfTen[std::size_t(s)], &q))
            return std::nullopt;
    } else if (s <= -20) {
        return 0; // below 0.1 in magnitude
    } else {
        const std::uint64_t p = powersOfTen[std::size_t(-s)];
        const std::uint64_t r = m % p;
        // Tests for half or more without doubling r, which could pass 64 bits. 12.5 at shift 0 has
        // m = 125 and p = 10, so r = 5 and q becomes 13.
        q = m / p + (r >= p - r ? 1 : 0);
    }
    if (q > std::uint64_t(int64Max))
        return std::nullopt;
    return withSign(value.mantissa < 0, q);
}

// value × 10^shift split into its floor and the remainder in [0, 1), the remainder in
// units of 10^-18 (exact unless the value has digits below that, which only values under
// 10^-4 of a unit have; those keep the floor of their remainder).
struct Units {
    std::int64_t whole = 0;
    std::uint64_t remainder = 0;
};

std::optional<Units> floored(Decimal value, int shift)
{
    if (value.mantissa == 0)
        return Units{};
    const bool negative = value.mantissa < 0;
    const std::uint64_t m = magnitude(value.mantissa);
    const long long s = static_cast<long long>(value.exponent) + shift;
    if (s >= 0) {
        std::uint64_t q = 0;
        if (s >= 20 || __builtin_mul_overflow(m, powersOfTen[std::size_t(s)], &q) || q > std::uint64_t(int64Max))
            return std::nullopt;
        return Units{withSign(negative, q), 0};
    }
    const long long p = -s;
    if (p >= 20) {
        // |value × 10^shift| < 1: the floor is 0 or -1.
        const long long below = p - 18;
        // Dividing by 10^(p - 18) turns m into units of 10^-18; from 10^20 on nothing of it is
        // left.
        const std::uint64_t tiny = below >= 20 ? 0 : m / powersOfTen[std::size_t(below)];
        if (!negative)
            return Units{0, tiny};
        const bool exact = below < 20 && m % powersOfTen[std::size_t(below)] == 0;
        // The remainder is 1 - |value|. Digits cut from tiny make it one unit lower, which also
        // keeps it below 1: m = 5 at p = 20 gives tiny = 0 and a remainder of 10^18 - 1.
        return Units{-1, fixedOne - tiny - (exact ? 0 : 1)};
    }
    const std::uint64_t unit = powersOfTen[std::size_t(p)];
    const std::uint64_t q = m / unit;
    std::uint64_t r = m % unit;
    const auto toFixed = [p](std::uint64_t digits) {
        // p runs from 1 to 19 here, and only at 19 does a digit fall below 10^-18 and get cut.
        return p <= 18 ? digits * powersOfTen[std::size_t(18 - p)] : digits / 10;
    };
    // The floor of a negative value lies further from zero: -2.3 has q = 2 and r = 3, giving -3
    // and a remainder of 0.7.
    if (negative && r != 0)
        return Units{-std::int64_t(q) - 1, toFixed(unit - r)};
    return Units{withSign(negative, q), toFixed(r)};
}

void appendDigits(Text& out, std::uint64_t v, bool grouped)
{
    std::array<char, 20> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
    const std::size_t n = std::size_t(end - digits.data());
    // Grouping starts at five digits: 9999 stays as it is and 10000 becomes "10,000".
    if (!grouped || v < 10000) {
        out.append(std::string_view(digits.data(), n));
        return;
    }
    // The first group takes what is left over from groups of three: 1234567 has 7 digits, so "1"
    // comes before ",234" and ",567".
    std::size_t first = n % 3 == 0 ? 3 : n % 3;
    out.append(std::string_view(digits.data(), first));
    for (std::size_t i = first; i < n; i += 3) {
        out.append(',');
        out.append(std::string_view(digits.data() + i, 3));
    }
}

// Each writer below appends to out and answers false when the value cannot be shown.

bool appendScaled(Text& out, std::int64_t value, int decimals, bool trimZeros, bool grouped)
{
    // The smallest int64 cannot be negated below, and the digit buffer holds 18 decimals.
    if (value == int64Min || decimals > 18)
        return false;
    if (value < 0) {
        out.append('-');
        value = -value;
    }
    const auto v = std::uint64_t(value);
    if (decimals < 1) {
        appendDigits(out, v, grouped);
        return true;
    }
    const std::uint64_t unit = powersOfTen[std::size_t(decimals)];
    std::uint64_t fraction = v % unit;
    std::array<char, 18> digits;
    // Filled from the right over the full width, so zeros after the point survive: 1005 with 2
    // decimals gives "10.05".
    for (int i = decimals - 1; i >= 0; --i) {
        digits[std::size_t(i)] = char('0' + fraction % 10);
        fraction /= 10;
    }
    std::size_t length = std::size_t(decimals);
    // 1250 with 2 decimals becomes "12.5"; 1200 loses its whole fraction and, with it, the point.
    if (trimZeros)
        while (length > 0 && digits[length - 1] == '0')
            --length;
    appendDigits(out, v / unit, grouped);
    if (length > 0) {
        out.append('.');
        out.append(std::string_view(digits.data(), length));
    }
    return true;
}

bool appendDecimal(Text& out, Decimal value, bool grouped)
{
    if (value.mantissa < 0) {
        if (value.mantissa == int64Min)
            return false;
        Text absolute;
        if (!appendDecimal(absolute, Decimal{-value.mantissa, value.exponent}, grouped))
            return false;
        // A negative value too small to show reads "0" and gets no sign.
        if (absolute == "<0.01") {
            out.append('0');
        } else {
            out.append('-');
            out.append(absolute.view());
        }
        return true;
    }
    if (value.mantissa == 0) {
        out.append('0');
        return true;
    }
    const auto tenths = rounded(value, 1);
    if (!tenths)
        return false;
    // The choice of precision follows the rounded tenths: 0.95 makes 10 tenths and shows "1",
    // while 0.94 makes 9 and goes on to two decimals.
    if (*tenths >= 10)
        return appendScaled(out, *tenths, 1, true, grouped);
    const auto hundredths = rounded(value, 2);
    // Fewer than 10 tenths means at most 95 hundredths, so this optional holds a value.
    if (*hundredths == 0) {
        out.append("<0.01");
        return true;
    }
    return appendScaled(out, *hundredths, 2, true, grouped);
}

// The limits are tested on value while the digits come from tenths, so equityLine can pass tenths
// it has adjusted to make the sum right.
bool appendPercentText(Text& out, Decimal value, std::int64_t tenths)
{
    if (value.mantissa < 0) {
        if (value.mantissa == int64Min || tenths == int64Min)
            return false;
        out.append('-');
        value.mantissa = -value.mantissa;
        tenths = -tenths;
    }
    // Exactly zero is let through and shows "0.0%"; only positive values under 0.05 read "<0.1%".
    if (value.mantissa > 0 && compare(value, Decimal{5, -2}) < 0) {
        out.append("<0.1%");
        return true;
    }
    // From 99.95 up the tenths would round to "100.0%", which is kept for values that reach 100.
    if (compare(value, Decimal{9995, -2}) >= 0 && compare(value, Decimal{100, 0}) < 0) {
        out.append(">99.9%");
        return true;
    }
    if (!appendScaled(out, tenths, 1, false, true))
        return false;
    out.append('%');
    return true;
}

bool appendWholePercent(Text& out, std::int64_t percent)
{
    if (!appendScaled(out, percent, 0, false, true))
        return false;
    out.append('%');
    return true;
}

bool appendShare(Text& out, Decimal fraction)
{
    if (fraction.mantissa < 0) {
        if (fraction.mantissa == int64Min)
            return false;
        out.append('-');
        fraction.mantissa = -fraction.mantissa;
    }
    if (fraction.mantissa == 0) {
        out.append("0%");
        return true;
    }
    // A shift of 3 turns a fraction into tenths of a percent: 0.125 gives 125 and "12.5%", and 0.5
    // gives "50%" because zeros are trimmed.
    const auto tenthsOfPercent = rounded(fraction, 3);
    if (!tenthsOfPercent)
        return false;
    if (*tenthsOfPercent == 0) {
        out.append("<0.1%");
        return true;
    }
    if (!appendScaled(out, *tenthsOfPercent, 1, true, true))
        return false;
    out.append('%');
    return true;
}

std::uint64_t roundedQuotient(std::uint64_t value, std::uint64_t divisor)
{
    const std::uint64_t r = value % divisor;
    return value / divisor + (r >= divisor - r ? 1 : 0);
}

template<typename Writer>
Text written(Writer&& write)
{
    Text text;
    return write(text) ? text : Text(emDash);
}

} // namespace

std::optional<Decimal> Decimal::of(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Scientific notation with 14 fraction digits holds the same 15 significant digits as
    // "%.15g", in one fixed shape: "-d.dddddddddddddde+XXX".
    std::array<char, 32> text;
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::scientific, 14).ptr;
    const char* p = text.data();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t mantissa = 0;
    // Skipping the point reads all 15 digits as one integer: 12.5 arrives as
    // "1.25000000000000e+01" and gives 125000000000000, with exponent 1 - 14 = -13.
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            mantissa = mantissa * 10 + (*p - '0');
    ++p;
    // from_chars does not accept a leading plus sign.
    if (p != end && *p == '+')
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);
    return Decimal{negative ? -mantissa : mantissa, exponent - 14};
}

void Text::append(std::string_view part)
{
    assert(mSize + part.size() <= capacity);
    // With assertions off, text beyond the capacity is cut instead of written past the buffer.
    const std::size_t n = std::min(part.size(), capacity - mSize);
    std::copy_n(part.data(), n, mChars.data() + mSize);
    mSize = std::uint8_t(mSize + n);
}

Text grouped(std::int64_t value)
{
    return written([&](Text& out) { return appendScaled(out, value, 0, false, true); });
}

Text scaled(std::int64_t value, int decimals, bool trimZeros, bool grouped)
{
    return written([&](Text& out) { return appendScaled(out, value, decimals, trimZeros, grouped); });
}

Text decimal(Decimal value, bool grouped)
{
    return written([&](Text& out) { return appendDecimal(out, value, grouped); });
}

Text number(double value, bool grouped)
{
    const auto d = Decimal::of(value);
    return written([&](Text& out) { return d && appendDecimal(out, *d, grouped); });
}

Text percent(double value)
{
    const auto d = Decimal::of(value);
    return written([&](Text& out) {
        const auto tenths = d ? rounded(*d, 1) : std::nullopt;
        return tenths && appendPercentText(out, *d, *tenths);
    });
}

Text percent(double value, EquityMethod method)
{
    if (method == EquityMethod::exact)
        return percent(value);
    const auto d = Decimal::of(value);
    return written([&](Text& out) {
        const auto whole = d ? rounded(*d, 0) : std::nullopt;
        return whole && appendWholePercent(out, *whole);
    });
}

Text percentText(Decimal value, std::int64_t tenths)
{
    return written([&](Text& out) { return appendPercentText(out, value, tenths); });
}

// Rounds by largest remainder so the three shown values add up to their rounded sum. Three times
// 33.3333333333333 in exact mode has floors of 333 tenths, 999 in all, while the sum rounds to
// 1000; the missing tenth goes to win, giving 33.4%, 33.3% and 33.3%. One value that cannot be
// shown turns all three into dashes.
std::array<Text, 3> equityLine(double win, double tie, double loss, EquityMethod method)
{
    const std::array<Text, 3> unshown{Text(emDash), Text(emDash), Text(emDash)};
    const std::array<std::optional<Decimal>, 3> values{Decimal::of(win), Decimal::of(tie), Decimal::of(loss)};
    const int shift = method == EquityMethod::exact ? 1 : 0;
    std::array<Units, 3> units;
    std::int64_t wholeSum = 0;
    std::uint64_t remainderSum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto split = values[i] ? floored(*values[i], shift) : std::nullopt;
        if (!split || __builtin_add_overflow(wholeSum, split->whole, &wholeSum))
            return unshown;
        units[i] = *split;
        remainderSum += split->remainder;
    }

    // The units the three shown values must add up to: the exact sum, rounded.
    std::int64_t base = 0;
    // Each remainder is below 10^18, so three of them fit in 64 bits and carry at most 2 whole
    // units.
    if (__builtin_add_overflow(wholeSum, std::int64_t(remainderSum / fixedOne), &base))
        return unshown;
    const std::uint64_t fraction = remainderSum % fixedOne;
    // base is a floor, so a negative sum at exactly half stays down to round away from zero: -0.5
    // has base -1 and remains -1.
    const bool up = base >= 0 ? fraction >= fixedOne / 2 : fraction > fixedOne / 2;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, up ? 1 : 0, &target))
        return unshown;

    std::array<std::size_t, 3> order{0, 1, 2};
    // The stable sort settles equal remainders in the order win, tie, loss.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return units[a].remainder > units[b].remainder; });
    // Between 0 and 3, so one pass giving each value at most one extra unit is enough.
    std::int64_t missing = target - wholeSum;
    for (std::size_t i : order) {
        if (missing <= 0)
            break;
        if (__builtin_add_overflow(units[i].whole, 1, &units[i].whole))
            return unshown;
        --missing;
    }

    std::array<Text, 3> texts;
    for (std::size_t i = 0; i < 3; ++i) {
        const bool shown = method == EquityMethod::exact ? appendPercentText(texts[i], *values[i], units[i].whole)
                                                         : appendWholePercent(texts[i], units[i].whole);
        if (!shown)
            return unshown;
    }
    return texts;
}

Text share(double fraction)
{
    const auto d = Decimal::of(fraction);
    return written([&](Text& out) { return d && appendShare(out, *d); });
}

Text dollars(std::int64_t cents)
{
    return written([&](Text& out) {
        if (cents == int64Min)
            return false;
        if (cents < 0)
            out.append('-');
        const std::uint64_t amount = magnitude(cents);
        out.append('$');
        appendDigits(out, amount / 100, false);
        out.append('.');
        // Cents under 10 need their leading zero: 1205 cents is "$12.05".
        if (amount % 100 < 10)
            out.append('0');
        appendDigits(out, amount % 100, false);
        return true;
    });
}

Text compact(std::int64_t value)
{
    return written([&](Text& out) {
        if (value == int64Min)
            return false;
        if (value < 0)
            out.append('-');
        const std::uint64_t v = magnitude(value);
        if (v <= 999) {
            appendDigits(out, v, false);
            return true;
        }
        std::uint64_t tenths = roundedQuotient(v, 100);
        char suffix = 'k';
        // Tested after rounding, so 999950, which makes 10000 tenths of a thousand, moves on to
        // "1M" instead of "1,000k".
        if (tenths > 9999) {
            tenths = roundedQuotient(v, 100'000);
            suffix = 'M';
        }
        appendScaled(out, std::int64_t(tenths), 1, true, true);
        out.append(suffix);
        return true;
    });
}

std::int64_t tenthsDifference(double a, double b)
{
    const auto da = Decimal::of(a);
    const auto db = Decimal::of(b);
    const auto ta = da ? rounded(*da, 1) : std::nullopt;
    const auto tb = db ? rounded(*db, 1) : std::nullopt;
    std::int64_t difference = 0;
    if (!ta || !tb || __builtin_sub_overflow(*ta, *tb, &difference))
        return 0;
    return difference;
}

} // namespace corvane::NumberFormat

namespace corvane {

namespace {

QString withNoun(const NumberFormat::Text& count, QStringView noun, std::optional<QStringView> plural)
{
    QString text = count.toQString();
    text += QLatin1Char(' ');
    // Compares the shown text, not the number, so a count of 1.04, displayed as "1", takes the
    // singular.
    if (count == "1") {
        text += noun;
    } else if (plural) {
        text += *plural;
    } else {
        text += noun;
        text += QLatin1Char('s');
    }
    return text;
}

} // namespace

QString countNoun(QStringView noun, double count, std::optional<QStringView> plural)
{
    return withNoun(NumberFormat::number(count), noun, plural);
}

QString pluralized(QStringView noun, std::int64_t count, std::optional<QStringView> plural)
{
    return withNoun(NumberFormat::grouped(count), noun, plural);
}

} // namespace corvane
