#pragma once

#include "Corvane/components/design/Palette.h"

#include <QProxyStyle>

class QPushButton;

namespace corvane {

class Theme;

// The look of one-click answers: each push button that takes this style is a full-width,
// 34-pixel lifted card with its label at the leading edge in the body text, filled a shade
// darker (lighter in dark) while the pointer is over it or while it is pressed. The label
// keeps the colour the caller gave the button. It is drawn at its base size whatever the
// workspace scale is. The caller owns the style and sets it on its buttons.
class AnswerChoiceButtonStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr double faceHeight = 34;
    static constexpr double padding = 12;
    static constexpr double radius = 8;

    explicit AnswerChoiceButtonStyle(const Theme& theme);

    // The card within a button's rectangle, which keeps room around it for the shadow.
    static QRectF faceRect(const QRect& button);
    // The hover fill while hovered or pressed, else the rest fill.
    static const NamedColor& fill(bool hovered, bool pressed);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;

private:
    // One button as drawn: its label and whether it is pressed or under the pointer.
    struct Face {
        QString label;
        bool pressed = false;
        bool hovered = false;

        void paint(QPainter& painter, const QStyleOption& option, Appearance appearance) const;
    };

    const Theme& mTheme;
};

} // namespace corvane
