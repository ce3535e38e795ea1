#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
#include <QWidget>

#include "Corvane/components/design/Palette.h"
#include "Corvane/equity/EquityHeadline.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>

namespace corvane {

class EquityLiveModel;

// The Next Card block's page: Hero's equity after each turn or river card, against the villain
// the user picks, dealing a card with a click. For now it holds what the workspace gives it and
// draws nothing.
class NextCardView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        EquityLiveModel& live;
        EquityHeadline::Names names;
        // The seat colour of a villain index.
        std::function<NamedColor(int villain)> villainColor;
        std::function<void(int villain)> onPickVillain;
        std::function<void(Card card)> onDeal;
    };

    explicit NextCardView(Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return mInputs; }

private:
    Inputs mInputs;
};

} // namespace corvane
