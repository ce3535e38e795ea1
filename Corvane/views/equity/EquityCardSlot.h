#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/components/poker/CardSlotChip.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>
#include <optional>

namespace corvane {

class AppSettings;

// One hole card of the Equity page: Hero's or the villain's first or second card. It shows the
// card lifted, or "?" in an empty frame; the slot being filled is outlined in the Hero colour and
// a card that clashes with another card of the spot in error red, the target outline winning.
// A click opens the picker (onOpen); while the pointer is over a filled slot a remove button
// clears the card (onClear). It holds no card of its own: the page hands it the sides' card.
class EquityCardSlot final : public CardSlotChip {
    Q_OBJECT

public:
    struct Inputs {
        std::optional<Card> card;
        PlayingCard::Size size;
        bool blocked = false;
        bool isTarget = false;

        bool operator==(const Inputs&) const = default;
    };

    // Hero's slots on the page's main line, and every other slot.
    static constexpr PlayingCard::Size mainSize{36, 46, 13, 14};
    static constexpr PlayingCard::Size smallSize{30, 34, 11, 11};

    EquityCardSlot(Inputs inputs, std::function<void()> onOpen, std::function<void()> onClear, const Theme& theme,
                   const AppSettings& settings, QWidget* parent = nullptr);

    const Inputs& inputs() const { return mInputs; }
    void setInputs(const Inputs& inputs);

    static CardSlotChip::Options optionsOf(const Inputs& inputs);

private:
    Inputs mInputs;
};

} // namespace corvane
