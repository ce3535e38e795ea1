#include "Corvane/views/hands/HandSetupControls.h"

#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/hands/KeyboardFocusRing.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace corvane {

HandSetupFramedRow::HandSetupFramedRow(const Theme& theme, double ws, QWidget* parent)
    : QWidget(parent), mTheme(theme), mWs(ws)
{
    // A panel to assistive technology, so a named row reads as the group of its parts.
    QAccessible::installFactory(accessibleThrough<HandSetupFramedRow, QAccessibleWidget, QAccessible::Pane>);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void HandSetupFramedRow::addPart(QWidget* part, std::function<std::optional<NamedColor>()> fill)
{
    mParts.emplace_back(part, std::move(fill));
}

void HandSetupFramedRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mTheme.appearance();
    // The 1-pixel line lies inside the frame, its centre half a pixel in.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, radius * mWs, radius * mWs);
    painter.save();
    painter.setClipPath(shape);
    for (const auto& [part, fill] : mParts)
        if (const std::optional<NamedColor> color = fill(); color && part->isVisible())
            painter.fillRect(part->geometry(), color->resolve(appearance));
    painter.restore();
    painter.setPen(QPen(Palette::border.resolve(appearance), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

template<typename Base>
HandSetupFramePart<Base>::HandSetupFramePart(const QString& title, const Theme& theme, QWidget* parent)
    : Base(parent), mEnv(this, theme)
{
    Base::setText(title);
    Base::setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&mEnv, &ControlEnvironment::stateChanged, this,
                     [this] { showKeyboardFocusRing(mEnv, *this, HandSetupFramedRow::radius * mEnv.ws(), true); });
}

template<typename Base>
void HandSetupFramePart<Base>::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (Base::isDown())
        painter.setOpacity(0.8);
    const QFont titleFont = font ? font() : Base::font();
    painter.setFont(titleFont);
    painter.setPen(color ? color() : Base::palette().color(QPalette::ButtonText));
    // A glyph no installed font draws (the full-width plus on a bare desktop) is drawn in its
    // compatibility form; the title itself stays as it is for assistive technology.
    QString title = Base::text();
    if (!TypeStyle::undrawnCharacters(titleFont, title).isEmpty())
        title = title.normalized(QString::NormalizationForm_KC);
    painter.drawText(Base::rect(), Qt::AlignCenter, title);
}

template class HandSetupFramePart<QAbstractButton>;
template class HandSetupFramePart<QRadioButton>;

} // namespace corvane
