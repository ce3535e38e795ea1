/*
 * Maps a card, a size and two state flags to the options of the base chip, with one mapping shared
 * by the constructor and setInputs.
 */
#include "Corvane/views/equity/EquityCardSlot.h"

using namespace Qt::StringLiterals;

namespace corvane {

// optionsOf has to be static: it runs to build the base, before mInputs exists.
EquityCardSlot::EquityCardSlot(Inputs inputs, std::function<void()> onOpen, std::function<void()> onClear,
                               const Theme& theme, const AppSettings& settings, QWidget* parent)
    : CardSlotChip(optionsOf(inputs), std::move(onOpen), std::move(onClear), theme, settings, parent), mInputs(inputs)
{
}

void EquityCardSlot::setInputs(const Inputs& inputs)
{
    mInputs = inputs;
    setOptions(optionsOf(inputs));
}

CardSlotChip::Options EquityCardSlot::optionsOf(const Inputs& inputs)
{
    // The options are built afresh, so nothing from earlier inputs carries over; without a card
    // the slot is set to empty explicitly.
    CardSlotChip::Options options;
    options.slot = inputs.card ? BoardSlots::Slot::of(*inputs.card) : BoardSlots::Slot::empty();
    options.size = inputs.size;
    options.emptyAsQuestion = true;
    options.blocked = inputs.blocked;
    options.isTarget = inputs.isTarget;
    options.emptyHelp = u"Pick this card"_s;
    options.filledHelp = u"Click to pick another card; ✕ to remove"_s;
    options.removeHelp = u"Remove this card"_s;
    options.removeTone = PlayingCardRemoveButton::Tone::danger;
    options.removesByAction = true;
    return options;
}

} // namespace corvane
