#pragma once

#include <QString>

namespace corvane::HandSetupStyle {

// The width of the text in the 11.5-point label style at the workspace scale, rounded up to a
// whole pixel: a column of labels takes the widest of its texts.
double labelWidth(const QString& text, double scale);

} // namespace corvane::HandSetupStyle
