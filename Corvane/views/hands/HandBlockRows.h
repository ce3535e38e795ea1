#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

class ActsFlowLayout;
class AppSettings;

namespace HandBlockRows {

// Bold for a Hero or a winner; else the style's weight.
inline std::optional<QFont::Weight> boldIf(bool bold)
{
    return bold ? std::optional(QFont::Bold) : std::nullopt;
}

// The Hand block's text styles: the 11-point regular one and the 10-point semibold street label.
const TypeStyle& entryStyle();
const TypeStyle& streetLabelStyle();
// The chips of Hero's cards and of a text row's board, and of a line's board.
const PlayingCard::Size& textChip();
const PlayingCard::Size& lineChip();
// "?" the Unknown card, a code that is no card a blank chip, else the card.
PlayingCard::Face chipFace(const std::string& code);
inline const QString changeCardHelp = QStringLiteral("Click to change this card");

// Where a row stands against the replay cursor's row.
enum class Relation : std::uint8_t { earlier, current, later };
Relation relation(int index, int current);

} // namespace HandBlockRows

// Board chips side by side, 2 × ws apart, painted; on a hand entered by hand each chip takes its
// own click and says so in its tooltip, otherwise clicks pass to the row under it.
class HandBoardChips final : public QWidget {
    Q_OBJECT

public:
    HandBoardChips(std::vector<std::string> cards, PlayingCard::Size size, double gap, bool changeable,
                   const Theme& theme, const AppSettings& settings, QWidget* parent = nullptr);

    // The chip's rectangle in this widget.
    QRectF chipRect(int index) const;
    int count() const { return int(mCards.size()); }

    QSize sizeHint() const override;

signals:
    void chipClicked(int slot);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int chipAt(const QPointF& point) const;

    std::vector<std::string> mCards;
    PlayingCard::Size mSize;
    double mGap;
    bool mChangeable;
    ControlEnvironment mEnv;
    const AppSettings& mSettings;
};

// A player's name in a row: accent when labelled, bold primary for Hero, else secondary. It
// takes its own click, which asks to rename the player only when the player can be renamed.
class HandPlayerLabel final : public QAbstractButton {
    Q_OBJECT

public:
    HandPlayerLabel(const HandBlockDisplay::Entry& entry, QString key, const Theme& theme, QWidget* parent = nullptr);

    const QString& key() const { return mKey; }
    const std::optional<HandBlockDisplay::AliasRenameTarget>& renameTarget() const { return mTarget; }
    const NamedColor& color() const;
    bool isBold() const { return mHero; }
    QFont font() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mKey;
    bool mHero;
    bool mAliased;
    std::optional<HandBlockDisplay::AliasRenameTarget> mTarget;
    ControlEnvironment mEnv;
};

// One run of styled text painted in a line; a run may stand for a card that takes its click.
struct HandTextRun {
    QString text;
    const NamedColor* color = &Palette::textPrimary;
    // None: the style's own weight.
    std::optional<QFont::Weight> weight;
    bool digits = false;
    std::optional<int> card;
};

// An entry's text after the name: runs on one line. Clicks pass to the row, but those on a
// changeable shown card.
class HandEntryText final : public QWidget {
    Q_OBJECT

public:
    HandEntryText(std::vector<HandTextRun> runs, const Theme& theme, QWidget* parent = nullptr);

    const std::vector<HandTextRun>& runs() const { return mRuns; }
    QString text() const;
    // The run's rectangle in this widget.
    QRectF runRect(int index) const;

    QSize sizeHint() const override;

signals:
    void cardClicked(int card);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<int> cardAt(const QPointF& point) const;
    QFont runFont(const HandTextRun& run) const;

    std::vector<HandTextRun> mRuns;
    ControlEnvironment mEnv;
};

// A street of the text mode: its title in the label column, the board and the pot on top, the
// players and their actions flowing under it; a press anywhere no inner control takes moves
// the replay cursor to the street (clicked()).
class HandStreetRowView final : public QAbstractButton {
    Q_OBJECT

public:
    struct Inputs {
        HandBlockDisplay::Row row;
        int index = 0;
        HandBlockRows::Relation relation = HandBlockRows::Relation::later;
        bool isManual = false;
        // The plan's showdown order, for the shown cards of a hand entered by hand.
        std::vector<std::string> finalOrder;
    };

    HandStreetRowView(Inputs inputs, const Theme& theme, const AppSettings& settings, QWidget* parent = nullptr);

    const Inputs& inputs() const { return mInputs; }
    // Marks the row anew when the replay cursor moved; the rest of the row stays as it is.
    void setRelation(HandBlockRows::Relation relation);
    double ws() const { return mEnv.ws(); }
    QRectF titleRect() const;
    HandBoardChips* board() const { return mBoard; }
    std::vector<HandPlayerLabel*> labels() const { return mLabels; }
    std::vector<HandEntryText*> entryTexts() const { return mTexts; }
    // "all-in · runout" or "—" for a row without entries; empty otherwise.
    QString emptyText() const;
    QString potText() const;
    double opacity() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void boardCardClicked(int slot);
    void shownCardClicked(const std::string& playerID, int index);
    void labelClicked(HandPlayerLabel* label);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(const AppSettings& settings);
    void showRelation();
    void place();
    double headerHeight() const;
    QRectF actsRect(double width) const;

    Inputs mInputs;
    ControlEnvironment mEnv;
    HandBoardChips* mBoard = nullptr;
    QWidget* mActs = nullptr;
    ActsFlowLayout* mFlow = nullptr;
    std::vector<HandPlayerLabel*> mLabels;
    std::vector<HandEntryText*> mTexts;
};

// The block's meta line: Hero's cards, then the header pieces joined by " · ", the bold ones
// semibold, wrapping onto more lines as the width asks.
class HandMetaLineView final : public QWidget {
    Q_OBJECT

public:
    HandMetaLineView(HandBlockDisplay::MetaLine meta, const Theme& theme, const AppSettings& settings,
                     QWidget* parent = nullptr);

    const HandBlockDisplay::MetaLine& meta() const { return mMeta; }
    HandBoardChips* heroCards() const { return mCards; }
    QString text() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double textLeft() const;

    HandBlockDisplay::MetaLine mMeta;
    ControlEnvironment mEnv;
    HandBoardChips* mCards = nullptr;
    std::vector<HandTextRun> mRuns;
};

// A street of the line mode: the short name in a 30-point box, the board in small chips, the
// pot in brackets and the actions as codes, wrapping; the current line is tinted.
class HandLineRowView final : public QAbstractButton {
    Q_OBJECT

public:
    HandLineRowView(HandBlockDisplay::CompactRow row, QString title, bool current, bool isManual, const Theme& theme,
                    const AppSettings& settings, QWidget* parent = nullptr);

    const HandBlockDisplay::CompactRow& row() const { return mRow; }
    bool isCurrent() const { return mCurrent; }
    void setCurrent(bool current);
    double ws() const { return mEnv.ws(); }
    QRectF nameRect() const;
    HandBoardChips* board() const { return mBoard; }
    // The acts text and its runs: the bracketed pot, then per act a blank, its name and ":" with
    // its code.
    const std::vector<HandTextRun>& actRuns() const { return mRuns; }
    QString actsText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void boardCardClicked(int slot);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double actsLeft() const;
    double actsHeight(double width) const;
    void place();

    HandBlockDisplay::CompactRow mRow;
    bool mCurrent;
    ControlEnvironment mEnv;
    HandBoardChips* mBoard = nullptr;
    std::vector<HandTextRun> mRuns;
};

} // namespace corvane
