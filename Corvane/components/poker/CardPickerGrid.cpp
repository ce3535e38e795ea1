/*
 * Draws a fixed grid of cards, turns pointer, key and assistive-technology input into picks, and
 * reports which card is pointed at. The caller supplies the cell states through setCells; the grid
 * itself decides the hover flag and keeps a separate current cell for the keyboard. Cells are
 * addressed by index: cellRect turns one into a rectangle and indexAt turns a position back, for
 * painting, hit tests and accessible parts alike. Each way of picking ends in press, which emits
 * picked only for a pickable cell. Changes to single cells repaint through updateCell; a new scale
 * or look repaints the whole grid.
 */
#include "Corvane/components/poker/CardPickerGrid.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/components/design/Theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// One card of the grid to assistive technology: a button named after the card, disabled when
// it cannot be picked, checked when it is marked.
class CardPickerCellAccessible : public PaintedPartAccessible<CardPickerGrid>, public QAccessibleActionInterface {
public:
    CardPickerCellAccessible(CardPickerGrid* grid, int index) : PaintedPartAccessible(grid), mIndex(index) {}

    bool isValid() const override { return mHost; }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (!mHost)
            return {};
        const CardPickerCell& cell = mHost->cells()[std::size_t(mIndex)];
        switch (t) {
        case QAccessible::Name: return QString::fromStdString(cell.card.symbolDescription());
        case QAccessible::Description: return cell.toolTip().value_or(QString());
        default: return {};
        }
    }

    QRect rect() const override
    {
        if (!mHost)
            return {};
        const QRect local = mHost->cellRect(mIndex).toAlignedRect();
        return {mHost->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!mHost) {
            state.invalid = true;
            return state;
        }
        const CardPickerCell& cell = mHost->cells()[std::size_t(mIndex)];
        state.disabled = !cell.isPickable();
        state.checkable = cell.cell == CardPickerRules::Cell::marked;
        state.checked = state.checkable;
        state.hotTracked = cell.isHovering;
        state.invisible = !mHost->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The result is a void pointer, so the cast must select the action base first: its address
        // differs from that of the other base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!mHost || !mHost->cells()[std::size_t(mIndex)].isPickable())
            return {};
        return {pressAction()};
    }

    void doAction(const QString& name) override
    {
        if (mHost && name == pressAction())
            mHost->press(CardPickerGrid::cardAt(mIndex));
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int mIndex;
};

// The grid holds its cards' interfaces, made when first asked for and gone with the grid.
class CardPickerGridAccessible : public QAccessibleWidget {
public:
    explicit CardPickerGridAccessible(CardPickerGrid* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~CardPickerGridAccessible() override
    {
        // An id of zero marks a card whose interface was never asked for, so there is nothing to
        // delete.
        for (QAccessible::Id id : mIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return CardPickerGrid::cellCount; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= CardPickerGrid::cellCount)
            return nullptr;
        // Registering hands the interface to Qt and gives back an id, stored here so that later
        // calls return the same object. The array is mutable because this happens in a const
        // query.
        QAccessible::Id& id = mIds[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CardPickerCellAccessible(grid(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int index = 0; index < CardPickerGrid::cellCount; ++index)
            if (mIds[std::size_t(index)] && QAccessible::accessibleInterface(mIds[std::size_t(index)]) == child)
                return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const std::optional<int> index = grid()->indexAt(grid()->mapFromGlobal(QPoint(x, y)));
        return index ? child(*index) : nullptr;
    }

private:
    CardPickerGrid* grid() const { return static_cast<CardPickerGrid*>(widget()); }

    mutable std::array<QAccessible::Id, CardPickerGrid::cellCount> mIds{};
};

QAccessibleInterface* cardPickerGridAccessible(const QString&, QObject* object)
{
    auto* grid = qobject_cast<CardPickerGrid*>(object);
    return grid ? new CardPickerGridAccessible(grid) : nullptr;
}

} // namespace

CardPickerGrid::CardPickerGrid(const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mTheme(theme), mSettings(settings)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(cardPickerGridAccessible);
    // Without tracking, move events arrive only while a button is held, and the hover would not
    // follow a bare pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    connect(&settings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
}

// The row gives the suit and the column the rank; indexOf is the inverse, so the two must change
// together. With 13 columns, index 14 is row 1, column 1: the second rank of the second suit.
Card CardPickerGrid::cardAt(int index)
{
    return Card(ranks[std::size_t(index % columns)], suits[std::size_t(index / columns)]);
}

int CardPickerGrid::indexOf(Card card)
{
    // Suits keep their engine order in the rows; ranks run down from the ace.
    return rawValue(card.suit()) * columns + (rawValue(Rank::ace) - rawValue(card.rank()));
}

QSizeF CardPickerGrid::size(double ws)
{
    return size(ws, Look{});
}

namespace {

// Room on each side for a card grown by a tenth about its centre.
double growthMargin(const CardPickerGrid::Look& look)
{
    // Growing by a tenth adds 0.05 of the size at each side, and the longer side covers both
    // directions: a 30 by 40 card needs 2 points. The value is unscaled.
    return look.hoverGrowth ? 0.05 * std::max(look.card.width, look.card.height) : 0;
}

} // namespace

QSizeF CardPickerGrid::size(double ws, const Look& look)
{
    const double margin = 2 * growthMargin(look);
    return {(columns * look.card.width + (columns - 1) * spacing + margin) * ws,
            (rows * look.card.height + (rows - 1) * look.rowSpacing + margin) * ws};
}

void CardPickerGrid::setLook(const Look& look)
{
    if (look == mLook)
        return;
    mLook = look;
    // Made once, at the first look that grows, and kept if a later look does not; hover and
    // paintEvent check hoverGrowth themselves.
    if (mLook.hoverGrowth && !mGrow) {
        mGrow = new QVariantAnimation(this);
        mGrow->setDuration(80);
        mGrow->setEasingCurve(QEasingCurve::OutCubic);
        mGrow->setStartValue(0.0);
        mGrow->setEndValue(1.0);
        connect(mGrow, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            mGrowth = value.toDouble();
            if (mHovered)
                updateCell(*mHovered);
        });
    }
    updateGeometry();
    update();
}

CardPickerGrid::Cells CardPickerGrid::freeCells()
{
    return [&]<std::size_t... index>(std::index_sequence<index...>)
    {
        return Cells{CardPickerCell{.card = cardAt(int(index))}...};
    }
    (std::make_index_sequence<cellCount>());
}

void CardPickerGrid::setScale(double ws)
{
    if (ws == mScale)
        return;
    mScale = ws;
    updateGeometry();
    update();
}

// Replaces the states but keeps the hover, whatever isHovering the caller passed. A hovered card
// that stops being pickable loses the hover and is reported as left.
void CardPickerGrid::setCells(const Cells& cells)
{
    std::optional<int> hovered = mHovered;
    if (hovered && !cells[std::size_t(*hovered)].isPickable())
        hovered.reset();
    for (int index = 0; index < cellCount; ++index) {
        CardPickerCell next = cells[std::size_t(index)];
        next.isHovering = index == hovered;
        if (next != mCells[std::size_t(index)]) {
            mCells[std::size_t(index)] = next;
            updateCell(index);
        }
    }
    // The two differ only when a hover was dropped, so mHovered holds a value here. It is reset
    // and the cells are stored before the signal, so a slot that reads the grid sees the new
    // state.
    if (mHovered != hovered) {
        const Card left = cardAt(*mHovered);
        mHovered = hovered;
        emit pointed(left, false);
    }
}

std::optional<Card> CardPickerGrid::hovered() const
{
    return mHovered ? std::optional(cardAt(*mHovered)) : std::nullopt;
}

// The cells sit one growth margin in from the edge, so an outer card can grow without being cut
// off by the widget. At scale 2, a 30-point card is 60 wide and the next one starts 60 plus twice
// the spacing later.
QRectF CardPickerGrid::cellRect(int index) const
{
    const PlayingCard::Size& card = mLook.card;
    const double margin = growthMargin(mLook) * mScale;
    const int row = index / columns;
    const int column = index % columns;
    return {margin + column * (card.width + spacing) * mScale, margin + row * (card.height + mLook.rowSpacing) * mScale,
            card.width * mScale, card.height * mScale};
}

std::optional<int> CardPickerGrid::indexAt(const QPointF& position) const
{
    const PlayingCard::Size& card = mLook.card;
    const double margin = growthMargin(mLook) * mScale;
    // Divides by the pitch, card plus gap, so a position in a gap yields the card before it; the
    // contains test below turns that away.
    const double column = std::floor((position.x() - margin) / ((card.width + spacing) * mScale));
    const double row = std::floor((position.y() - margin) / ((card.height + mLook.rowSpacing) * mScale));
    // Tested as doubles, before the conversion to int, and as a negation so that a NaN is turned
    // away too.
    if (!(column >= 0 && column < columns && row >= 0 && row < rows))
        return std::nullopt;
    const int index = int(row) * columns + int(column);
    if (!cellRect(index).contains(position))
        return std::nullopt;
    return index;
}

// Clicks, keys and accessible actions all come through here, so callers may pass a card without
// checking whether it can be picked.
void CardPickerGrid::press(Card card)
{
    if (mCells[std::size_t(indexOf(card))].isPickable())
        emit picked(card);
}

QSize CardPickerGrid::sizeHint() const
{
    const QSizeF grid = size(mScale, mLook);
    return {int(std::ceil(grid.width())), int(std::ceil(grid.height()))};
}

bool CardPickerGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<int> index = indexAt(help->pos());
        const std::optional<QString> tip = index ? mCells[std::size_t(*index)].toolTip() : std::nullopt;
        showToolTipAt(*this, *help, tip, index ? cellRect(*index).toAlignedRect() : QRect());
        return true;
    }
    return QWidget::event(event);
}

void CardPickerGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const CardColorMode deck = mSettings.cardColorMode();
    const Appearance appearance = mTheme.appearance();
    for (int index = 0; index < cellCount; ++index) {
        if (index == mHovered)
            continue;
        const QRectF rect = cellRect(index);
        if (event->region().intersects(rect.toAlignedRect()))
            mCells[std::size_t(index)].paint(painter, rect, mScale, deck, appearance, mLook.card);
    }
    // The hovered card last, over its neighbours while it grows.
    if (mHovered) {
        QRectF rect = cellRect(*mHovered);
        if (mLook.hoverGrowth) {
            // mGrowth runs from 0 to 1, so the factor runs from 1 to 1.1: 30 by 40 ends at 33 by
            // 44. Only the drawn rectangle grows; hit tests keep using cellRect.
            const double factor = 1 + 0.1 * mGrowth;
            const QPointF centre = rect.center();
            rect.setSize(rect.size() * factor);
            rect.moveCenter(centre);
        }
        mCells[std::size_t(*mHovered)].paint(painter, rect, mScale, deck, appearance, mLook.card);
    }
    if (hasFocus()) {
        FocusRing ring = FocusRing::standard();
        ring.cornerRadius = 3 * mScale;
        const QRectF rect = cellRect(mCurrent);
        ring.paint(painter, rect.adjusted(ring.width, ring.width, -ring.width, -ring.width), appearance);
    }
}

void CardPickerGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // On each show event the keyboard starts over at the first pickable card, or at index 0 when
    // there is none.
    const auto first =
        std::find_if(mCells.begin(), mCells.end(), [](const CardPickerCell& c) { return c.isPickable(); });
    moveCurrent(first == mCells.end() ? 0 : int(first - mCells.begin()));
}

void CardPickerGrid::keyPressEvent(QKeyEvent* event)
{
    // Keypad keys, and arrow keys on macOS, carry the keypad modifier; left in, it would fail the
    // test below. Keys with other modifiers go on to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    const int row = mCurrent / columns;
    const int column = mCurrent % columns;
    switch (event->key()) {
    // Moves stop at the edges and do not wrap: with 13 columns, Right at index 12 stays there, and
    // Down goes to 25. A card that cannot be picked can become current too; press then ignores it.
    case Qt::Key_Up: moveCurrent(std::max(row - 1, 0) * columns + column); return;
    case Qt::Key_Down: moveCurrent(std::min(row + 1, rows - 1) * columns + column); return;
    case Qt::Key_Left: moveCurrent(row * columns + std::max(column - 1, 0)); return;
    case Qt::Key_Right: moveCurrent(row * columns + std::min(column + 1, columns - 1)); return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: press(cardAt(mCurrent)); return;
    default: return QWidget::keyPressEvent(event);
    }
}

void CardPickerGrid::moveCurrent(int index)
{
    if (index == mCurrent)
        return;
    updateCell(mCurrent);
    mCurrent = index;
    updateCell(mCurrent);
    // The move is between cards inside one widget, so Qt sends no focus event for it; assistive
    // technology is told here, by child index.
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void CardPickerGrid::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> index = indexAt(event->position());
    // A card that cannot be picked counts as no card, which keeps the rule that only a pickable
    // cell is hovered.
    hover(index && mCells[std::size_t(*index)].isPickable() ? index : std::nullopt);
    QWidget::mouseMoveEvent(event);
}

void CardPickerGrid::leaveEvent(QEvent* event)
{
    hover(std::nullopt);
    QWidget::leaveEvent(event);
}

void CardPickerGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mPressed = indexAt(event->position());
    // A press on a card is the grid's: passed on, it would reach the window and close a popover.
    if (mPressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void CardPickerGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared by the release of whichever button, so an old press cannot pair with a later
    // release.
    const std::optional<int> pressed = std::exchange(mPressed, std::nullopt);
    // A click: pressed and released on the same card.
    if (event->button() == Qt::LeftButton && pressed && pressed == indexAt(event->position()))
        press(cardAt(*pressed));
    else
        QWidget::mouseReleaseEvent(event);
}

// Does nothing when the hover stays where it is, so moves within one card send no signals. Callers
// pass a pickable card or none. mHovered changes before the signals, so slots already see the new
// hover.
void CardPickerGrid::hover(std::optional<int> index)
{
    if (index == mHovered)
        return;
    const std::optional<int> left = std::exchange(mHovered, index);
    if (left) {
        mCells[std::size_t(*left)].isHovering = false;
        updateCell(*left);
    }
    if (mGrow) {
        // Starts the new card from its normal size; without the reset it would first appear at the
        // size the old one had reached.
        mGrow->stop();
        mGrowth = 0;
        if (index && mLook.hoverGrowth)
            mGrow->start();
    }
    if (index) {
        mCells[std::size_t(*index)].isHovering = true;
        updateCell(*index);
        // The new card first: the picker then keeps it when told the old one was left.
        emit pointed(cardAt(*index), true);
    }
    if (left)
        emit pointed(cardAt(*left), false);
}

void CardPickerGrid::updateCell(int index)
{
    // A grown card paints beyond its cell; without this room its edges would be left behind once
    // the hover moves on.
    const double room = growthMargin(mLook) * mScale;
    update(cellRect(index).adjusted(-room, -room, room, room).toAlignedRect());
}

} // namespace corvane
