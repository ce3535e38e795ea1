/*
 * Draws push buttons as cards with a shadow. polish prepares a button's hover, font, width policy
 * and theme repaints, and unpolish ends the repaints. sizeFromContents asks for the card plus
 * shadowRoom, and faceRect takes the same room off again when painting, so the two must agree or
 * the shadow loses its place. drawControl turns the style option into a Face, which does the
 * drawing. The theme is held by reference and must outlive the style.
 */
#include "Corvane/components/design/AnswerChoiceButtonStyle.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>

#include <cmath>

namespace corvane {

namespace {

QMargins shadowRoom()
{
    // Each side is rounded up, so a reach of 5.2 pixels reserves 6 and the shadow fits in whole
    // pixels.
    const QMarginsF reach = LiftedSurface::margins(Shadow::control());
    return {int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
            int(std::ceil(reach.bottom()))};
}

} // namespace

AnswerChoiceButtonStyle::AnswerChoiceButtonStyle(const Theme& theme) : mTheme(theme) {}

QRectF AnswerChoiceButtonStyle::faceRect(const QRect& button)
{
    const QRectF room = QRectF(button) - QMarginsF(shadowRoom());
    // A taller button centres its fixed-height card: with room from y 0 to 50 the middle is 25 and
    // the card runs from 8 to 42.
    return {room.left(), room.center().y() - faceHeight / 2, room.width(), faceHeight};
}

const NamedColor& AnswerChoiceButtonStyle::fill(bool hovered, bool pressed)
{
    return hovered || pressed ? Palette::surfaceHover : Palette::surface;
}

void AnswerChoiceButtonStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (!qobject_cast<QPushButton*>(widget))
        return;
    // Makes Qt repaint the button when the pointer enters or leaves, which the hover fill depends
    // on.
    widget->setAttribute(Qt::WA_Hover);
    widget->setFont(TypeStyle::body.font());
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&mTheme, &Theme::appearanceChanged, widget, qOverload<>(&QWidget::update));
}

void AnswerChoiceButtonStyle::unpolish(QWidget* widget)
{
    // Without this, a button polished again would repaint twice for each appearance change.
    disconnect(&mTheme, nullptr, widget, nullptr);
    QProxyStyle::unpolish(widget);
}

void AnswerChoiceButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                          const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const Face face{button->text, bool(option->state & State_Sunken), bool(option->state & State_MouseOver)};
    face.paint(*painter, *option, mTheme.appearance());
}

QSize AnswerChoiceButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                                const QWidget* widget) const
{
    if (type != CT_PushButton)
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    const QMargins room = shadowRoom();
    // Contents 80 wide ask for 80 + 24 = 104 plus the shadow room; their height is ignored.
    return {int(std::ceil(contents.width() + 2 * padding)) + room.left() + room.right(),
            int(faceHeight) + room.top() + room.bottom()};
}

void AnswerChoiceButtonStyle::Face::paint(QPainter& painter, const QStyleOption& option, Appearance appearance) const
{
    const QRectF card = faceRect(option.rect);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LiftedSurface::paint(painter, shape, fill(hovered, pressed).resolve(appearance), Shadow::control(), appearance);
    const QRectF text = card.adjusted(padding, 0, -padding, 0);
    painter.setPen(option.palette.color(QPalette::ButtonText));
    const QString shown = QFontMetricsF(painter.font()).elidedText(label, Qt::ElideRight, text.width());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace corvane
