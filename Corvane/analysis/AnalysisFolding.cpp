/*
 * Converts the open fold ids between a set and one preference text, with the catalogue's split and
 * join helpers as the two directions, so both must agree on the format.
 */
#include "Corvane/analysis/AnalysisFolding.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/platform/Preferences.h"

namespace corvane::AnalysisFolding {

std::set<std::string> openIDs(const Preferences& defaults)
{
    return AnalysisCatalog::splitKeys(defaults.string(openedKey).value_or(QString()).toStdString());
}

void storeOpenIDs(Preferences& defaults, const std::set<std::string>& open)
{
    if (open == openIDs(defaults))
        return;
    defaults.setString(openedKey, QString::fromStdString(AnalysisCatalog::joinedKeys(open)));
}

} // namespace corvane::AnalysisFolding
