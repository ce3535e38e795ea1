/*
 * Draws one styled text, either as a single line cut at its tail or as a range string broken after
 * commas, with an optional dot in front. The size functions and paintEvent share lineHeight,
 * textLeft and rangeLines, so the height asked of the layout matches the lines painted at that
 * width. The setters store a value and ask for a repaint, and for a new layout where the size can
 * change.
 */
#include "Corvane/components/design/WorkspaceText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

double WorkspaceText::baseline(const QFontMetricsF& metrics, double top, double lineHeight)
{
    // Half the spare height goes above the ascent: with top 0, line height 20, ascent 12 and
    // descent 4 the baseline is 2 + 12 = 14. A line height smaller than the font makes the spare
    // negative, and the glyphs overhang equally on both sides.
    return top + (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

WorkspaceText::WorkspaceText(TypeStyle style, const NamedColor& color, Flow flow, const Theme& theme, QWidget* parent)
    : QWidget(parent), mStyle(style), mColor(color), mFlow(flow), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QSizePolicy policy = sizePolicy();
    // sizePolicy returns a copy, so the flag counts only once the policy is set again.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { update(); });
}

void WorkspaceText::setText(const QString& text)
{
    if (mText == text)
        return;
    mText = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void WorkspaceText::setDot(std::optional<NamedColor> color)
{
    mDot = color;
    updateGeometry();
    update();
}

void WorkspaceText::setColor(const NamedColor& color)
{
    if (color == mColor)
        return;
    mColor = color;
    // A colour never changes the size, so a repaint is enough.
    update();
}

QStringList WorkspaceText::rangeLines(const QString& text, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString line;
    const QStringList pieces = text.split(u',');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // split drops the commas, so each piece but the last gets its own back: "AA,KK,QQ" becomes
        // "AA,", "KK," and "QQ".
        const QString piece = i + 1 < pieces.size() ? pieces[i] + u',' : pieces[i];
        // The test for an empty line keeps a too wide piece from leaving a blank line before it.
        // If "AA,KK," fits but "AA,KK,QQ" does not, the lines are "AA,KK," and "QQ".
        if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
    }
    lines.push_back(line);
    return lines;
}

double WorkspaceText::lineHeight() const
{
    return mStyle.lineHeight * mStyle.effectiveScale(mEnv.ws());
}

double WorkspaceText::textLeft() const
{
    return mDot ? (dotSide + dotGap) * mEnv.ws() : 0;
}

int WorkspaceText::lineCount(double width) const
{
    if (mFlow == Flow::line)
        return 1;
    const QFontMetricsF metrics(mStyle.font(mEnv.ws()));
    // An empty range string has no lines but still takes the height of one.
    return std::max<int>(1, int(rangeLines(mText, metrics, width - textLeft()).size()));
}

QSize WorkspaceText::sizeHint() const
{
    const QFontMetricsF metrics(mStyle.font(mEnv.ws()));
    const int width = int(std::ceil(textLeft() + metrics.horizontalAdvance(mText)));
    return {width, heightForWidth(width)};
}

QSize WorkspaceText::minimumSizeHint() const
{
    // Only the dot and its gap are insisted on, so a layout may squeeze the text.
    return {int(std::ceil(textLeft())), int(std::ceil(lineHeight()))};
}

int WorkspaceText::heightForWidth(int width) const
{
    return int(std::ceil(lineCount(width) * lineHeight()));
}

void WorkspaceText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const double ws = mEnv.ws();
    const double line = lineHeight();
    if (mDot) {
        const double side = dotSide * ws;
        painter.setPen(Qt::NoPen);
        painter.setBrush(mDot->resolve(appearance));
        painter.drawEllipse(QRectF(0, (line - side) / 2, side, side));
    }
    const QFont font = mStyle.font(ws);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(mColor.resolve(appearance));
    const double left = textLeft();
    const double width = std::max(0.0, this->width() - left);
    const QStringList lines = mFlow == Flow::line ? QStringList{metrics.elidedText(mText, Qt::ElideRight, width)}
                                                  : rangeLines(mText, metrics, width);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(left, baseline(metrics, double(i) * line, line)), lines[i]);
}

} // namespace corvane
