/*
 * Turns a price and Hero's equity into display texts, and builds the combination line. Equity
 * comes in as a percentage while the fill and mark are fractions, so priceLines works on both
 * scales.
 */
#include "Corvane/equity/EquityLines.h"

#include "Corvane/app/NumberFormat.h"

#include <algorithm>

namespace corvane {

namespace {

// Chips in big blinds, or the chips themselves when the hand has no big blind.
QString bigBlinds(std::int64_t chips, std::int64_t bigBlind)
{
    if (bigBlind < 1)
        return NumberFormat::grouped(chips).toQString();
    return NumberFormat::number(double(chips) / double(bigBlind), true).toQString();
}

} // namespace

EquityHeadline::Price priceLines(const EquityPrice& price, const QString& equityText, double heroEquity)
{
    // A pot below 1 gives 0 instead of a division by zero. A call of 50 into a pot after the call
    // of 200 gives a mark of 0.25 and a need of 25.
    const double mark = price.potAfterCall < 1 ? 0.0 : double(price.call) / double(price.potAfterCall);
    EquityHeadline::Price lines;
    const double need = price.potAfterCall < 1 ? 0.0 : 100.0 * double(price.call) / double(price.potAfterCall);
    lines.need = QStringLiteral("You need ") + NumberFormat::percent(need).toQString() + QStringLiteral(" to call");
    lines.call = QStringLiteral("Call ") + bigBlinds(price.call, price.bigBlind) + QStringLiteral(" bb into ") +
                 bigBlinds(price.potAfterCall, price.bigBlind) + QStringLiteral(" bb");
    lines.have = QStringLiteral("you have ") + equityText;
    lines.fill = std::clamp(heroEquity / 100, 0.0, 1.0);
    lines.mark = mark;
    // Equity equal to the mark counts as reaching it; the comparison uses the unclamped value.
    lines.reaches = heroEquity / 100 >= mark;
    return lines;
}

QString heroComboLine(const QString& hero, const QString& villain, double combos)
{
    return QStringLiteral("Hero ") + hero + QStringLiteral(" vs ") + villain + QStringLiteral(" · ") +
           countNoun(u"combo", combos);
}

} // namespace corvane
