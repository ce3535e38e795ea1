#pragma once

#include <QString>

#include <set>
#include <string>

namespace corvane {

class Preferences;

// The open fold ids of the Analysis tree: one app-wide preference, sorted and joined with ",",
// shared by every spot.
namespace AnalysisFolding {

inline const QString openedKey = QStringLiteral("analysisOpenedIDs");

std::set<std::string> openIDs(const Preferences& defaults);
// Writes only when the set differs from the stored one.
void storeOpenIDs(Preferences& defaults, const std::set<std::string>& open);

} // namespace AnalysisFolding

} // namespace corvane
