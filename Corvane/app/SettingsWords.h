#pragma once

#include <QString>
#include <QStringView>

namespace corvane {

// The line a search that found nothing shows: "No ranges match “BTN 3-bet”. Clear the search to
// see them all." for the plural noun "ranges".
QString noMatchLine(QStringView noun, QStringView query);

} // namespace corvane
