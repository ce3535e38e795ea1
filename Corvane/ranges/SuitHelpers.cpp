/*
 * Finds what a list of hand combinations has in common and writes it as a short label with the
 * summed weight. CardPatternScan::add narrows three masks with each combination, and result reads
 * them from the strictest pattern to the loosest. commonCardPattern runs a whole list through one
 * scan, and the patternLine functions format what it finds.
 */
#include "Corvane/ranges/SuitHelpers.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/platform/QStringText.h"

#include <bit>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString symbolText(Suit suit)
{
    return toQString(symbol(suit));
}

} // namespace

SuitColor suitColor(Suit suit, CardColorMode mode)
{
    if (mode == CardColorMode::twoColor)
        return isRed(suit) ? SuitColor::heart : SuitColor::spade;
    switch (suit) {
    case Suit::spades: return SuitColor::spade;
    case Suit::hearts: return SuitColor::heart;
    case Suit::diamonds: return SuitColor::diamond;
    case Suit::clubs: return SuitColor::club;
    }
    return SuitColor::spade;
}

void CardPatternScan::add(const HandCombo& combo, double weight)
{
    // The masks start full and only lose bits, so the order of the combinations does not matter.
    mCommon &= combo.mask();
    const std::uint8_t first = std::uint8_t(1u << rawValue(combo.card1().suit()));
    const std::uint8_t second = std::uint8_t(1u << rawValue(combo.card2().suit()));
    // An offsuit combination has no lane in both cards, so a single one rules out the suited
    // pattern for good.
    mBothOf &= first & second;
    mOneOf &= first | second;
    mWeight += weight;
    ++mCount;
}

PatternMatch CardPatternScan::result() const
{
    // Without a combination the masks are still full and would pass for a common card.
    if (mCount == 0)
        return {};
    if (mCommon) {
        // The highest rank first; within it, spades before hearts, diamonds and clubs.
        const int rankPosition = (63 - std::countl_zero(mCommon)) / SUIT_NB;
        // Each rank takes four neighbouring bits: a highest bit of 50 gives position 50 / 4 = 12
        // and the lane 0xF << 48.
        const CardMask ofRank = mCommon & (CardMask{0xF} << (rankPosition * SUIT_NB));
        return {CardPattern::ofCard(lowestCard(ofRank)), mWeight};
    }
    // Tested before mOneOf, because a lane set here is set there too and the looser pattern would
    // hide this one.
    if (mBothOf)
        return {CardPattern::suitedIn(static_cast<Suit>(std::countr_zero(mBothOf))), mWeight};
    if (mOneOf)
        return {CardPattern::holding(static_cast<Suit>(std::countr_zero(mOneOf))), mWeight};
    return {CardPattern{}, mWeight};
}

PatternMatch commonCardPattern(std::span<const WeightedCombination> combos)
{
    CardPatternScan scan;
    for (const auto& [combo, weight] : combos)
        scan.add(combo, weight);
    return scan.result();
}

std::optional<QString> patternLabel(const CardPattern& pattern)
{
    switch (pattern.kind) {
    case CardPattern::Kind::none: return std::nullopt;
    case CardPattern::Kind::card:
        return QChar::fromLatin1(letter(pattern.card.rank())) + symbolText(pattern.card.suit()) + u'x';
    case CardPattern::Kind::suited: return symbolText(pattern.suit) + symbolText(pattern.suit);
    case CardPattern::Kind::holds: return symbolText(pattern.suit) + u'x';
    }
    return std::nullopt;
}

QString patternLine(const PatternMatch& match)
{
    const QString weight = NumberFormat::number(match.weight).toQString();
    if (const auto label = patternLabel(match.pattern))
        return *label + u" \u00B7 "_s + weight;
    return weight;
}

std::optional<QString> patternLine(std::span<const WeightedCombination> combos)
{
    if (combos.empty())
        return std::nullopt;
    return patternLine(commonCardPattern(combos));
}

} // namespace corvane
