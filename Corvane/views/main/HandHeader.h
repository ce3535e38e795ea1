#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"

#include <array>
#include <functional>

class QHBoxLayout;
class QMenu;

namespace corvane {

class CastChip;
class CastChipAddVillain;
class CommandBus;
class LiveCastCount;
class MatrixModel;
class PopUpButton;
class PushButton;
class RangeLibrary;
class SpotSession;

// The top row of a spot's page: a chip per present seat (Hero, then villains 1 to 3) and the
// add-villain button on the left, the Ranges menu and Save Spot on the right. A chip selects
// its seat; its menu makes a villain the Hero, swaps with the Hero, duplicates into a free
// villain seat or removes a villain, each as one undo step of the spot. The page refreshes the
// row whenever the cast changes; each present seat's counts follow its range, the board and the
// dead cards through a LiveCastCount of its own.
class HandHeader final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotSession& session;
        CommandBus& bus;
        const Theme& theme;
        // The saved ranges the Ranges menu lists; none lists none.
        const RangeLibrary* library = nullptr;
        // Select a seat, remove a villain: the page's own operations.
        std::function<void(int)> select;
        std::function<void(int)> remove;
    };

    static constexpr double sideMargin = 16;
    static constexpr double chipSpacing = 8;

    HandHeader(Services services, QWidget* parent = nullptr);

    // Shows the spot's cast as it is now, each seat under its label (by seat number).
    void refresh(const std::array<QString, 4>& labels);

    // The chip of a seat, shown or not; none for a number outside 0 to 3.
    CastChip* chip(int seat) const;
    // The chips shown, in seat order.
    std::vector<CastChip*> shownChips() const;
    CastChipAddVillain& addVillainButton() const { return *mAddVillain; }
    PopUpButton& rangesMenu() const { return *mRanges; }
    PushButton& saveSpotButton() const { return *mSaveSpot; }

    // The seat menu of a chip and the Ranges menu, as they are put together on opening.
    void fillSeatMenu(QMenu& menu, int seat);
    void fillRangesMenu(QMenu& menu);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeRow();
    void addVillain();
    // Swaps with the Hero, or in a spot without Hero makes the villain the Hero.
    void makeHero(int villain);

    Services mServices;
    QPointer<SpotSession> mSession;
    ControlEnvironment mEnv;
    QHBoxLayout* mRow = nullptr;
    std::array<CastChip*, 4> mChips{};
    // A present seat's live counts, made again when the seat's model is another one.
    std::array<QPointer<LiveCastCount>, 4> mCounts{};
    std::array<const MatrixModel*, 4> mCountModels{};
    CastChipAddVillain* mAddVillain = nullptr;
    PopUpButton* mRanges = nullptr;
    PushButton* mSaveSpot = nullptr;
};

} // namespace corvane
