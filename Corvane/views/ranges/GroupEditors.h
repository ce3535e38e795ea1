#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/ranges/RangeGroup.h"
#include "Corvane/ranges/SuitRule.h"
#include "CorvaneCore/cards/Suit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvane {

class MacSlider;
class MacTextField;
class MatrixModel;
class PushButton;
class SegmentedControl;

// The group an open card's editors work on: the model's group of the card's id, or the card's
// own copy once the model no longer has it.
using GroupSource = std::function<const RangeGroup&()>;
// The deck the suits are coloured by.
using DeckSource = std::function<CardColorMode()>;

// Lays its widgets out in the first arrangement whose widest row fits the width (the last one
// when none fits): rows stacked from the top, each leading-aligned with its widgets at their
// ideal sizes, centred on the row. Gaps are at scale 1.
class FirstFitRows final : public QWidget {
    Q_OBJECT

public:
    struct Arrangement {
        std::vector<std::vector<QWidget*>> rows;
        double itemGap = 0;
        double rowGap = 0;
    };

    FirstFitRows(std::vector<Arrangement> arrangements, const Theme& theme, QWidget* parent = nullptr);

    // The arrangement used at a width, and at the widget's own width.
    int chosen(int width) const;
    int chosen() const { return chosen(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF rowSize(const std::vector<QWidget*>& row, double itemGap) const;
    QSizeF size(const Arrangement& arrangement) const;
    std::vector<QSize> itemHints() const;
    void place();

    std::vector<Arrangement> mArrangements;
    // The items' ideal sizes when they were last placed.
    std::vector<QSize> mHints;
    ControlEnvironment mEnv;
};

// One suit of a group's suit rule: a small rounded chip with the suit's symbol. A plain left
// click keeps the suit; the right button, or the left with Meta (the Mac's Control), rules it
// out. Space presses it as a plain click.
class SuitChip final : public QAbstractButton {
    Q_OBJECT

public:
    enum class State : std::uint8_t { neutral, kept, ruledOut };

    SuitChip(Suit suit, const Theme& theme, QWidget* parent = nullptr);

    // A suit's state under a rule: ruled out when the rule avoids it, kept when a rule that
    // keeps suits holds it, neutral otherwise.
    static State stateOf(const SuitRule& rule, Suit suit);
    // The rule after a right click on the suit: under With and High card an excluded suit is
    // freed and any other excluded (and no longer kept); Without is left as it is.
    static SuitRule ruledOut(SuitRule rule, Suit suit);

    Suit suit() const { return mSuit; }
    State state() const { return mState; }
    CardColorMode deck() const { return mDeck; }
    void setLook(State state, CardColorMode deck);
    void setActions(std::function<void()> onLeft, std::function<void()> onRight);

    // The fill, the outline (none: clear) and the symbol's colour of a state.
    const NamedColor& fill() const;
    std::optional<NamedColor> outline() const;
    const NamedColor& ink() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateName();

    Suit mSuit;
    State mState = State::neutral;
    CardColorMode mDeck = CardColorMode::twoColor;
    std::function<void()> mOnLeft;
    std::function<void()> mOnRight;
    ControlEnvironment mEnv;
};

// A group's frequency: a slider, a typed percentage and six presets. A slider drag is one
// undo step; a typed value counts on Return only.
class GroupFrequencyEditor final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::array<int, 6> presetPercents{10, 25, 33, 50, 75, 100};
    // What a line edit keeps between its text and its edges, with the cursor.
    static constexpr double lineEditTextMargins = 6;

    GroupFrequencyEditor(MatrixModel& model, GroupSource group, const Theme& theme, QWidget* parent = nullptr);

    // The typed field's width at a scale: the platform field's width for "100", or more where
    // our padding needs it.
    static int fieldWidth(double ws);
    // The field's text of a frequency: its percent text without the "%" ("33.3", "<0.1").
    static QString fieldText(double frequency);

    // Shows the group's frequency now; the field keeps what is typed while it has the focus.
    void refresh();

    MacSlider* slider() const { return mSlider; }
    MacTextField* field() const { return mField; }
    const QList<PushButton*>& presets() const { return mPresets; }
    FirstFitRows* presetRows() const { return mPresetRows; }
    const QString& fieldBuffer() const { return mFreqText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double frequency() const;
    void commit();
    void revert();
    void applyScale();

    MatrixModel& mModel;
    GroupSource mGroup;
    ControlEnvironment mEnv;
    QString mFreqText;
    MacSlider* mSlider = nullptr;
    MacTextField* mField = nullptr;
    QList<PushButton*> mPresets;
    FirstFitRows* mPresetRows = nullptr;
};

// A group's suit rule: the four chips, the scope ("With", "High card", "Without") and the
// rule's summary line. Every change is one undo step; a locked group's chips do nothing.
class GroupSuitRuleEditor final : public QWidget {
    Q_OBJECT

public:
    GroupSuitRuleEditor(MatrixModel& model, GroupSource group, DeckSource deck, const Theme& theme,
                        QWidget* parent = nullptr);

    void refresh();

    SuitChip* chip(Suit suit) const { return mChips[std::size_t(rawValue(suit))]; }
    SegmentedControl* scopeControl() const { return mScope; }
    FirstFitRows* arrangement() const { return mRows; }
    QString summary() const;

private:
    void keep(Suit suit);
    void ruleOut(Suit suit);

    MatrixModel& mModel;
    GroupSource mGroup;
    DeckSource mDeck;
    ControlEnvironment mEnv;
    std::array<SuitChip*, 4> mChips{};
    SegmentedControl* mScope = nullptr;
    FirstFitRows* mRows = nullptr;
    QWidget* mSummary = nullptr;
};

} // namespace corvane
