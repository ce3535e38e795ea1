/*
 * Turns a search query into integer pot thresholds and leftover text, and tests spots against
 * those thresholds. parse cuts the query at whitespace and offers each token to predicate, which
 * relies on tenths for the number; a token that fails at either step stays an ordinary search
 * word. passes later requires every threshold to hold for one spot. Thresholds stay in whole
 * tenths throughout, so no floating-point rounding enters the comparison.
 */
#include "Corvane/home/HomePotQuery.h"

#include <QStringList>

#include <array>
#include <limits>
#include <utility>

namespace corvane::HomePotQuery {

namespace {

__extension__ using Wide = __int128;

// Two-character operators must come first: if ">" were tried before ">=", "pot>=20" would leave
// "=20", which is no number, and the filter would become a search word.
constexpr std::array<std::pair<const char16_t*, Predicate::Op>, 4> operatorsInTestOrder{{
    {u">=", Predicate::Op::ge},
    {u"<=", Predicate::Op::le},
    {u">", Predicate::Op::gt},
    {u"<", Predicate::Op::lt},
}};

std::optional<std::int64_t> asciiInteger(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Both builtins return true on overflow, so a number above the 64-bit maximum gives none
        // instead of a wrapped value.
        if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
            __builtin_add_overflow(value, std::int64_t(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

bool holds(Predicate::Op op, Wide pot, Wide threshold)
{
    switch (op) {
    case Predicate::Op::gt: return pot > threshold;
    case Predicate::Op::ge: return pot >= threshold;
    case Predicate::Op::lt: return pot < threshold;
    case Predicate::Op::le: return pot <= threshold;
    }
    return false;
}

} // namespace

Parsed parse(const QString& query)
{
    Parsed parsed;
    QStringList words;
    qsizetype start = -1;
    const auto take = [&](qsizetype end) {
        if (start < 0)
            return;
        const QStringView token = QStringView(query).sliced(start, end - start);
        if (const auto found = predicate(token))
            parsed.predicates.push_back(*found);
        else
            words.append(token.toString());
        start = -1;
    };
    for (qsizetype i = 0; i < query.size(); ++i) {
        if (query.at(i).isSpace())
            take(i);
        else if (start < 0)
            start = i;
    }
    // The last token has no whitespace after it, so it is taken here.
    take(query.size());
    // "pot>20 river" leaves "river"; "pot>20" alone leaves an empty text.
    parsed.text = parsed.predicates.empty() ? query : words.join(u' ');
    return parsed;
}

std::optional<Predicate> predicate(QStringView token)
{
    if (token.size() < 4 || token.first(3).compare(u"pot", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringView rest = token.sliced(3);
    for (const auto& [text, op] : operatorsInTestOrder) {
        const QStringView symbol(text);
        if (!rest.startsWith(symbol))
            continue;
        if (const auto value = tenths(rest.sliced(symbol.size())))
            return Predicate{op, *value};
        // The first operator that matches decides, so "pot>abc" ends here as a plain word.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> tenths(QStringView number)
{
    const qsizetype dot = number.indexOf(u'.');
    const QStringView whole = dot < 0 ? number : number.first(dot);
    auto value = asciiInteger(whole);
    // "5.5" goes from 5 to 50 here, and the fraction digit then makes it 55.
    if (!value || __builtin_mul_overflow(*value, std::int64_t{10}, &*value))
        return std::nullopt;
    if (dot < 0)
        return value;
    const QStringView fraction = number.sliced(dot + 1);
    // This rejects "5." and "5.55"; ".5" has already failed because its whole part is empty.
    if (fraction.size() != 1 || fraction.front() < u'0' || fraction.front() > u'9')
        return std::nullopt;
    if (__builtin_add_overflow(*value, std::int64_t(fraction.front().unicode() - u'0'), &*value))
        return std::nullopt;
    return value;
}

bool passes(const std::vector<Predicate>& predicates, const std::optional<HomeSpotSort::PotRatio>& ratio)
{
    if (predicates.empty())
        return true;
    if (!ratio)
        return false;
    // Exact in 128 bits: chips and tenths are each below 2^63, so neither product can overflow.
    const Wide pot = static_cast<Wide>(ratio->potChips) * 10;
    // Cross-multiplying avoids a division: 250 chips at a big blind of 20 against 12.5 compares
    // 2500 with 20 * 125 = 2500, so ">=" holds and ">" does not.
    for (const Predicate& predicate : predicates)
        if (!holds(predicate.op, pot, static_cast<Wide>(ratio->bigBlindChips) * predicate.tenths))
            return false;
    return true;
}

} // namespace corvane::HomePotQuery
