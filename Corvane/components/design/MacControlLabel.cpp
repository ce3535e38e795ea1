/*
 * Lays out and paints a title with an optional caption beneath it. titleText() and captionText()
 * build new WrappedText values at the current workspace scale for each measurement and each paint,
 * so there is no stored layout to invalidate. The size hints and heightForWidth() round up
 * contentHeight(), and paintEvent() stacks the two texts with the same spacing.
 */
#include "Corvane/components/design/MacControlLabel.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

MacControlLabel::MacControlLabel(QString title, std::optional<QString> caption, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTitle(std::move(title)), mCaption(std::move(caption)), mEnv(this, theme)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(mTitle);
    if (mCaption)
        setAccessibleDescription(*mCaption);
}

WrappedText MacControlLabel::titleText() const
{
    return {mTitle, TypeStyle::control.font(mEnv.ws()), titleLineHeight()};
}

std::optional<WrappedText> MacControlLabel::captionText() const
{
    if (!mCaption)
        return std::nullopt;
    const TypeStyle& style = TypeStyle::caption;
    return WrappedText(*mCaption, style.font(mEnv.ws()), style.lineHeight * style.effectiveScale(mEnv.ws()));
}

double MacControlLabel::titleLineHeight() const
{
    return TypeStyle::control.lineHeight * TypeStyle::control.effectiveScale(mEnv.ws());
}

double MacControlLabel::contentHeight(double width) const
{
    double height = titleText().height(width);
    if (const auto caption = captionText())
        height += spacing + caption->height(width);
    return height;
}

QSize MacControlLabel::sizeHint() const
{
    double width = titleText().naturalWidth();
    if (const auto caption = captionText())
        width = std::max(width, caption->naturalWidth());
    // Rounded up before the height is measured, so the height belongs to the whole width that the
    // hint returns: a natural width of 80.3 gives 81 for both.
    width = std::ceil(width);
    return {int(width), int(std::ceil(contentHeight(width)))};
}

// The height is the one at the natural width. A narrower label may wrap onto more lines, and
// heightForWidth() then gives the greater height.
QSize MacControlLabel::minimumSizeHint() const
{
    // Any width works: the texts wrap.
    return {0, int(std::ceil(contentHeight(sizeHint().width())))};
}

int MacControlLabel::heightForWidth(int width) const
{
    return int(std::ceil(contentHeight(width)));
}

void MacControlLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double width = this->width();
    const Appearance appearance = mEnv.appearance();
    const WrappedText title = titleText();
    // Only the title fades when the label is disabled; the caption keeps its secondary colour.
    const NamedColor& ink = isEnabled() ? Palette::textPrimary : Palette::textTertiary;
    title.paint(painter, QPointF(0, 0), width, ink.resolve(appearance));
    if (const auto caption = captionText())
        caption->paint(painter, QPointF(0, title.height(width) + spacing), width,
                       Palette::textSecondary.resolve(appearance));
}

} // namespace corvane
