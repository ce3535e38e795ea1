#include "Corvane/views/hands/HandSetupStyle.h"

#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>

#include <cmath>

namespace corvane::HandSetupStyle {

double labelWidth(const QString& text, double scale)
{
    return std::ceil(QFontMetricsF(TypeStyle::row.font(scale)).horizontalAdvance(text));
}

} // namespace corvane::HandSetupStyle
