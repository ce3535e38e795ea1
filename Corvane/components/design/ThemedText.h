#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace corvane {

class NamedColor;
class Theme;
struct TypeStyle;

// A plain-text label in a type style at scale 1 (with the style's fixed-width digits), in a
// colour that follows the appearance.
QLabel* themedText(const QString& text, const TypeStyle& style, const NamedColor& color, const Theme& theme,
                   QWidget* parent);

} // namespace corvane
