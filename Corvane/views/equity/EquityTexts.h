#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace corvane {

// The small pieces the Equity page and its panels are set in: a text in one type style, a seat
// or outcome dot, and the rounded panel-filled box of a row or the price. All of them follow the
// workspace scale and repaint when the appearance changes.

// A plain text (never rich text) in a type style, weight and colour. A line keeps to one line:
// at its natural width, or cut at the tail where it may shrink. A wrapping text takes as many
// lines as its width needs, up to an optional widest width.
class EquityText final : public QWidget {
    Q_OBJECT

public:
    enum class Flow : std::uint8_t { line, cutLine, wrap };

    struct Look {
        TypeStyle style;
        std::optional<QFont::Weight> weight = std::nullopt;
        bool digits = false; // monospaced digits
        NamedColor color = Palette::textPrimary;
        Flow flow = Flow::line;
        // Points before the scale; 0 leaves the width free.
        double maxWidth = 0;
        // A line set against the trailing edge of the width it is given.
        bool trailing = false;
    };

    EquityText(Look look, const Theme& theme, QWidget* parent = nullptr);

    const QString& text() const { return mText; }
    // Also the accessible name.
    void setText(const QString& text);
    const NamedColor& color() const { return mLook.color; }
    void setColor(const NamedColor& color);

    double ws() const { return mEnv.ws(); }
    QFont textFont() const;
    double lineHeight() const;
    // The lines the text takes at a width.
    int lineCount(double width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return mLook.flow == Flow::wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double naturalWidth() const;
    void apply();

    Look mLook;
    QString mText;
    ControlEnvironment mEnv;
    TextMeasures mMeasures;
};

// A filled circle, 7 points across, in a seat's or an outcome's colour.
class EquityDot final : public QWidget {
    Q_OBJECT

public:
    static constexpr double side = 7;

    EquityDot(const NamedColor& color, const Theme& theme, QWidget* parent = nullptr);

    const NamedColor& color() const { return mColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    NamedColor mColor;
    ControlEnvironment mEnv;
};

// A rounded rectangle of radius 8 in the panel fill behind its layout's children.
class EquityPanelBox final : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;
    static const NamedColor& fill() { return Palette::surfaceSunken; }

    explicit EquityPanelBox(const Theme& theme, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlEnvironment mEnv;
};

} // namespace corvane
