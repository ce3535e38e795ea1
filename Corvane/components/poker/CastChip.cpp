/*
 * Paints two buttons: a chip for one seat, with a coloured dot, two lines of text and an optional
 * cross, and a dashed one that asks for another villain. The chip's state is its spec: setSpec()
 * stores it and apply() carries it into the checked state, the accessible texts and the cross.
 * metrics() is the one source of layout for the size hint, painting, tooltips and the cross.
 * Clicks only run the caller's functions, and the chip looks different once the caller sends a new
 * spec.
 */
#include "Corvane/components/poker/CastChip.h"

#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString editHelp = u"Edit this range on the grid"_s;
const QString removeHelp = u"Remove villain"_s;

// metrics() measures with this font and countFont(), and paintEvent() draws with them. They must
// stay shared, or the text no longer fits its column.
QFont captionFont(double ws)
{
    return TypeStyle::eyebrow.font(ws);
}

QFont countFont(double ws)
{
    return TypeStyle::caption.font(ws, std::nullopt, true);
}

// Handed to the cross button as a function of the scale and called by metrics() too, so the button
// and the room left for it follow one formula.
double crossSide(double ws)
{
    return SymbolButton::side(TypeStyle::caption, ws);
}

// The chip's outline: the border lies inside the rectangle.
QPainterPath outline(const QRectF& rect, double radius, double width)
{
    // A stroke is centred on its path, so the path moves in by half the width and its radius
    // shrinks as much. With width 1 and radius 8 the path is inset by 0.5 with radius 7.5, and the
    // stroke's outer edge lands on the rectangle with radius 8. Width 0 gives the full shape, for
    // filling.
    const QRectF line = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const double r = std::max(0.0, radius - width / 2);
    QPainterPath path;
    path.addRoundedRect(line, r, r);
    return path;
}

void drawLine(QPainter& painter, const QRectF& line, const QFont& font, const QString& text, const QColor& color)
{
    // Given a point, drawText() takes the baseline and not the top, hence the centring by font
    // metrics. The text is neither clipped nor shortened to the rectangle.
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(line.left(), centredBaseline(line, QFontMetricsF(font))), text);
}

// A button that is checked while its seat is being edited: Qt's own reads it as a check box.
QAccessibleInterface* castChipAccessible(const QString&, QObject* object)
{
    auto* chip = qobject_cast<CastChip*>(object);
    return chip ? new ButtonAccessible(chip, QAccessible::Button) : nullptr;
}

} // namespace

// Where everything sits at the chip's scale, from its left edge.
struct CastChip::Metrics {
    QRectF dot;
    QRectF caption;
    QRectF count;
    std::optional<QRectF> cross;
    QSizeF size;
};

std::optional<CastChip::Player> CastChip::player(int seat)
{
    // Seats 0 to 3 convert; -1 or 4 gives no player instead of an enum value outside that range.
    if (seat < 0 || seat > 3)
        return std::nullopt;
    return Player(seat);
}

const NamedColor& CastChip::seatColor(Player player)
{
    return Block::tagDotColor(player);
}

CastChip::Look CastChip::look(const Spec& spec)
{
    // Activity is tested first, so an inactive chip has the same fill and border for any seat. Its
    // dot still tells the seats apart.
    if (!spec.isActive)
        return {Palette::surface, Palette::border};
    if (spec.player == Player::hero)
        return {Palette::accentSoft, seatColor(Player::hero)};
    const NamedColor& seat = seatColor(spec.player);
    // The fill is the seat's own colour at a fixed alpha, set separately for light and dark; the
    // border keeps the colour as it is.
    return {{{seat.light.rgb, activeVillainFillAlpha}, {seat.dark.rgb, activeVillainFillAlpha}}, seat};
}

CastChip::CastChip(Spec spec, std::function<void()> onSelect, std::function<void()> onRemove,
                   std::function<void(QMenu&)> fillMenu, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mSpec(std::move(spec)), mOnSelect(std::move(onSelect)), mOnRemove(std::move(onRemove)),
      mFillMenu(std::move(fillMenu)), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(castChipAccessible);
    setCheckable(true);
    // Tab reaches the chip, while a click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The function is read from the member at click time, so setActions() can replace it without a
    // new connection. An empty one makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mOnSelect)
            mOnSelect();
    });
    // The scale changes the size hint and the cross's place as well as the painting. The cross is
    // placed here directly because a resize need not follow at once.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        placeRemoveButton();
        update();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
        mEnv.setRing(mEnv.hasKeyboardFocus()
                         ? std::optional(FocusRing{Palette::accent, FocusRing::standard().width, radius * ws()})
                         : std::nullopt);
    });
    apply();
}

void CastChip::setSpec(Spec spec)
{
    if (spec == mSpec)
        return;
    mSpec = std::move(spec);
    apply();
}

void CastChip::setActions(std::function<void()> onSelect, std::function<void()> onRemove,
                          std::function<void(QMenu&)> fillMenu)
{
    // std::function has no equality between two functions, so setSpec()'s comparison could not
    // cover these. Nothing painted depends on them, hence no update.
    mOnSelect = std::move(onSelect);
    mOnRemove = std::move(onRemove);
    mFillMenu = std::move(fillMenu);
}

void CastChip::apply()
{
    // nextCheckState() is empty, so a click does not toggle the state; it follows the spec from
    // here.
    setChecked(mSpec.isActive);
    setAccessibleName(mSpec.role);
    setAccessibleDescription(mSpec.count);
    // After this block mRemove is set exactly when canRemove is. An unchanged flag keeps the
    // existing button.
    if (mSpec.canRemove && !mRemove) {
        mRemove = new SymbolButton({Symbol::xmark, Palette::textTertiary, crossSide, {}}, mEnv.theme(), this);
        mRemove->setHelp(removeHelp, removeHelp);
        connect(mRemove, &QAbstractButton::clicked, this, [this] {
            if (mOnRemove)
                mOnRemove();
        });
        // A child created after its parent was shown stays hidden until it is shown itself.
        mRemove->show();
    } else if (!mSpec.canRemove && mRemove) {
        // Later: the cross's own click may be what took the cross away.
        mRemove->hide();
        mRemove->deleteLater();
        // Cleared at once, so that placeRemoveButton() and a later apply() do not use a button
        // awaiting deletion.
        mRemove = nullptr;
    }
    updateGeometry();
    placeRemoveButton();
    update();
}

CastChip::Metrics CastChip::metrics() const
{
    const double s = ws();
    // Measured in upper case because paintEvent() draws it so; the role as given could be
    // narrower.
    const QString caption = mSpec.role.toUpper();
    const double captionHeight = TypeStyle::eyebrow.lineHeightAt(s);
    const double countHeight = TypeStyle::caption.lineHeightAt(s);
    // Both lines share the width of the wider one. A caption of 48 over a count of 30 makes both
    // rectangles 48 wide.
    const double column = std::max(QFontMetricsF(captionFont(s)).horizontalAdvance(caption),
                                   QFontMetricsF(countFont(s)).horizontalAdvance(mSpec.count));
    // One point between the lines, whatever the scale.
    const double content = captionHeight + 1 + countHeight;
    // With a caption line of 12 and a count line of 14 the content is 27, and the count starts 13
    // below the caption's top. The dot and the cross are centred on the full height.
    const double height = 2 * paddingY * s + content;

    Metrics m;
    double x = paddingX * s;
    m.dot = QRectF(x, (height - dotSide * s) / 2, dotSide * s, dotSide * s);
    x += (dotSide + spacing) * s;
    const double top = paddingY * s;
    m.caption = QRectF(x, top, column, captionHeight);
    m.count = QRectF(x, top + captionHeight + 1, column, countHeight);
    x += column;
    // The cross adds a gap and its own side to the width. Without it the right padding follows the
    // text directly, and m.cross stays empty.
    if (mSpec.canRemove) {
        x += spacing * s;
        const double side = crossSide(s);
        m.cross = QRectF(x, (height - side) / 2, side, side);
        x += side;
    }
    m.size = QSizeF(x + paddingX * s, height);
    return m;
}

QRectF CastChip::dotRect() const
{
    return metrics().dot;
}

QRectF CastChip::countRect() const
{
    return metrics().count;
}

QString CastChip::toolTipAt(const QPointF& point) const
{
    // The count's rectangle spans the whole column, so the blank space beside a short count gives
    // the count's help too.
    return countRect().contains(point) ? mSpec.countHelp : editHelp;
}

QMenu* CastChip::makeMenu(QWidget* parent) const
{
    // Each call builds a new menu owned by the given parent and lets the caller's function fill
    // it, so its entries are as current as that function makes them. Without a function the menu
    // stays empty.
    auto* menu = new QMenu(parent);
    // As the pop-up buttons' menus are.
    menu->setFont(TypeStyle::control.font(ws()));
    menu->setToolTipsVisible(true);
    if (mFillMenu)
        mFillMenu(*menu);
    return menu;
}

QSize CastChip::sizeHint() const
{
    const QSizeF size = metrics().size;
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

bool CastChip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRectF count = countRect();
        showToolTipAt(*this, *help, toolTipAt(help->pos()),
                      count.contains(help->pos()) ? count.toAlignedRect() : QRect());
        // Ends the event here, so that the base class does not show the widget's own tooltip as
        // well.
        return true;
    }
    return QAbstractButton::event(event);
}

void CastChip::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeMenu(this);
    // popup() returns at once, so the menu has to outlive this function. Without the attribute,
    // closed menus would pile up as children until the chip is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

// The chip shows the seat being edited; a click asks for it and leaves the state to the caller.
void CastChip::nextCheckState() {}

void CastChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const double s = ws();
    const Look chipLook = look(mSpec);
    const QPainterPath shape = outline(rect(), radius * s, borderWidth);
    // The fill covers the full shape and goes first; the border is then stroked over its edge.
    painter.fillPath(outline(rect(), radius * s, 0), chipLook.fill.resolve(appearance));
    painter.strokePath(shape, QPen(chipLook.border.resolve(appearance), borderWidth));

    const Metrics m = metrics();
    // Keeps the dot free of an outline. drawLine() sets its own pen afterwards.
    painter.setPen(Qt::NoPen);
    painter.setBrush(seatColor(mSpec.player).resolve(appearance));
    painter.drawEllipse(m.dot);
    drawLine(painter, m.caption, captionFont(s), mSpec.role.toUpper(), Palette::textSecondary.resolve(appearance));
    drawLine(painter, m.count, countFont(s), mSpec.count, Palette::textPrimary.resolve(appearance));
}

void CastChip::resizeEvent(QResizeEvent*)
{
    placeRemoveButton();
}

void CastChip::placeRemoveButton()
{
    if (!mRemove)
        return;
    // metrics() has a cross only while the spec allows removal. toAlignedRect() rounds outwards,
    // so the button is never smaller than the room measured for it.
    if (const std::optional<QRectF> cross = metrics().cross)
        mRemove->setGeometry(cross->toAlignedRect());
}

CastChipAddVillain::CastChipAddVillain(const QString& tooltip, std::function<void()> action, const Theme& theme,
                                       QWidget* parent)
    : QAbstractButton(parent), mAction(std::move(action)), mEnv(this, theme)
{
    // This text also stays the accessible name when label() draws the other plus sign.
    setText(u"＋ Villain"_s);
    setAccessibleName(text());
    setAccessibleDescription(tooltip);
    mEnv.setSwitch(true, std::nullopt, tooltip);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mAction)
            mAction();
    });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        update();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
        mEnv.setRing(mEnv.hasKeyboardFocus()
                         ? std::optional(FocusRing{Palette::accent, FocusRing::standard().width, radius * ws()})
                         : std::nullopt);
    });
}

QString CastChipAddVillain::label() const
{
    // Tested once for the whole run, since the text is the same for each such button; the result
    // picks a plus sign the font can draw. sizeHint() and paintEvent() both go through here, so
    // the width fits what is drawn.
    static const bool drawable = TypeStyle::undrawnCharacters(TypeStyle::caption.font(), text()).isEmpty();
    return drawable ? text() : u"+ Villain"_s;
}

QSize CastChipAddVillain::sizeHint() const
{
    const double s = ws();
    const double width = 2 * paddingX * s + QFontMetricsF(TypeStyle::caption.font(s)).horizontalAdvance(label());
    const double height = 2 * paddingY * s + TypeStyle::caption.lineHeightAt(s);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void CastChipAddVillain::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const double s = ws();
    // Applies to all that is drawn afterwards, so the dashes and the text dim together while the
    // button is pressed.
    painter.setOpacity(isDown() ? 0.6 : 1.0);
    QPen dashed(Palette::textTertiary.resolve(appearance), borderWidth);
    // Qt counts dashes in pen widths.
    dashed.setDashPattern({dashOn / borderWidth, dashOff / borderWidth});
    painter.strokePath(outline(rect(), radius * s, borderWidth), dashed);
    const QRectF line(paddingX * s, paddingY * s, width() - 2 * paddingX * s, TypeStyle::caption.lineHeightAt(s));
    drawLine(painter, line, TypeStyle::caption.font(s), label(), Palette::textSecondary.resolve(appearance));
}

} // namespace corvane
