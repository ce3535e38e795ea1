#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QRectF>
#include <QSizeF>
#include <QWidget>
// clang-format on

#include "Corvane/components/poker/CardPickerCell.h"

#include <array>
#include <optional>

class QVariantAnimation;

namespace corvane {

class AppSettings;
class Theme;

// The picker's 52 cards, four suit rows (spades, hearts, diamonds, clubs) of thirteen ranks from
// the ace down, painted and hit-tested in one widget. A pointer move repaints only the cells
// whose state it changes. By keys it is one focus stop with a current card, the first pickable
// one when the grid is shown: arrows move it and Space or Return picks it. Each card is a button
// to assistive technology: it reads as the card, with its state, and a pickable one can be pressed.
class CardPickerGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int columns = 13;
    static constexpr int rows = 4;
    static constexpr int cellCount = rows * columns;
    static constexpr std::array<Suit, rows> suits{Suit::spades, Suit::hearts, Suit::diamonds, Suit::clubs};
    static constexpr std::array<Rank, columns> ranks{Rank::ace,  Rank::king,  Rank::queen, Rank::jack, Rank::ten,
                                                     Rank::nine, Rank::eight, Rank::seven, Rank::six,  Rank::five,
                                                     Rank::four, Rank::three, Rank::two};
    // Between cards, before the scale.
    static constexpr double spacing = 4;

    using Cells = std::array<CardPickerCell, cellCount>;
    // How the cards are laid out, before the scale.
    struct Look {
        PlayingCard::Size card = CardPickerCell::cardSize;
        double rowSpacing = spacing;
        // A free card under the pointer grows to 1.1 about its centre, easing out over 0.08 s;
        // the grid keeps a margin around its cards for it.
        bool hoverGrowth = false;

        bool operator==(const Look&) const = default;
    };

    CardPickerGrid(const Theme& theme, const AppSettings& settings, QWidget* parent = nullptr);

    // The card at a grid index: row × 13 + column.
    static Card cardAt(int index);
    static int indexOf(Card card);
    static QSizeF size(double ws);
    static QSizeF size(double ws, const Look& look);
    // Every card free, none hovered, no strips.
    static Cells freeCells();

    double ws() const { return mScale; }
    const Look& look() const { return mLook; }
    const PlayingCard::Size& cardSize() const { return mLook.card; }
    void setLook(const Look& look);
    // How far the hovered card has grown: 0 to 1.
    double growth() const { return mGrowth; }
    void setScale(double ws);

    const Cells& cells() const { return mCells; }
    // The cells' states and strips; hover is the grid's own and stays on a card that stays pickable.
    void setCells(const Cells& cells);
    const CardPickerCell& cell(Card card) const { return mCells[std::size_t(indexOf(card))]; }
    std::optional<Card> hovered() const;
    // The card the keys act on, as a grid index.
    int currentIndex() const { return mCurrent; }

    QRectF cellRect(int index) const;
    // The card whose rectangle holds the point; none in the gaps and outside.
    std::optional<int> indexAt(const QPointF& position) const;

    // Picks a pickable card as a click would; nothing for another.
    void press(Card card);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The pointer came onto a pickable card (true) or left it (false).
    void pointed(corvane::Card card, bool inside);
    void picked(corvane::Card card);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void moveCurrent(int index);
    void hover(std::optional<int> index);
    void updateCell(int index);

    const Theme& mTheme;
    const AppSettings& mSettings;
    double mScale = 1;
    Look mLook;
    double mGrowth = 0;
    QVariantAnimation* mGrow = nullptr;
    Cells mCells = freeCells();
    std::optional<int> mHovered;
    std::optional<int> mPressed;
    int mCurrent = 0;
};

} // namespace corvane
