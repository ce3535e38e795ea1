/*
 * Builds a label that carries its colour in its own palette, written once at creation and again on
 * each appearanceChanged, while text and font are set just once.
 */
#include "Corvane/components/design/ThemedText.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QLabel>

namespace corvane {

QLabel* themedText(const QString& text, const TypeStyle& style, const NamedColor& color, const Theme& theme,
                   QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font(1, std::nullopt, style.monospacedDigit));
    const auto tint = [label, color, &theme] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color.resolve(theme.appearance()));
        label->setPalette(palette);
    };
    tint();
    // With the label as context, the connection ends when either label or theme is destroyed, so
    // the captured pointer and reference are not used afterwards.
    QObject::connect(&theme, &Theme::appearanceChanged, label, tint);
    return label;
}

} // namespace corvane
