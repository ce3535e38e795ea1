#pragma once

#include "CorvanePersistence/store/StoreDate.h"

#include <QString>

namespace corvane {

// The age of a row in English short units ("5 min. ago", "in 2 hr."), shared by Home's rows
// and the quick switcher; "now" under one second either way.
namespace RelativeTime {

QString shortText(StoreDate date, StoreDate now);
// What an interval of nothing reads: "now".
QString zeroText();

} // namespace RelativeTime

} // namespace corvane
