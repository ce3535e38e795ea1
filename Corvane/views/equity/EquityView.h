#pragma once

// Qt first: moc reads <concepts>, which the engine's headers bring in, only after a Qt header.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/analysis/CardPickerRules.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/equity/EquitySides.h"
#include "Corvane/equity/InsideHisRange.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/views/equity/EquityVillain.h"
#include "CorvaneCore/cards/Card.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QBoxLayout;
class QMenu;
class QVBoxLayout;

namespace corvane {

class AppSettings;
class CardPicker;
class DismissingPress;
class EquityCardSlot;
class EquityCountInfo;
class EquityInsideRangeView;
class EquityLiveModel;
class EquityPriceMeter;
class EquityResultBar;
class EquityText;
class InWindowPanelAnchor;
class MatrixModel;
class PopUpButton;
class PushButton;
class SegmentedControl;
class SpotSession;

// The Equity block's page: Hero's hand or range against one villain or each villain alone.
// Every number and almost every text comes from the headline of the spot's live equity model,
// rebuilt on every drawing; the page redraws whenever the model publishes. It writes only the
// equity sides, each change as a whole new set of sides through the spot's session, which asks
// for the next round; it never waits for one. Its own state is which Hero and which villain
// card slot has its picker open.
class EquityView : public QWidget {
    Q_OBJECT

public:
    // Fills the Ranges pop-up's menu for a seat's range model: the saved ranges, then the presets.
    using RangeLoadItems = std::function<void(QMenu& menu, MatrixModel& model)>;

    struct Inputs {
        EquityLiveModel& live;
        std::vector<EquityVillain> villains;
        QString heroLabel;
        std::vector<Card> deadCards;
        // The played hand's replay plan, when the spot has one.
        std::function<std::optional<SpotReplayStore::Plan>()> replayPlan;
        std::optional<EquityPlayedHand> playedHand;
        // None: the menu says there is nothing to load yet.
        RangeLoadItems rangeLoadItems = {};
        // Whether the page's spot is the tab in front; only there does showing it ask for a
        // round. None: always.
        std::function<bool()> inFront = {};
    };

    // Points before the scale.
    static constexpr double pageSpacing = 12;
    static constexpr double rowSpacing = 7;
    static constexpr double gridRowSpacing = 6;
    static constexpr double bodySpacing = 8;
    static constexpr double mainLineSpacing = 14;
    static constexpr double slotSpacing = 4;
    static constexpr double partsSpacing = 14;
    static constexpr double partSpacing = 5;

    EquityView(Inputs inputs, SpotSession& session, const Theme& theme, const AppSettings& settings,
               QWidget* parent = nullptr);
    ~EquityView() override;

    const Inputs& inputs() const { return mInputs; }
    // The workspace's seats and played hand as they stand now.
    void setInputs(Inputs inputs);

    // What the page shows now.
    EquityHeadline headline() const;
    std::optional<int> heroPicking() const { return mHeroPicking; }
    std::optional<int> villainPicking() const { return mVillainPicking; }

    // The pieces, for tests and assistive checks; null while not shown.
    QWidget* sidesRow() const { return mSidesRow; }
    SegmentedControl* heroSwitch() const { return mHeroSwitch; }
    PopUpButton* villainPopUp() const { return mVillainPopUp; }
    SegmentedControl* villainSwitch() const { return mVillainSwitch; }
    QWidget* rangeSides() const { return mRangeSides; }
    EquityCardSlot* heroSlot(int card) const { return mHeroSlots[std::size_t(card)]; }
    EquityCardSlot* villainSlot(int card) const { return mVillainSlots[std::size_t(card)]; }
    QWidget* heroSlots() const { return mHeroPair; }
    QWidget* villainSlots() const { return mVillainPair; }
    EquityText* number() const { return mNumber; }
    EquityText* caption() const { return mCaption; }
    EquityResultBar* bar() const { return mBar; }
    QWidget* partsLine() const { return mParts; }
    EquityText* countLine() const { return mCountLine; }
    EquityCountInfo* countInfo() const { return mCountInfo; }
    QWidget* priceBox() const { return mPriceBox; }
    EquityPriceMeter* priceMeter() const { return mMeter; }
    QWidget* startingLine() const { return mStarting; }
    PopUpButton* rangesPopUp() const { return mRangesPopUp; }
    QWidget* eachBody() const { return mEachBody; }
    QWidget* eachRows() const { return mEachRows; }
    QWidget* mainBody() const { return mMainBody; }
    QWidget* shownOffer() const { return mShownOffer; }
    PushButton* useHisCards() const { return mUseHisCards; }
    PushButton* backToRange() const { return mBackToRange; }
    EquityInsideRangeView* insideRange() const { return mInside; }
    InWindowPanelAnchor* heroPicker() const { return mHeroAnchor; }
    InWindowPanelAnchor* villainPicker() const { return mVillainAnchor; }
    // The picker in the open panel, when one is open.
    CardPicker* picker() const;

    // What choosing an entry of the villain pop-up does.
    void choose(const EquityHeadline::PopUpChoice& choice);
    // The cards a picker of that side takes as in use.
    CardMask pickerInUse(bool hero) const;
    // What the side's picker picks for: its owner and the card being picked.
    CardPickerUse pickerUse(bool hero) const;
    // "Hero · card 1 of 2", "Villain 1 · card 2 of 2".
    QString pickerLabel(bool hero) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    const EquitySides& sides() const;
    // One side edit: the current sides changed by change, handed whole to the session.
    void edit(const std::function<void(EquitySides&)>& change);
    void sidesChanged();
    void seedHero();
    void seedVillain();
    const EquityVillain* selectedVillain() const;
    std::vector<EquityHeadline::Villain> headlineVillains() const;

    void redraw();
    // What the picking states change: the slots' targets and the open picker.
    void redrawPicking();
    void buildFrame();
    QBoxLayout* spaced(QBoxLayout* layout, double points);
    void applyScale();
    void drawSides(const EquityHeadline& headline);
    void drawRangeSides(const EquityHeadline& headline);
    void drawBody(const EquityHeadline& headline);
    void drawReadout(const EquityHeadline::Readout& readout);
    void drawStarting(const EquityHeadline& headline, const EquityHeadline::Starting& starting);
    void drawEach(const EquityHeadline::EachVillain& each);
    void drawShownOffer(const EquityHeadline& headline);
    void retireCountInfo();
    void drawInside(const EquityHeadline& headline);
    void drawSlots(const EquityHeadline& headline);
    void placeHeroSlots(QBoxLayout& into, int index);
    QWidget* partsLine(const std::array<EquityReadout::Part, 3>& parts, const TypeStyle& style, QWidget* parent);
    QWidget* priceBox(const EquityHeadline::Price& price);
    QWidget* villainRow(const EquityHeadline::VillainRow& row);
    EquityText* text(const TypeStyle& style, const NamedColor& color, QWidget* parent,
                     std::optional<QFont::Weight> weight = std::nullopt, bool digits = false, bool wraps = false);

    void openPicker(bool hero, int card);
    void setPicking(bool hero, std::optional<int> card);
    void pick(bool hero, int card, Card picked);
    void pickerDismissed(bool hero);
    void refreshPicker();
    QWidget* makePicker(bool hero);

    Inputs mInputs;
    SpotSession& mSession;
    const Theme& mTheme;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    EquityInsideRange::TallyCache mTally;
    EquitySides mSeen;
    // The headline last drawn; the pop-up reads its choice from it.
    std::optional<EquityHeadline> mDrawn;
    // What the body was last built from: its headline and each villain's seat and colour. The
    // body's pieces are made afresh only when either changes, or the scale does.
    std::optional<std::pair<EquityHeadline, std::vector<std::pair<int, NamedColor>>>> mBodyShown;
    std::vector<std::pair<QBoxLayout*, double>> mSpacings;

    std::optional<int> mHeroPicking;
    std::optional<int> mVillainPicking;
    // The slot whose picker the press now under way closed.
    std::optional<int> mHeroClosed;
    std::optional<int> mVillainClosed;

    QVBoxLayout* mPage = nullptr;
    QWidget* mSidesHolder = nullptr;
    QWidget* mSidesRow = nullptr;
    QString mSidesKey;
    SegmentedControl* mHeroSwitch = nullptr;
    PopUpButton* mVillainPopUp = nullptr;
    SegmentedControl* mVillainSwitch = nullptr;
    QWidget* mRangeSidesHolder = nullptr;
    QWidget* mRangeSides = nullptr;
    std::optional<EquityHeadline::RangeSides> mRangeSidesShown;
    std::optional<EquityHeadline::ShownOffer> mOfferShown;
    QWidget* mEachBody = nullptr;
    QBoxLayout* mEachHeader = nullptr;
    EquityText* mEachCaption = nullptr;
    QWidget* mEachRows = nullptr;
    QWidget* mMainBody = nullptr;
    QBoxLayout* mMainLine = nullptr;
    QBoxLayout* mHeroPairIn = nullptr;
    EquityText* mNumber = nullptr;
    EquityText* mCaption = nullptr;
    QWidget* mVillainColumn = nullptr;
    EquityText* mShown = nullptr;
    EquityResultBar* mBar = nullptr;
    QWidget* mPartsHolder = nullptr;
    QWidget* mParts = nullptr;
    QWidget* mCountRow = nullptr;
    EquityText* mCountLine = nullptr;
    EquityCountInfo* mCountInfo = nullptr;
    QWidget* mPriceHolder = nullptr;
    QWidget* mPriceBox = nullptr;
    EquityPriceMeter* mMeter = nullptr;
    QWidget* mStartingHolder = nullptr;
    QWidget* mStarting = nullptr;
    PopUpButton* mRangesPopUp = nullptr;
    QWidget* mOfferHolder = nullptr;
    QWidget* mShownOffer = nullptr;
    PushButton* mUseHisCards = nullptr;
    PushButton* mBackToRange = nullptr;
    EquityInsideRangeView* mInside = nullptr;

    QWidget* mHeroPair = nullptr;
    QWidget* mVillainPair = nullptr;
    std::array<EquityCardSlot*, 2> mHeroSlots{};
    std::array<EquityCardSlot*, 2> mVillainSlots{};
    InWindowPanelAnchor* mHeroAnchor = nullptr;
    InWindowPanelAnchor* mVillainAnchor = nullptr;
    DismissingPress* mHeroPress = nullptr;
    DismissingPress* mVillainPress = nullptr;
    QPointer<CardPicker> mPicker;
    bool mPickerIsHero = true;
};

} // namespace corvane
