#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QAbstractButton>
#include <QMarginsF>
#include <QRectF>
#include <QString>
// clang-format on

#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/components/poker/PlayingCardRemoveButton.h"

#include <functional>
#include <optional>

namespace corvane {

class AppSettings;

// One clickable card slot: a board slot, a dead card, a card of the hand-entry bar. It shows
// what the slot holds as a lifted card (the street label under a plus while empty), reports a
// click, and while the pointer is over a filled slot offers a remove button at its top-right
// corner. A ghost chip is a faded card outside the board that only reports clicks. The chip
// keeps no state but the hover; it is a Tab stop that Space or Return presses; its caller decides what a click or a
// removal does. The widget is the card with room around it for the shadow and the remove button (margins()).
class CardSlotChip : public QAbstractButton {
    Q_OBJECT

public:
    struct Options {
        BoardSlots::Slot slot = BoardSlots::Slot::empty();
        PlayingCard::Size size;
        // The street label drawn in an empty slot.
        std::optional<QString> emptyLabel;
        // An empty slot shows "?" instead of the plus and the street label.
        bool emptyAsQuestion = false;
        // The card clashes with another card of the spot: drawn as a conflict, with no text under it.
        bool blocked = false;
        bool isTarget = false;
        QString emptyHelp = QStringLiteral("Add a card");
        QString filledHelp = QStringLiteral("Click to replace; ✕ to remove");
        // Also the remove button's accessible name and the name of the removal action.
        QString removeHelp = QStringLiteral("Remove this card");
        PlayingCardRemoveButton::Tone removeTone = PlayingCardRemoveButton::Tone::danger;
        // Offer the removal as an accessibility action too.
        bool removesByAction = false;
        bool isGhost = false;
        QString ghostHelp = QStringLiteral("Jump to this street");

        bool operator==(const Options&) const = default;
    };

    static constexpr double ghostOpacity = 0.28;

    CardSlotChip(Options options, std::function<void()> onSelect, std::function<void()> onRemove, const Theme& theme,
                 const AppSettings& settings, QWidget* parent = nullptr);

    const Options& options() const { return mOptions; }
    void setOptions(Options options);

    // A card or the Unknown card.
    bool isFilled() const { return !mOptions.slot.isEmpty(); }
    bool isHovering() const { return mHovering; }
    // The card as drawn, before the ghost's fading.
    PlayingCard::Spec card() const;
    // The tooltip's text: the ghost's, the empty slot's or the filled slot's help.
    const QString& help() const;
    // Whether the removal is offered to assistive technology.
    bool offersRemoveAction() const;
    // Calls onRemove, as the remove button and the removal action do.
    void remove();

    double ws() const { return mEnv.ws(); }
    // The room around the card for its shadow and the remove button's overhang.
    static QMarginsF margins(double ws);
    QRectF cardRect() const;
    // Shown only while the pointer is over a filled chip that is not a ghost.
    PlayingCardRemoveButton* removeButton() const { return mRemove; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void apply();
    void followPointer(const QPointF& position);
    void setHovering(bool hovering);
    void placeRemoveButton();

    Options mOptions;
    std::function<void()> mOnSelect;
    std::function<void()> mOnRemove;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    PlayingCardRemoveButton* mRemove = nullptr;
    bool mHovering = false;
};

} // namespace corvane
