/*
 * Paints one Home action and keeps its focus ring in step with focus and scale. The action given
 * at construction fixes the title, and whether it is the primary one picks metrics, fonts and
 * colours. A ControlEnvironment supplies scale, appearance and focus state: its signals rerun
 * updateRing(), while scale and theme changes also ask for a repaint. Painting works inwards from
 * the sides, so the title comes last and takes the width that is left.
 */
#include "Corvane/views/home/HomeActionButton.h"

#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double primaryHeight = 46;
constexpr double secondaryHeight = 36;
constexpr double primaryPadding = 16;
constexpr double secondaryPadding = 14;
constexpr double primaryRadius = 12;
constexpr double secondaryRadius = 10;
constexpr double spacing = 10;
constexpr double plusSize = 10;

} // namespace

HomeActionButton::HomeActionButton(HomeAction action, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mAction(action), mEnv(this, theme)
{
    // paintEvent() draws this text and may elide it; the accessible name stays whole.
    setText(title(action));
    setAccessibleName(title(action));
    setCursor(Qt::PointingHandCursor);
    // Only Tab brings the focus here, so a click leaves it with the widget that has it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (isPrimary())
        setToolTip(QStringLiteral("Start a fresh untitled spot (%1)").arg(shortcutText(action)));
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &HomeActionButton::updateRing);
    // The ring is handed over with a scaled radius, so a repaint alone would leave it at the old
    // size.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeActionButton::updateRing);
}

void HomeActionButton::updateRing()
{
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, radius()});
}

void HomeActionButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter click on the press itself. With a modifier held they go to the base class,
    // as other keys do, Space among them.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QString HomeActionButton::title(HomeAction action)
{
    switch (action) {
    case HomeAction::newSpot: return QStringLiteral("New Spot");
    case HomeAction::newHand: return QStringLiteral("New Hand…");
    case HomeAction::importCrange: return QStringLiteral("Import .crange…");
    case HomeAction::rangeLibrary: return QStringLiteral("Range Library…");
    }
    return {};
}

double HomeActionButton::radius() const
{
    return (isPrimary() ? primaryRadius : secondaryRadius) * mEnv.ws();
}

QSize HomeActionButton::sizeHint() const
{
    const double ws = mEnv.ws();
    // At scale 1.25 the primary button asks for 290 by 58, its 57.5 points of height being rounded
    // up.
    return {int(std::lround(232 * ws)), int(std::lround((isPrimary() ? primaryHeight : secondaryHeight) * ws))};
}

QSize HomeActionButton::minimumSizeHint() const
{
    // A layout may squeeze the width to nothing, since the title elides, but the height holds.
    return {0, sizeHint().height()};
}

void HomeActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const double ws = mEnv.ws();
    QRectF content = QRectF(rect());
    QColor titleColor = Palette::textPrimary.resolve(appearance);
    QColor hintColor = Palette::textSecondary.resolve(appearance);
    QFont titleFont = TypeStyle::control.font(ws);
    QFont hintFont = TypeStyle::caption.font(ws);
    if (isPrimary()) {
        QPainterPath shape;
        shape.addRoundedRect(content, radius(), radius());
        painter.fillPath(shape, Palette::accent.resolve(appearance));
        titleColor = hintColor = Palette::onAccent.resolve(appearance);
        titleFont = TypeStyle::bodyStrong.font(ws, QFont::DemiBold);
        hintFont = TypeStyle::caption.font(ws, QFont::Medium);
        content.adjust(primaryPadding * ws, 0, -primaryPadding * ws, 0);
        const double plus = plusSize * TypeStyle::caption.effectiveScale(ws);
        paintSymbol(painter, Symbol::plus, QRectF(content.left(), content.center().y() - plus / 2, plus, plus),
                    titleColor);
        // With both scales at 1 the title starts 36 points in: 16 of padding, 10 of plus and 10 of
        // gap.
        content.setLeft(content.left() + plus + spacing * ws);
    } else {
        content.adjust(secondaryPadding * ws, 0, -secondaryPadding * ws, 0);
    }
    const QString hint = shortcutText(mAction);
    painter.setFont(hintFont);
    painter.setPen(hintColor);
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, hint);
    // An empty hint reserves no gap either, so the title then gets the whole width.
    const double hintWidth = hint.isEmpty() ? 0 : QFontMetricsF(hintFont).horizontalAdvance(hint) + spacing * ws;
    painter.setFont(titleFont);
    painter.setPen(titleColor);
    const QRectF titleRect = content.adjusted(0, 0, -hintWidth, 0);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(text(), Qt::ElideRight, titleRect.width()));
}

} // namespace corvane
