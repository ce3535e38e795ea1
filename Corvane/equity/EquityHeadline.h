#pragma once

#include "Corvane/equity/EquityAverage.h"
#include "Corvane/equity/EquityBlocker.h"
#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityReadout.h"
#include "Corvane/equity/EquityRoundResult.h"
#include "CorvaneCore/cards/Card.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace corvane {

class EquityLiveModel;
struct EquityPlayedHand;

// One segment of the equity result bar: a share of Win, Tie or Loss, from 0 to 1.
struct EquityBarShare {
    double fraction = 0;
    EquityReadout::Outcome outcome = EquityReadout::Outcome::win;

    bool operator==(const EquityBarShare&) const = default;
};

// Win, tie and loss (negatives taken as 0) as shares of their sum, in the legend's order; all 0
// when nothing is left to share.
std::array<EquityBarShare, 3> equityBarShares(double win, double tie, double loss);

// Cards as the equity texts write them: rank letter and suit symbol, no separator ("A♠K♥").
QString equityCardsText(std::span<const Card> cards);
QString equityCardText(Card card);

// Everything the Equity block shows above its card slots: the matchup measured, the villain
// pop-up, the range counts, the state of the block with its sentence or numbers, the offer to
// put a villain on the cards he showed, and the folded block's one line. Rebuilt on every
// redraw from the live model; it keeps nothing.
//
// Villain labels may hold a player name read from an imported hand, and they reach the pop-up
// titles, the range sides, the starting sentences, the matchup, the folded line and the villain
// rows: views show every text of this value as plain text, never as rich text.
struct EquityHeadline {
    // The pot-odds lines: what Hero needs to call, the call in big blinds and what he has.
    struct Price {
        QString need;
        QString call;
        QString have;
        // Hero's equity as a fraction, held within 0...1.
        double fill = 0;
        // The equity he needs to call: call / pot after the call.
        double mark = 0;
        // His equity reaches the mark.
        bool reaches = false;

        bool operator==(const Price&) const = default;
    };

    // One villain as the workspace passes it: the seat (1 to 3), the short name used inside
    // sentences ("Villain 2") and the longer label of the pop-up and the matchup
    // ("Villain 2 · Alex").
    struct Villain {
        int slot = 1;
        QString name;
        QString label;

        bool operator==(const Villain&) const = default;
    };

    // The same names grouped for other views (the Next Card grid, the board card picker).
    struct Names {
        QString hero;
        std::vector<Villain> villains;

        bool operator==(const Names&) const = default;
    };

    struct PopUpChoice {
        enum class Kind : std::uint8_t {
            villain, // that seat's villain, on his range or hand
            each,    // each villain alone
            onHand,  // put the resolved villain on a hand
        };
        Kind kind = Kind::villain;
        // The seat of a villain choice; 0 otherwise.
        int slot = 0;

        static PopUpChoice villain(int slot) { return {Kind::villain, slot}; }
        static PopUpChoice each() { return {Kind::each, 0}; }
        static PopUpChoice onHand() { return {Kind::onHand, 0}; }

        bool operator==(const PopUpChoice&) const = default;
    };

    struct Choice {
        PopUpChoice value;
        QString title;
        std::optional<int> slot;

        bool operator==(const Choice&) const = default;
    };

    // The two sides with their combination counts, shown while Hero is a range.
    struct RangeSides {
        QString hero;
        QString heroCount;
        QString villain;
        QString villainCount;

        bool operator==(const RangeSides&) const = default;
    };

    // The offer to put the resolved villain on the cards he showed in the played hand.
    struct ShownOffer {
        QString line;
        std::vector<Card> cards;

        bool operator==(const ShownOffer&) const = default;
    };

    // The card slot to ring: which hand and the card's position in it, 1 or 2.
    struct Ring {
        EquityBlocker::Side side = EquityBlocker::Side::hero;
        int slot = 1;

        bool operator==(const Ring&) const = default;
    };

    // A calculation cannot run yet; the line says what is missing.
    struct Starting {
        QString line;
        bool isError = false;
        std::optional<Ring> ring;
        // The villain seat whose range is empty.
        std::optional<int> rangesFor;
        // Which of Hero's two card slots to focus, 1 or 2.
        std::optional<int> focusedSlot;

        bool operator==(const Starting&) const = default;
    };

    // Hero's equity against one villain.
    struct Readout {
        QString number;
        QString method;
        QString caption;
        std::array<EquityReadout::Part, 3> parts;
        std::array<EquityBarShare, 3> barShares;
        // What was counted: the villain's combinations left, the street, the Unknown cards.
        QString countLine;
        // Why the two counts of the line differ, when Hero's cards remove some combinations.
        std::optional<QString> countInfo;
        std::optional<Price> price;

        bool operator==(const Readout&) const = default;
    };

    struct VillainRow {
        int slot = 1;
        QString label;
        QString count;
        QString number;
        std::array<EquityReadout::Part, 3> parts;
        std::array<EquityBarShare, 3> barShares;

        bool operator==(const VillainRow&) const = default;
    };

    // Hero's equity against each villain alone.
    struct EachVillain {
        QString caption;
        std::vector<VillainRow> rows;
        QString method;

        bool operator==(const EachVillain&) const = default;
    };

    // The calculation ran but had nothing to count.
    struct Refused {
        QString text;
        bool operator==(const Refused&) const = default;
    };
    // No answer yet.
    struct Waiting {
        bool operator==(const Waiting&) const = default;
    };

    using Body = std::variant<Starting, Readout, EachVillain, Refused, Waiting>;

    // What a readout is built from, taken from a round's result: the average over the Unknown
    // card when there is one, else the headline result.
    struct Answer {
        double equity = 0;
        double win = 0;
        double tie = 0;
        double loss = 0;
        bool isMonteCarlo = false;
        // The villain weight counted.
        double combos = 0;
        // The boards each villain combination was run on, when the engine says.
        std::optional<int> boards;
        std::optional<EquityAverage> average;

        bool operator==(const Answer&) const = default;

        static std::optional<Answer> of(const EquityRoundResult& result);
    };

    // What the headline reads of the live model.
    struct Reading {
        const std::optional<EquityCalcInputs>* inputs = nullptr;
        const std::optional<EquityCalcInputs>* resultInputs = nullptr;
        const std::optional<EquityRoundResult>* result = nullptr;
        std::optional<int> selectedVillain;

        static Reading of(const EquityLiveModel& live);
    };

    bool heroIsRange = false;
    bool villainOnHand = false;
    std::optional<Villain> villain;
    std::vector<Choice> popUpChoices;
    std::optional<RangeSides> rangeSides;
    Body body = Waiting{};
    bool eachVillain = false;
    std::optional<ShownOffer> shownOffer;
    bool showsHisCards = false;
    QString foldedLine;

    bool operator==(const EquityHeadline&) const = default;

    // The played hand's prices and shown cards, when the spot has one (nullptr otherwise).
    static EquityHeadline make(const EquityLiveModel& live, const QString& heroLabel, std::span<const Villain> villains,
                               const EquityPlayedHand* playedHand);
    static EquityHeadline make(const Reading& live, const QString& heroLabel, std::span<const Villain> villains,
                               const EquityPlayedHand* playedHand);

    // "A♠K♥ vs Villain 1 · Alex", "Hero’s range vs Q♦J♠"; nothing when a side is incomplete, with
    // no villain for a range side, and against each villain.
    static std::optional<QString> matchup(const EquityCalcInputs& inputs, const std::optional<Villain>& villain);

    // The selected seat when a villain sits in it, else the first villain's; nothing without
    // villains. The request and Next Card resolve their villain the same way.
    static std::optional<int> resolvedSlot(std::span<const Villain> villains, std::optional<int> selected);
    // The first villain of that seat.
    static std::optional<Villain> villainAt(std::span<const Villain> villains, std::optional<int> slot);

    // The sentence shown for a blocker found in a request.
    static Starting starting(const EquityBlocker& blocker, const EquityCalcInputs& inputs,
                             const std::optional<Villain>& resolved, std::span<const Villain> villains);
};

} // namespace corvane

template<>
struct std::hash<corvane::EquityHeadline::PopUpChoice> {
    std::size_t operator()(const corvane::EquityHeadline::PopUpChoice& choice) const noexcept
    {
        return std::hash<int>{}(int(choice.kind) * 8 + choice.slot);
    }
};
