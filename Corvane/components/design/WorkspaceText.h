#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QFontMetricsF;

namespace corvane {

// A text in one type style and colour, optionally after a dot of a seat's colour: one line
// cut at the tail, or a range string broken into lines after its commas.
class WorkspaceText final : public QWidget {
    Q_OBJECT

public:
    enum class Flow : std::uint8_t { line, rangeString };

    WorkspaceText(TypeStyle style, const NamedColor& color, Flow flow, const Theme& theme, QWidget* parent = nullptr);

    const QString& text() const { return mText; }
    // Also the accessible name.
    void setText(const QString& text);
    void setDot(std::optional<NamedColor> color);
    void setColor(const NamedColor& color);

    // The lines a range string takes at a width: each line ends after a comma, and a piece too
    // wide for the width stands on a line of its own. No lines for an empty text.
    static QStringList rangeLines(const QString& text, const QFontMetricsF& metrics, double width);

    // The seat dot before a text, and its gap to the text, in points.
    static constexpr double dotSide = 8;
    static constexpr double dotGap = 7;
    // The baseline of a line of the font centred in a line box.
    static double baseline(const QFontMetricsF& metrics, double top, double lineHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double lineHeight() const;
    double textLeft() const;
    int lineCount(double width) const;

    TypeStyle mStyle;
    NamedColor mColor;
    Flow mFlow;
    QString mText;
    std::optional<NamedColor> mDot;
    ControlEnvironment mEnv;
};

} // namespace corvane
