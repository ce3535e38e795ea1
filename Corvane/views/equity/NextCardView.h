#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QPointer>
#include <QRectF>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/NextCardModel.h"
#include "CorvaneCore/cards/Card.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

class AppSettings;
class EquityLiveModel;

// The Next Card block's page: Hero's equity after each possible turn or river as four suit
// rows of thirteen tiles, tinted by how far each card moves it, with the villain picker, the
// legend, the worst and best cards and a readout under the pointed tile; a click deals the
// tile's card. Without a grid it shows the model's note, or nothing while it waits. Everything
// shown is read from the live equity model on each change; the view formats no number.
//
// The grid is painted and hit-tested here; each live tile reads to assistive technology as a
// button of its own. The picker and the note are child widgets.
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

    // Without settings the suits take the two-colour deck.
    NextCardView(Inputs inputs, const Theme& theme, const AppSettings* settings, QWidget* parent = nullptr);
    ~NextCardView() override;

    const Inputs& inputs() const { return mInputs; }
    // The seats changed: the picker follows.
    void setNames(EquityHeadline::Names names);

    // Before the scale.
    static constexpr double stackSpacing = 12;
    static constexpr double rowSpacing = 8;
    static constexpr double labelColumn = 14;
    static constexpr double gap = 2;
    static constexpr double tileHeight = 22;
    static constexpr double minCell = 24;
    static constexpr double maxCell = 44;
    static constexpr double tileRadius = 3;
    static constexpr double dashOn = 3;
    static constexpr double dashOff = 2;
    static constexpr double readoutDrop = 4;
    static constexpr double readoutPadX = 10;
    static constexpr double readoutPadY = 6;
    static constexpr double readoutRadius = 8;

    // The note under which the picker still shows, so another villain can be chosen.
    static const QString blockedNote;

    // A tile's width for the view's width: the room left after the label column and the twelve
    // gaps, shared by thirteen columns, kept within 24 to 44 points; 24 for a width that is not
    // a number.
    static double cellWidth(double width, double ws);

    // What the model says now.
    const NextCardModel& model() const { return mModel; }
    const NextCard::Grid* grid() const { return mModel.grid(); }
    bool showsPicker() const;

    // Where each item sits at the view's measured width.
    struct Layout {
        std::optional<QRectF> against;
        std::optional<QRectF> picker;
        std::optional<QRectF> now;
        std::optional<QRectF> subtitle;
        // The header row and the four suit rows.
        std::optional<QRectF> grid;
        std::optional<QRectF> legend;
        std::optional<QRectF> extremes;
        std::optional<QRectF> note;
        double cell = 0;
        double height = 0;
    };
    const Layout& layout() const { return mLayout; }
    // The width last measured: 0 until the view was first laid out.
    double measuredWidth() const { return mWidth; }

    // A tile's rectangle; the header row sits above the first suit row.
    QRectF tileRect(Card card) const;
    // The live card whose tile holds the point; none over a dead tile, a gap or elsewhere.
    std::optional<Card> liveTileAt(const QPointF& position) const;
    // The cards that can come next, in the grid's order.
    std::vector<Card> liveCards() const;
    bool isLive(Card card) const;

    std::optional<Card> pointed() const { return mPointed; }
    // The pointer came onto a live tile, or left one: leaving clears only the tile it holds.
    void pointerEntered(Card card);
    void pointerLeft(Card card);

    // The readout under the grid while the pointed card is live in it.
    struct Readout {
        QString card;
        QString title;
        QString line;
        bool operator==(const Readout&) const = default;
    };
    std::optional<Readout> readout() const;
    std::optional<QRectF> readoutRect() const;
    // Where the floating readout shows its surface, in its window's coordinates; none while hidden.
    std::optional<QRectF> readoutLayerSurface() const;

    // The worst and best line as shown, one piece after another.
    QString extremesText() const;

    // "Deal A♠" and the readout's first line, as assistive technology reads a tile.
    static QString tileName(Card card);
    QString tileValue(Card card) const;
    // Deals a live card as a click does; nothing for another.
    void deal(Card card);

    PopUpButton* picker() const { return mPicker; }
    Note* note() const { return mNote; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // By keys the tiles are one focus stop: the pointed tile is the current one, arrows point
    // at the nearest live tile that way, and Return or Space deals it.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class ReadoutLayer;

    struct RowPiece {
        QString text;
        QFont font;
        NamedColor color;
    };

    void rebuild();
    void syncPicker();
    void syncNote();
    void place();
    Layout layoutAt(double width) const;
    // The top-left corner of the spade ace's tile.
    QPointF tilesOrigin() const;
    double ws() const { return mEnv.ws(); }
    const NamedColor& suitInk(Suit suit) const;
    std::vector<RowPiece> readoutPieces() const;
    std::vector<RowPiece> extremesPieces() const;
    // Repaints what a change of the pointed tile touches.
    void updatePointed(std::optional<Card> before);
    void paintGrid(QPainter& painter, const Layout& at) const;
    void syncReadout();
    void paintReadout(QPainter& painter, const QRectF& surface) const;
    void paintRow(QPainter& painter, const std::vector<RowPiece>& pieces, const QRectF& line, double spacing) const;

    Inputs mInputs;
    const AppSettings* mSettings;
    ControlEnvironment mEnv;
    NextCardModel mModel;
    std::optional<Card> mPointed;
    // The live tile the pointer was last over, and the one a press began on.
    std::optional<Card> mUnder;
    std::optional<Card> mPressed;
    double mWidth = 0;
    Layout mLayout;
    std::vector<NextCard::Choice> mPickerChoices;
    QPointer<PopUpButton> mPicker;
    QPointer<Note> mNote;
    // In the window, beside the page's ancestors.
    QPointer<ReadoutLayer> mReadoutLayer;
};

} // namespace corvane
