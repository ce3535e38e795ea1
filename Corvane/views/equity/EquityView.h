#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
#include <QString>
#include <QWidget>

#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/views/equity/EquityVillain.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

class EquityLiveModel;

// The Equity block's page: Hero's hand or range against one villain or each villain alone,
// from the spot's live equity model, with no card slot being picked when it opens. For now it
// holds what the workspace gives it and draws nothing.
class EquityView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        EquityLiveModel& live;
        std::vector<EquityVillain> villains;
        QString heroLabel;
        std::vector<Card> deadCards;
        // The played hand's replay plan, when the spot has one.
        std::function<std::optional<SpotReplayStore::Plan>()> replayPlan;
        std::optional<EquityPlayedHand> playedHand;
    };

    explicit EquityView(Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return mInputs; }

private:
    Inputs mInputs;
};

} // namespace corvane
