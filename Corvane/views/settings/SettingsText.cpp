#include "Corvane/views/settings/SettingsText.h"

#include "Corvane/components/design/Theme.h"

#include <QPalette>

namespace corvane {

SettingsText::SettingsText(const QString& text, const TypeStyle& style, const NamedColor& color, bool wraps,
                           const Theme& theme, QWidget* parent)
    : QLabel(parent), mColor(color), mTheme(theme)
{
    // Outside words (a typed query, a tag) never turn into markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(style.font(1));
    // A wrapping label lays out by height for width, so it is never cut short.
    setWordWrap(wraps);
    applyColor();
    connect(&theme, &Theme::appearanceChanged, this, &SettingsText::applyColor);
}

void SettingsText::setColor(const NamedColor& color)
{
    mColor = color;
    applyColor();
}

void SettingsText::applyColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, mColor.resolve(mTheme.appearance()));
    setPalette(colors);
}

} // namespace corvane
