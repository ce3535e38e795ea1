/*
 * Formats a weighted combination count as three display texts; the noun is chosen from the already
 * formatted count, so it agrees with the digits shown.
 */
#include "Corvane/ranges/RangeSizeText.h"

#include "Corvane/app/NumberFormat.h"
#include "CorvaneCore/cards/HandCombo.h"

using namespace Qt::StringLiterals;

namespace corvane {

RangeSizeText::RangeSizeText(double combos)
    : countText(NumberFormat::number(combos).toQString()),
      noun(countText == u"1"_s ? u"combo in range"_s : u"combos in range"_s),
      shareText(NumberFormat::percent(combos / COMBO_NB * 100).toQString() + u" of all hands"_s)
{
}

} // namespace corvane
