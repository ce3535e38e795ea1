#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QRectF>
#include <QStringList>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/equity/NextCardModel.h"

#include <functional>
#include <optional>

class QAbstractButton;

namespace corvane {

class AppSettings;
class MacToggle;
class NextCardLegend;
class PushButton;

// The one card picker of the workspace: a board slot, one card of an Equity hand or the dead
// cards. A title line, the 52 cards in four suit rows, and by what it picks for a "Done" button,
// the Unknown card, and the cards coloured by Hero's equity after each of them with a legend.
// It owns no data: the caller says what it picks for, which cards are taken or marked, and what
// a pick does; it never closes itself. A click on a free or marked card reports that card, one
// on the Unknown card reports none.
class CardPicker : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        CardPickerUse use = CardPickerUse::board(0);
        // Cards taken elsewhere: they cannot be picked.
        CardMask inUse = 0;
        // The caller's own cards, the dead cards of the Dead Cards picker.
        CardMask marked = 0;
        // No further card may be marked.
        bool full = false;
        // The Next Card grid and matchup to colour by; none when there is nothing to colour by.
        BoardPickerColors colors;

        bool operator==(const Inputs&) const = default;
    };

    // Points before the scale.
    static constexpr double pickerWidth = 470;
    static constexpr double sidePadding = 16;
    static constexpr double endPadding = 14;
    static constexpr double rowSpacing = 10;
    static constexpr double headerHeight = 22;
    static constexpr double headerSpacing = 8;
    static constexpr double legendSpacing = 6;
    static constexpr double lineSpacing = 8;
    static constexpr double unknownSpacing = 10;
    static constexpr double unknownTextSpacing = 1;
    // The hairline over the Unknown card is one pixel at every scale.
    static constexpr double hairlineHeight = 1;

    CardPicker(Inputs inputs, Binding<bool> colorsOn, std::function<void()> onDone,
               std::function<void(std::optional<Card>)> onPick, const Theme& theme, const AppSettings& settings,
               QWidget* parent = nullptr);

    const Inputs& inputs() const { return mInputs; }
    // Keeps the card pointed at.
    void setInputs(Inputs inputs);
    // Shows what the colour binding holds now, after the caller changed it.
    void refresh();

    double ws() const { return mEnv.ws(); }
    CardPickerUse::Title title() const { return mInputs.use.title(); }
    bool hasColors() const { return !mInputs.colors.isNone(); }
    // The bands and the legend show: colours present and switched on.
    bool showsColors() const;
    // Only the turn and the river offer the Unknown card.
    bool offersUnknownCard() const;
    bool hasDone() const { return mInputs.use.kind() == CardPickerUse::Kind::dead; }

    // The state, band and hover of every card, by grid index.
    const CardPickerGrid::Cells& cells() const { return mGrid->cells(); }
    std::optional<Card> pointed() const { return mPointed; }
    // The pointed card's line under the legend: its card, Hero's equity after it, the street
    // and the current equity, the matchup; the single space " " without a pointed card in the grid.
    QStringList pointedLine() const;

    CardPickerGrid* grid() const { return mGrid; }
    PushButton* doneButton() const { return mDone; }
    MacToggle* colorToggle() const { return mToggle; }
    NextCardLegend* legend() const { return mLegend; }
    QAbstractButton* unknownButton() const { return mUnknown; }

    // Where the rows sit, in the picker: absent rows are empty.
    struct Rows {
        QRectF header;
        QRectF toggle;
        QRectF grid;
        QRectF legend;
        QRectF pointedLine;
        QRectF hairline;
        QRectF unknownCard;
        QRectF unknownText;
        double height = 0;
    };
    Rows rows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void pointedChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void place();
    void point(Card card, bool inside);
    void setPointed(std::optional<Card> card);
    CardPickerGrid::Cells makeCells() const;
    void paintHeader(QPainter& painter, const QRectF& header) const;
    void paintPointedLine(QPainter& painter, const QRectF& line) const;
    void paintUnknownText(QPainter& painter, const QRectF& text) const;

    Inputs mInputs;
    Binding<bool> mColorsOn;
    std::function<void()> mOnDone;
    std::function<void(std::optional<Card>)> mOnPick;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    CardPickerGrid* mGrid = nullptr;
    PushButton* mDone = nullptr;
    MacToggle* mToggle = nullptr;
    NextCardLegend* mLegend = nullptr;
    QAbstractButton* mUnknown = nullptr;
    std::optional<Card> mPointed;
};

} // namespace corvane
