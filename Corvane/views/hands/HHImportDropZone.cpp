/*
 * Offers a large button that also takes dropped files. Entering drags are checked once for a local
 * file; the answer is kept in mTargeted, which steers both the move events and the highlight until
 * the drag leaves or drops. The drop itself is handed to the callback, whose result decides
 * whether the event is accepted. Clicks go out through the button's own signals, and painting is
 * done entirely here.
 */
#include "Corvane/views/hands/HHImportDropZone.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// These three are multiplied by the scale where they are used; the border width below is not.
constexpr double verticalPadding = 44;
constexpr double lineGap = 3;
constexpr double cornerRadius = 10;
// Unscaled; Qt counts dashes in pen widths, so a 6-point dash at width 1.5 is 4.
constexpr double borderWidth = 1.5;

} // namespace

HHImportDropZone::HHImportDropZone(std::function<bool(const QMimeData&)> onDrop, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mOnDrop(std::move(onDrop)), mEnv(this, theme)
{
    // The button's text serves as the accessible name; paintEvent() draws the two lines
    // separately.
    setText(firstLine() + u' ' + secondLine());
    setAccessibleName(text());
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        // A new scale changes the size hint as well as the drawing, while a state change needs a
        // repaint alone.
        updateGeometry();
        update();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, qOverload<>(&QWidget::update));
}

QString HHImportDropZone::firstLine()
{
    return u"Drop a GG Poker export here"_s;
}

QString HHImportDropZone::secondLine()
{
    return u"or click to choose a file\u2026"_s;
}

QSize HHImportDropZone::sizeHint() const
{
    const double ws = mEnv.ws();
    const double lines = 2 * TypeStyle::body.lineHeightAt(ws) + lineGap * ws;
    const QFontMetricsF first(TypeStyle::body.font(ws));
    const QFontMetricsF second(TypeStyle::body.font(ws, QFont::DemiBold));
    // Measured in the weights they are painted in, as the semibold line is wider than its regular
    // form would be.
    const double width = std::max(first.horizontalAdvance(firstLine()), second.horizontalAdvance(secondLine()));
    return {int(std::ceil(width + 32 * ws)), int(std::ceil(lines + 2 * verticalPadding * ws))};
}

QSize HHImportDropZone::minimumSizeHint() const
{
    return sizeHint();
}

void HHImportDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    const bool carriesFile = event->mimeData() && firstFileURLProvider(*event->mimeData());
    setTargeted(carriesFile);
    if (carriesFile)
        event->acceptProposedAction();
    else
        event->ignore();
}

void HHImportDropZone::dragMoveEvent(QDragMoveEvent* event)
{
    // Relies on the check made on entry instead of reading the data at every move.
    if (mTargeted)
        event->acceptProposedAction();
    else
        event->ignore();
}

void HHImportDropZone::dragLeaveEvent(QDragLeaveEvent*)
{
    setTargeted(false);
}

void HHImportDropZone::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setTargeted(false);
    if (event->mimeData() && mOnDrop && mOnDrop(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HHImportDropZone::keyPressEvent(QKeyEvent* event)
{
    // Return clicks at once; other keys, Space among them, keep the base class's handling.
    if (isReturnKey(*event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void HHImportDropZone::setTargeted(bool targeted)
{
    if (targeted == mTargeted)
        return;
    mTargeted = targeted;
    update();
}

void HHImportDropZone::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so the box moves in by half the pen, 0.75, to keep the
    // whole border inside the widget. The radius below shrinks by as much, which puts the outer
    // edge at the full corner radius.
    const QRectF box = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPen dashed((mTargeted ? Palette::accent : Palette::borderDashed).resolve(appearance), borderWidth);
    dashed.setDashPattern({4, 4});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    const double radius = cornerRadius * ws - borderWidth / 2;
    painter.drawRoundedRect(box, radius, radius);

    const double lineHeight = TypeStyle::body.lineHeightAt(ws);
    // Centres the two lines and their gap as one block: in a height of 127 with lines of 18, top
    // is (127 - 39) / 2 = 44.
    const double top = (height() - (2 * lineHeight + lineGap * ws)) / 2;
    painter.setFont(TypeStyle::body.font(ws));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(QRectF(0, top, width(), lineHeight), Qt::AlignCenter, firstLine());
    painter.setFont(TypeStyle::body.font(ws, QFont::DemiBold));
    painter.setPen((mTargeted ? Palette::textPrimary : Palette::textSecondary).resolve(appearance));
    painter.drawText(QRectF(0, top + lineHeight + lineGap * ws, width(), lineHeight), Qt::AlignCenter, secondLine());
    // Drawn after the text, so the faint wash covers the whole box.
    if (isDown()) {
        QColor pressed = Palette::textPrimary.resolve(appearance);
        pressed.setAlphaF(0.04);
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        painter.fillPath(shape, pressed);
    }
    if (hasFocus() && mEnv.hasKeyboardFocus())
        FocusRing{Palette::accent, 2, cornerRadius * ws}.paint(painter, QRectF(rect()).adjusted(4, 4, -4, -4),
                                                               appearance);
}

} // namespace corvane
