#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/HandManualEdit.h"

#include <functional>

namespace corvane {

class AppSettings;
class CardGridPicker;
class SpotSession;
class SpotStore;
class Theme;

// The card grid that changes a board card or a shown card of a hand entered by hand: titled with
// what is being dealt or shown, the cards the hand and the spot already use out of reach. A pick
// is one undo step ("Board Change" or "Change Shown Cards") and closes it; "Done" and Escape
// close it changing nothing.
class HandCardPickerView final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        HandManualEdit::Target target;
        SpotReplayStore::Plan plan;
        SpotSession& session;
        SpotStore& store;
        const AppSettings& settings;
        std::function<void()> onClose;
    };

    HandCardPickerView(Inputs inputs, const Theme& theme, QWidget* parent = nullptr);

    CardGridPicker* grid() const { return mGrid; }

private:
    Inputs mInputs;
    CardGridPicker* mGrid = nullptr;
};

} // namespace corvane
