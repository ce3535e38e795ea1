#include "Corvane/views/hands/HandSetupStyle.h"

#include <QFontMetricsF>

#include <cmath>

namespace corvane {

double HandSetupStyle::labelWidth(const QString& text, double scale)
{
    if (text.isEmpty())
        return 0;
    // The style's font carries its tracking as letter spacing.
    return std::ceil(QFontMetricsF(label.font(scale)).horizontalAdvance(text));
}

} // namespace corvane
