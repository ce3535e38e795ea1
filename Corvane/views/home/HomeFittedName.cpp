/*
 * Keeps the full name apart from the text the label shows, so the name can be cut to the current
 * width and grow back later. A new name, a resize or a font change leads to refit(), which
 * measures again and sets text and tooltip together. The width hints measure the full name or the
 * ellipsis, not the shown text.
 */
#include "Corvane/views/home/HomeFittedName.h"

#include "Corvane/components/design/ControlConventions.h"

#include <QEvent>
#include <QFontMetricsF>

#include <cmath>

namespace corvane {

HomeFittedName::Fit HomeFittedName::fit(const QString& name, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return {name, false};
    return {metrics.elidedText(name, Qt::ElideRight, width), true};
}

HomeFittedName::HomeFittedName(const QString& name, QWidget* parent) : QLabel(parent)
{
    // Without this, QLabel could take a name that looks like HTML for rich text.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setName(name);
}

void HomeFittedName::setName(const QString& name)
{
    mName = name;
    setAccessibleName(name);
    updateGeometry();
    refit();
}

QSize HomeFittedName::sizeHint() const
{
    // Measuring text() instead would make a cut label ask for just its cut width. Rounding up, say
    // 100.2 to 101, leaves room for the whole name.
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(mName))) + margins.left() + margins.right(),
            int(std::ceil(metrics.height())) + margins.top() + margins.bottom()};
}

QSize HomeFittedName::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(QChar(0x2026)))) + margins.left() + margins.right(),
            sizeHint().height()};
}

void HomeFittedName::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void HomeFittedName::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        refit();
    }
}

void HomeFittedName::refit()
{
    mFit = fit(mName, QFontMetricsF(font()), contentsRect().width());
    if (text() != mFit.shown)
        setText(mFit.shown);
    setToolTip(mFit.isCut ? plainToolTip(mName) : QString());
}

} // namespace corvane
