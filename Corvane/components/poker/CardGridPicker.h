#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <functional>

namespace corvane {

class AppSettings;
class CardPickerGrid;
class PushButton;

// A card grid that picks one card: a header with what is being chosen and a small "Done" that
// Escape presses, a divider, then the 52 cards in suit rows with the cards in use faded and out
// of reach. It closes nothing itself: "Done" runs onClose, a click on a free card onPick.
class CardGridPicker final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString statusText;
        CardMask inUse = 0;
        std::function<void()> onClose;
        std::function<void(Card)> onPick;
    };

    CardGridPicker(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent = nullptr);

    const QString& statusText() const { return mInputs.statusText; }
    CardPickerGrid* grid() const { return mGrid; }
    PushButton* doneButton() const { return mDone; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    double headerHeight() const;

    Inputs mInputs;
    ControlEnvironment mEnv;
    CardPickerGrid* mGrid = nullptr;
    PushButton* mDone = nullptr;
};

} // namespace corvane
