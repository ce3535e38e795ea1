#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QLabel>
#include <QString>

namespace corvane {

class Theme;

// A plain text of the settings window in one type style and named colour, at its own size
// whatever the workspace scale: one line, or wrapped over as many lines as its width needs.
class SettingsText final : public QLabel {
    Q_OBJECT

public:
    SettingsText(const QString& text, const TypeStyle& style, const NamedColor& color, bool wraps, const Theme& theme,
                 QWidget* parent = nullptr);

    const NamedColor& color() const { return mColor; }
    void setColor(const NamedColor& color);

private:
    void applyColor();

    NamedColor mColor;
    const Theme& mTheme;
};

} // namespace corvane
