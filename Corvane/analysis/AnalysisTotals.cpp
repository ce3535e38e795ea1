/*
 * Turns the combination counts of a spot into display text, and packs sets of keys into one
 * comma-separated string and back. Construction picks one HandStats for the spot, and the member
 * functions divide by that copy's totalCombos, so figures from one object agree with each other.
 * Until a result is published, countLine, madeLine and rowFigures hold their figures back, while
 * figureText formats regardless. The static functions go back to the spot for what the statistics
 * do not tell: board size, filter context, dead cards.
 */
#include "Corvane/analysis/AnalysisTotals.h"

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/analysis/AnalysisShown.h"
#include "Corvane/app/NumberFormat.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <cmath>
#include <string_view>

namespace corvane {

namespace {

using namespace Qt::StringLiterals;

// Counts are floating-point weights, so a total this small is treated as zero instead of being
// compared with 0 exactly.
constexpr double nothingInRange = 1e-9;

QString shareText(double count, double total)
{
    // A zero total reads as 0% instead of dividing by zero; 3 of 24 gives 3 / 24 * 100 = 12.5.
    return NumberFormat::percent(total > 0 ? count / total * 100 : 0).toQString();
}

QString countText(double count)
{
    return u"("_s + NumberFormat::number(count).toQString() + u")"_s;
}

HandStats shownStats(const AnalysedSpot& spot)
{
    if (const auto& shown = spot.analysisShown())
        return shown->stats;
    return spot.analyzer()->stats();
}

} // namespace

AnalysisTotals::AnalysisTotals(const AnalysedSpot& spot)
    : stats(shownStats(spot)), landed(spot.analysisShown().has_value())
{
}

QString AnalysisTotals::figureText(double count) const
{
    return shareText(count, stats.totalCombos) + u" "_s + countText(count);
}

AnalysisSectionTitle AnalysisTotals::rowFigures(const QString& label, double count, bool muted) const
{
    if (!landed || muted)
        return {label, std::nullopt};
    return {label, Figures{shareText(count, stats.totalCombos), countText(count)}};
}

std::optional<AnalysisTotals::CountLine> AnalysisTotals::countLine() const
{
    if (!landed)
        return std::nullopt;
    // The decimal "%.15g" writes, read back without the locale; none when it is not finite.
    const std::optional<NumberFormat::Decimal> total = NumberFormat::Decimal::of(stats.totalCombos);
    const QString figure = total ? NumberFormat::decimal(*total, true).toQString() : u"—"_s;
    // The noun follows the formatted text, not the number, so it agrees with what the reader sees.
    return CountLine{figure, figure == u"1"_s ? u"combo in range"_s : u"combos in range"_s};
}

QString AnalysisTotals::madeLine(double made, bool muted) const
{
    if (!landed)
        return {};
    QString line = countNoun(u"combo", stats.totalCombos);
    // The negated test also catches a total that is not a number, which a plain <= would let
    // through.
    if (muted || !(stats.totalCombos > nothingInRange))
        return line;
    return line + u" · "_s + shareText(made, stats.totalCombos) + u" made hands"_s;
}

QString AnalysisTotals::madeFigures(const AnalysedSpot& spot)
{
    const AnalysisTotals totals(spot);
    const auto& shown = spot.analysisShown();
    if (shown && shown->inputs.board.size() > 2 && shown->context) {
        const double made = categoryWeight("sec.made", &*shown->context).value_or(0);
        return totals.madeLine(made, false);
    }
    return totals.madeLine(0, true);
}

bool AnalysisTotals::allCombosDead(const AnalysedSpot& spot)
{
    const auto& shown = spot.analysisShown();
    // An empty range has no combinations either, so rangeEmpty must be false before dead cards are
    // blamed.
    return shown && shown->inputs.dead != 0 && !shown->inputs.rangeEmpty && shown->stats.totalCombos <= nothingInRange;
}

namespace AnalysisCatalog {

std::string joinedKeys(const std::set<std::string>& keys)
{
    std::string joined;
    for (const std::string& key : keys) {
        if (!joined.empty())
            joined += ',';
        // A key must hold no comma, or splitKeys would read it back as two.
        joined += key;
    }
    return joined;
}

std::set<std::string> splitKeys(const std::string& stored)
{
    std::set<std::string> keys;
    std::string_view rest = stored;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a further comma the count is npos and the piece is the whole rest. "a,,b,"
        // yields "a", an empty piece, then "b", and ends on an empty rest.
        const std::string_view piece = rest.substr(0, comma);
        if (!piece.empty())
            keys.emplace(piece);
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return keys;
}

} // namespace AnalysisCatalog

} // namespace corvane
