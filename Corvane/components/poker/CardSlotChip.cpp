/*
 * Draws one card slot as a button and hands clicks and removals to two callbacks the caller
 * supplies. What it shows comes mainly from its options: setOptions() stores them, then apply()
 * refreshes the tooltip, the remove button and the painting. Pointer events meet in
 * followPointer(), which feeds setHovering(), where the remove button is shown or hidden.
 * Painting, hit testing, hovering and button placement share cardRect(), so a change to margins()
 * moves them together. An accessible interface offers the same press and removal to assistive
 * technology.
 */
#include "Corvane/components/poker/CardSlotChip.h"

#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

PlayingCard::Face faceOf(const CardSlotChip::Options& options)
{
    // The card is dereferenced only in the card case, since the other kinds have none. An empty
    // slot leaves the switch and gets its face from the options.
    switch (options.slot.kind()) {
    case BoardSlots::Slot::Kind::card: return PlayingCard::Face::of(*options.slot.card());
    case BoardSlots::Slot::Kind::unknown: return PlayingCard::Face::unknown();
    case BoardSlots::Slot::Kind::empty: break;
    }
    return options.emptyAsQuestion ? PlayingCard::Face::unknownSlot() : PlayingCard::Face::slot(options.emptyLabel);
}

// A button that reads as the card it shows, with the removal as a second action where offered.
class CardSlotChipAccessible : public QAccessibleWidget {
public:
    explicit CardSlotChipAccessible(CardSlotChip* chip) : QAccessibleWidget(chip, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // An empty chip may be named for what clicking it does ("Add a card").
            if (chip()->options().slot.isEmpty() && !chip()->accessibleName().isEmpty())
                return chip()->accessibleName();
            return chip()->card().face.accessibleName();
        case QAccessible::Description: return chip()->help();
        default: return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        QStringList names{pressAction()};
        if (chip()->offersRemoveAction())
            names << chip()->options().removeHelp;
        return names;
    }

    void doAction(const QString& name) override
    {
        // The press goes through click() and so through the clicked signal to the select callback.
        // The removal's condition is tested again because the options may have changed since the
        // action names were handed out.
        if (name == pressAction())
            chip()->click();
        else if (chip()->offersRemoveAction() && name == chip()->options().removeHelp)
            chip()->remove();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CardSlotChip* chip() const { return static_cast<CardSlotChip*>(widget()); }
};

QAccessibleInterface* cardSlotChipAccessible(const QString&, QObject* object)
{
    auto* chip = qobject_cast<CardSlotChip*>(object);
    // Null lets Qt go on looking for an interface for objects of other classes.
    return chip ? new CardSlotChipAccessible(chip) : nullptr;
}

} // namespace

CardSlotChip::CardSlotChip(Options options, std::function<void()> onSelect, std::function<void()> onRemove,
                           const Theme& theme, const AppSettings& settings, QWidget* parent)
    : QAbstractButton(parent), mOptions(std::move(options)), mOnSelect(std::move(onSelect)),
      mOnRemove(std::move(onRemove)), mSettings(settings), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(cardSlotChipAccessible);
    // A Tab stop: Space or Return does what a click does.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without tracking, moves arrive only while a mouse button is held, and crossing from the
    // margin onto the card would go unnoticed.
    setMouseTracking(true);
    // Must exist before apply() runs, which uses mRemove without a null check.
    mRemove = new PlayingCardRemoveButton(
        mOptions.removeHelp, ws(), mOptions.removeTone, [this] { remove(); }, theme, this);
    mRemove->hide();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (mOnSelect)
            mOnSelect();
    });
    // card() reads the colour mode afresh on each call, so a repaint is enough.
    connect(&settings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        mRemove->setScale(ws());
        placeRemoveButton();
    });
    apply();
}

void CardSlotChip::setOptions(Options options)
{
    if (options == mOptions)
        return;
    // Compared before the move below, while both sizes are still readable. Of the options only the
    // size enters sizeHint(), so other changes need no new layout.
    const bool resized = options.size != mOptions.size;
    mOptions = std::move(options);
    if (resized)
        updateGeometry();
    apply();
}

void CardSlotChip::apply()
{
    setPlainToolTip(*this, help());
    // The remove button is remade only when its own inputs change.
    if (mRemove->help() != mOptions.removeHelp || mRemove->tone() != mOptions.removeTone) {
        const bool shown = mRemove->isVisibleTo(this);
        // Later: a removal may be what changed the options.
        mRemove->hide();
        mRemove->deleteLater();
        mRemove = new PlayingCardRemoveButton(
            mOptions.removeHelp, ws(), mOptions.removeTone, [this] { remove(); }, mEnv.theme(), this);
        mRemove->setVisible(shown);
    }
    placeRemoveButton();
    // The pointer has not moved, but the new options may have emptied the slot or made it a ghost,
    // which must hide the button. A slot filled under a resting pointer shows it at once.
    setHovering(mHovering);
    update();
}

PlayingCard::Spec CardSlotChip::card() const
{
    PlayingCard::Spec spec;
    spec.face = faceOf(mOptions);
    spec.size = mOptions.size;
    spec.isTarget = mOptions.isTarget;
    if (mOptions.blocked)
        spec.usedTwice = QString();
    spec.lifted = true;
    spec.deck = mSettings.cardColorMode();
    return spec;
}

const QString& CardSlotChip::help() const
{
    if (mOptions.isGhost)
        return mOptions.ghostHelp;
    return isFilled() ? mOptions.filledHelp : mOptions.emptyHelp;
}

bool CardSlotChip::offersRemoveAction() const
{
    return mOptions.removesByAction && isFilled() && !mOptions.isGhost;
}

void CardSlotChip::remove()
{
    if (mOnRemove)
        mOnRemove();
}

QMarginsF CardSlotChip::margins(double ws)
{
    // The button hangs over the top and right edges only, so only those take the larger of the two
    // needs. With a shadow of 3 and an overhang of 7 the top gets 7; with a shadow of 9 it gets 9.
    const QMarginsF shadow = PlayingCard::shadowMargins(ws);
    const double overhang = PlayingCardRemoveButton::offset * ws;
    return {shadow.left(), std::max(shadow.top(), overhang), std::max(shadow.right(), overhang), shadow.bottom()};
}

QRectF CardSlotChip::cardRect() const
{
    const QMarginsF room = margins(ws());
    return {QPointF(room.left(), room.top()), PlayingCard::Metrics::of(mOptions.size, ws()).card};
}

QSize CardSlotChip::sizeHint() const
{
    // The margins go around the bare card, and only the resulting width and height are used. A
    // card 40 wide with margins of 3 and 7 makes 50. Fractions round up so that no edge is cut
    // off.
    const QRectF card = cardRect().marginsAdded(margins(ws()));
    return {int(std::ceil(card.width())), int(std::ceil(card.height()))};
}

bool CardSlotChip::hitButton(const QPoint& position) const
{
    // A press in the margins lands on the widget but is not a click.
    return cardRect().contains(position);
}

void CardSlotChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (mOptions.isGhost)
        painter.setOpacity(ghostOpacity);
    PlayingCard::paint(painter, cardRect(), card(), ws(), mEnv.appearance());
    if (hasFocus()) {
        // Back to full opacity, so that a ghost's focus ring is not faded with its card.
        painter.setOpacity(1);
        FocusRing ring = FocusRing::standard();
        ring.cornerRadius = 4 * ws();
        ring.paint(painter, cardRect(), mEnv.appearance());
    }
}

void CardSlotChip::keyPressEvent(QKeyEvent* event)
{
    // Enter on the numeric pad carries the keypad modifier, which must not count here. With Ctrl
    // or Shift held the key goes to the base class, which also handles Space.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CardSlotChip::mouseMoveEvent(QMouseEvent* event)
{
    followPointer(event->position());
    QAbstractButton::mouseMoveEvent(event);
}

void CardSlotChip::enterEvent(QEnterEvent* event)
{
    followPointer(event->position());
    QAbstractButton::enterEvent(event);
}

void CardSlotChip::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void CardSlotChip::followPointer(const QPointF& position)
{
    // The pointer is over the chip while it is over the card or over the remove button it shows.
    const bool overButton = mRemove->isVisibleTo(this) && QRectF(mRemove->geometry()).contains(position);
    // The button counts only once it is showing: moving off the card onto its overhanging part
    // keeps it, while coming to that corner from outside does not bring it up.
    setHovering(cardRect().contains(position) || overButton);
}

void CardSlotChip::setHovering(bool hovering)
{
    mHovering = hovering;
    mRemove->setVisible(mHovering && isFilled() && !mOptions.isGhost);
}

void CardSlotChip::placeRemoveButton()
{
    mRemove->placeAt(cardRect().topRight());
}

} // namespace corvane
