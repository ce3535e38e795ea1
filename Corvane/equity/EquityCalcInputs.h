#pragma once

#include "Corvane/equity/ComboWeights.h"
#include "Corvane/equity/EquityBlocker.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

namespace NextCard {

// The street of a card still to come.
enum class Street : std::uint8_t { turn, river };

} // namespace NextCard

// Everything one equity round needs, as one plain value: Hero's side, the side he plays
// against, the known board, where the Unknown cards sit, the dead cards and what the Next Card
// grid is computed against. A request equal to the pending or shown one is dropped, so
// equality compares every member. Pure; usable on any thread.
struct EquityCalcInputs {
    // An exact hand of two hole-card slots, either of which may be empty.
    struct Hand {
        std::optional<Card> card1;
        std::optional<Card> card2;
        bool operator==(const Hand&) const = default;

        bool hasBothCards() const { return card1 && card2; }
        // The combination of the two cards; nothing while a slot is empty.
        std::optional<HandCombo> combo() const
        {
            if (!hasBothCards())
                return std::nullopt;
            return HandCombo(*card1, *card2);
        }
    };
    // Hero played as his weighted range.
    struct Range {
        ComboWeights weights;
        bool operator==(const Range&) const = default;
    };
    // One villain's range; no slot when no villain is present.
    struct VillainRange {
        std::optional<int> slot;
        ComboWeights feed;
        bool operator==(const VillainRange&) const = default;
    };
    struct Opponent {
        int slot = 1;
        ComboWeights feed;
        bool operator==(const Opponent&) const = default;
    };
    // Every present villain, each computed on his own.
    struct Each {
        std::vector<Opponent> opponents;
        bool operator==(const Each&) const = default;
    };

    using HeroSide = std::variant<Hand, Range>;
    using VillainSide = std::variant<VillainRange, Hand, Each>;

    // Next Card against a side of its own, or against the request's villain side.
    struct Against {
        VillainSide side;
        bool operator==(const Against&) const = default;
    };
    struct AgainstEquitysVillain {
        bool operator==(const AgainstEquitysVillain&) const = default;
    };
    using NextCardAsk = std::variant<Against, AgainstEquitysVillain>;

    HeroSide hero = Hand{};
    VillainSide villain = VillainRange{};
    // The known board cards in board order, without the Unknown ones.
    std::vector<Card> board;
    // The board positions (flop 0-2, turn 3, river 4) of the Unknown cards, ascending.
    std::vector<int> blanks;
    CardMask dead = 0;
    // Set on every request of the open spot; requests derived for averaging or for the Next
    // Card run have none.
    std::optional<NextCardAsk> nextCard;

    bool operator==(const EquityCalcInputs&) const = default;

    const Hand* heroHand() const { return std::get_if<Hand>(&hero); }
    const Hand* villainHand() const { return std::get_if<Hand>(&villain); }

    // The board with an empty position for every Unknown card.
    std::vector<std::optional<Card>> boardWithBlanks() const;
    // The request with the card in every Unknown position and no Next Card ask.
    EquityCalcInputs dealing(Card card) const;
    // Nothing when the Unknown cards cannot be averaged over (two or more, or one on the flop);
    // otherwise the street of the single Unknown card, or nothing inside when there is none.
    std::optional<std::optional<NextCard::Street>> blankStreet() const;
    // The cards that may fill an Unknown position or come next, in deck order: the deck without
    // the known board, the dead cards and the cards of exact hands.
    std::vector<Card> candidateCards() const;
    // The first problem that keeps the request from being computed, or nothing.
    std::optional<EquityBlocker> blocker() const;
};

} // namespace corvane
