#include "Corvane/views/settings/TagNameChip.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

QString TagNameChip::renameHint()
{
    return u"Double-click a tag to rename it; every spot follows."_s;
}

TagNameChip::TagNameChip(QString name, Look look, const Theme& theme, QWidget* parent)
    : QWidget(parent), mName(std::move(name)), mLook(look), mTheme(theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(mName);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    if (look == Look::tag) {
        setFocusPolicy(Qt::StrongFocus);
        setPlainToolTip(*this, renameHint());
    }
}

QFont TagNameChip::chipFont() const
{
    return mLook == Look::automatic ? TypeStyle::caption.font() : TypeStyle::control.font();
}

QSize TagNameChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    const TypeStyle& style = mLook == Look::automatic ? TypeStyle::caption : TypeStyle::control;
    return {int(std::ceil(metrics.horizontalAdvance(mName))) + 2 * horizontalPadding,
            int(std::ceil(style.lineHeight)) + 2 * verticalPadding};
}

void TagNameChip::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring stands beside the chip, so it is made once the chip has its place.
    if (!mRing && parentWidget())
        mRing = new FocusRingOverlay(this, mTheme, FocusRing{FocusRing::standard().color, 2, radius});
    if (mRing)
        mRing->setOn(true);
}

void TagNameChip::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (mRing)
        mRing->setOn(false);
}

void TagNameChip::keyPressEvent(QKeyEvent* event)
{
    const bool starts =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (starts && event->modifiers() == Qt::NoModifier && mOnRename) {
        mOnRename();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TagNameChip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (mOnRename) {
        mOnRename();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void TagNameChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    const QRectF plate = QRectF(rect());
    if (mLook == Look::automatic) {
        QPen outline(Palette::borderDashed.resolve(appearance), 1);
        outline.setDashPattern({3, 2});
        outline.setMiterLimit(10);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    } else {
        QColor fill = Palette::tagBackground.resolve(appearance);
        if (mLook == Look::archived)
            fill.setAlphaF(fill.alphaF() * archivedOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(plate, radius, radius);
    }
    painter.setFont(chipFont());
    painter.setPen((mLook == Look::tag ? Palette::tagText : Palette::textSecondary).resolve(appearance));
    painter.drawText(plate.adjusted(horizontalPadding, 0, -horizontalPadding, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     mName);
}

} // namespace corvane
