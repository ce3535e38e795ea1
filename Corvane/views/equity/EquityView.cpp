/*
 * Builds the equity page and keeps it in step with the live model: the two sides, the result or
 * what is missing for one, the card slots and their pickers. Controls that change the sides go
 * through edit, which hands a changed copy to the session; the live model's signals lead back to
 * redraw, which makes one EquityHeadline and passes it to the draw methods. buildFrame makes the
 * lasting widgets and empty holders once, and the draw methods fill them, several comparing with
 * what they last showed so that standing pieces stay. Which card is being picked is page state,
 * one value per side, set before the panel anchors are told to open or close.
 */
#include "Corvane/views/equity/EquityView.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/EquityColors.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/poker/CardPicker.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/equity/DismissingPress.h"
#include "Corvane/views/equity/EquityCardSlot.h"
#include "Corvane/views/equity/EquityCountInfo.h"
#include "Corvane/views/equity/EquityInsideRangeView.h"
#include "Corvane/views/equity/EquityPriceMeter.h"
#include "Corvane/views/equity/EquityTexts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Choice = EquityHeadline::PopUpChoice;

// The whole accessible name while there is no figure, and the opening of the longer one
// drawReadout puts together.
const QString resultName = u"Hero’s equity"_s;

// Rounds to whole pixels, halves away from zero: 10 points at a scale of 1.25 are 12.5 and become
// 13.
int equityPx(double points, double ws)
{
    return int(std::lround(points * ws));
}

// Takes a piece out of the page; later, since it may be the control whose action got here.
void retire(QWidget*& piece)
{
    if (!piece)
        return;
    // The deletion waits for the event loop, so the piece is hidden now; a layout gives a hidden
    // widget no room, and the replacement can take its place at once.
    piece->hide();
    piece->deleteLater();
    // Clearing the caller's pointer makes a second call harmless and lets the draw methods test
    // the pointer to learn whether a piece is standing.
    piece = nullptr;
}

QBoxLayout* bareBox(QBoxLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

std::vector<EquityResultBar::BarShare> barShares(const std::array<EquityBarShare, 3>& shares)
{
    std::vector<EquityResultBar::BarShare> segments;
    for (const EquityBarShare& share : shares)
        segments.push_back({share.fraction, outcomeColor(share.outcome)});
    return segments;
}

PushButton::Spec buttonSpec(QString title)
{
    return {.title = std::move(title),
            .size = MacControlSize::small,
            .isDefault = false,
            .isEnabled = true,
            .isOn = false,
            .whyDisabled = std::nullopt,
            .help = std::nullopt,
            .shortcut = std::nullopt};
}

// Returns a reference into the sides it is given, so one helper serves for reading, setting and
// clearing a card. Callers pass a copy and hand that copy to the session when the change is meant
// to last. Any index other than 0 means the second card.
std::optional<Card>& heroCard(EquitySides& sides, int card)
{
    return card == 0 ? sides.heroCard1 : sides.heroCard2;
}

std::optional<Card>& villainCard(EquitySides& sides, int card)
{
    return card == 0 ? sides.villain.card1 : sides.villain.card2;
}

// Built on first use and shared by both seeding methods. The lambda captures nothing, so it does
// not depend on any page still being there.
const PlayedHandVillains& playedVillains()
{
    static const PlayedHandVillains villains = [](const SpotReplayStore::Plan& plan) {
        return CastSeatContents::playedHandVillains(plan);
    };
    return villains;
}

// Two card slots side by side, their cards 4 points apart: the slots' room for the shadow and
// the remove button overlaps between them.
class SlotPair final : public QWidget {
public:
    // Keeps a reference to the page's environment instead of a copy, so secondLeft reads the scale
    // in force at the moment of each call.
    SlotPair(const ControlEnvironment& env, QWidget* parent) : QWidget(parent), mEnv(env)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // A separate step because the slots are made as children of this widget, which must therefore
    // exist before them.
    void setSlots(const std::array<EquityCardSlot*, 2>& pairSlots)
    {
        mSlots = pairSlots;
        place();
    }

    QSize sizeHint() const override
    {
        // Until setSlots has run both entries are null, and the invalid size says there is no
        // preference. Testing the second is enough, as the two are set together.
        if (!mSlots[1])
            return {};
        const QRect second(secondLeft(), 0, mSlots[1]->sizeHint().width(), mSlots[1]->sizeHint().height());
        // QRect::right() is the last column inside the rectangle, hence the 1: a second slot at 44
        // with a width of 60 ends at 103, and the pair is 104 wide.
        return {second.right() + 1, std::max(mSlots[0]->sizeHint().height(), second.height())};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // A slot asked for another size: a new card size or scale.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            place();
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // Measures from card to card, not from widget to widget. If the first card ends at 46, the gap
    // is 4 and the second card begins 6 into its own slot, the second slot goes to 46 + 4 - 6 =
    // 44, which may lie under the first slot's right edge.
    int secondLeft() const
    {
        const QRectF first = mSlots[0]->cardRect();
        const double gap = EquityView::slotSpacing * mEnv.ws();
        return int(std::lround(first.right() + gap - mSlots[1]->cardRect().left()));
    }

    // Gives each slot its preferred size and then reports the pair's new size to the layout around
    // it. Nothing here reads this widget's own size, so the call from resizeEvent places the slots
    // the same way again.
    void place()
    {
        if (!mSlots[1])
            return;
        mSlots[0]->setGeometry(QRect(QPoint(0, 0), mSlots[0]->sizeHint()));
        mSlots[1]->setGeometry(QRect(QPoint(secondLeft(), 0), mSlots[1]->sizeHint()));
        updateGeometry();
    }

    const ControlEnvironment& mEnv;
    std::array<EquityCardSlot*, 2> mSlots{};
};

// Reduces the headline's body to the three cases the inside-range model tells apart; a starting
// line and a refusal both come out as other.
EquityInsideRange::Headline insideHeadline(const EquityHeadline::Body& body)
{
    if (std::holds_alternative<EquityHeadline::Readout>(body))
        return EquityInsideRange::Headline::readout;
    if (std::holds_alternative<EquityHeadline::EachVillain>(body))
        return EquityInsideRange::Headline::each;
    return EquityInsideRange::Headline::other;
}

} // namespace

// mSeen is read from mInputs, not from the parameter, which has been moved from by then; mInputs
// therefore has to be initialised before it.
EquityView::EquityView(Inputs inputs, SpotSession& session, const Theme& theme, const AppSettings& settings,
                       QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mSession(session), mTheme(theme), mSettings(settings),
      mEnv(this, theme), mSeen(mInputs.live.sides())
{
    setAccessibleName(u"Equity"_s);
    mHeroPress = new DismissingPress(this);
    mVillainPress = new DismissingPress(this);
    // Comes after the two presses, since the frame's event filter and picker callbacks use them,
    // and before the connections, whose handlers write to the frame's widgets.
    buildFrame();
    connect(&mInputs.live, &EquityLiveModel::sidesChanged, this, [this] { sidesChanged(); });
    connect(&mInputs.live, &EquityLiveModel::resultChanged, this, [this] { redraw(); });
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { applyScale(); });
    // Sets the first spacings and, through redraw, fills the page for the first time.
    applyScale();
}

EquityView::~EquityView()
{
    // The anchors close their panels; the page must not hear of it half gone.
    disconnect(mHeroAnchor, nullptr, this, nullptr);
    disconnect(mVillainAnchor, nullptr, this, nullptr);
}

void EquityView::setInputs(Inputs inputs)
{
    // The page stays with the live model it was made for.
    if (&inputs.live != &mInputs.live)
        return;
    // Moved field by field so that live stays untouched. A field added to Inputs needs its own
    // line here, or the page goes on using the old value.
    mInputs.villains = std::move(inputs.villains);
    mInputs.heroLabel = std::move(inputs.heroLabel);
    mInputs.deadCards = std::move(inputs.deadCards);
    mInputs.replayPlan = std::move(inputs.replayPlan);
    mInputs.playedHand = std::move(inputs.playedHand);
    mInputs.rangeLoadItems = std::move(inputs.rangeLoadItems);
    mInputs.inFront = std::move(inputs.inFront);
    redraw();
}

const EquitySides& EquityView::sides() const
{
    return mInputs.live.sides();
}

// Hands on slot, name and label but not the colour. A headline therefore compares equal after a
// colour change, which is why drawBody keeps the colours beside it.
std::vector<EquityHeadline::Villain> EquityView::headlineVillains() const
{
    std::vector<EquityHeadline::Villain> villains;
    for (const EquityVillain& villain : mInputs.villains)
        villains.push_back({villain.slot, villain.name, villain.label});
    return villains;
}

// Made afresh from the live model and the inputs on each call. The played hand is optional, and
// its absence is passed on as a null pointer.
EquityHeadline EquityView::headline() const
{
    const std::vector<EquityHeadline::Villain> villains = headlineVillains();
    return EquityHeadline::make(mInputs.live, mInputs.heroLabel, villains,
                                mInputs.playedHand ? &*mInputs.playedHand : nullptr);
}

// Falls back to the first villain when the chosen slot is not listed: with slots 2 and 5 and a
// selection of 3, it returns slot 2. The result is null only for an empty list. It points into
// mInputs.villains, so it must not be kept past a call to setInputs.
const EquityVillain* EquityView::selectedVillain() const
{
    if (mInputs.villains.empty())
        return nullptr;
    for (const EquityVillain& villain : mInputs.villains)
        if (sides().selectedVillain == villain.slot)
            return &villain;
    return &mInputs.villains.front();
}

// Side edits ------------------------------------------------------------------------------

void EquityView::edit(const std::function<void(EquitySides&)>& change)
{
    // The change is made to a copy and handed over whole, so the session gets one finished set of
    // sides per call. Callers such as pick read sides() straight afterwards and count on the
    // update having arrived by then.
    EquitySides next = sides();
    change(next);
    mSession.updateLiveEquitySides(next);
}

void EquityView::choose(const Choice& choice)
{
    switch (choice.kind) {
    case Choice::Kind::villain:
        // The slot goes first: between the two edits the sides still say each villain, and never
        // the previously selected villain alone.
        edit([&](EquitySides& s) { s.selectedVillain = choice.slot; });
        edit([](EquitySides& s) { s.eachVillain = false; });
        break;
    // Leaves selectedVillain as it is, so the earlier choice is still in the sides when this mode
    // ends.
    case Choice::Kind::each: edit([](EquitySides& s) { s.eachVillain = true; }); break;
    case Choice::Kind::onHand: edit([](EquitySides& s) { s.villain.regime = EquityVillainRegime::hand; }); break;
    }
}

void EquityView::sidesChanged()
{
    // mSeen moves on before anything else happens, because the seeding below edits the sides and
    // can bring control back here. That inner call then compares with the new state, sees no
    // switch from range to hand and does not seed again. The local copy keeps this call's
    // comparison steady meanwhile.
    const EquitySides before = std::exchange(mSeen, sides());
    const EquitySides now = mSeen;
    redraw();
    // A hidden page is still redrawn, but it must not change the sides by seeding cards.
    if (!isVisible())
        return;
    if (before.heroIsRange && !now.heroIsRange)
        seedHero();
    if (before.villain.regime == EquityVillainRegime::range && now.villain.regime == EquityVillainRegime::hand)
        seedVillain();
}

// Runs when hero turns from a range into a hand. With a replay plan its cards replace both of
// hero's, even where the plan gives none; without a plan the cards already in the sides are
// written back.
void EquityView::seedHero()
{
    const std::optional<SpotReplayStore::Plan> plan = mInputs.replayPlan ? mInputs.replayPlan() : std::nullopt;
    std::array<std::optional<Card>, 2> cards{sides().heroCard1, sides().heroCard2};
    if (plan)
        cards = replayPlanSeatCards(0, !mSession.heroPresent(), *plan, playedVillains());
    // Both cards were settled before the first edit, so an update that runs between the two edits
    // cannot alter the second one.
    edit([&](EquitySides& s) { s.heroCard2 = cards[1]; });
    edit([&](EquitySides& s) { s.heroCard1 = cards[0]; });
}

void EquityView::seedVillain()
{
    const std::optional<SpotReplayStore::Plan> plan = mInputs.replayPlan ? mInputs.replayPlan() : std::nullopt;
    // Starts from the current villain state so that the regime and anything else in it survive;
    // only the two cards are replaced, and only when there is a plan. A single edit then writes
    // the state back.
    EquityVillainHandState hand = sides().villain;
    if (plan) {
        const EquityVillain* villain = selectedVillain();
        // With no villain listed, the seat falls back to 0 and the second argument becomes true.
        const auto cards = replayPlanSeatCards(villain ? villain->slot : 0, !villain, *plan, playedVillains());
        hand.card1 = cards[0];
        hand.card2 = cards[1];
    }
    edit([&](EquitySides& s) { s.villain = hand; });
}

// The frame -------------------------------------------------------------------------------

// Only for the frame's own layouts, which live as long as the page.
QBoxLayout* EquityView::spaced(QBoxLayout* layout, double points)
{
    bareBox(layout);
    // Points are stored, not pixels, so each change of scale starts from the exact length and
    // rounding does not build up.
    mSpacings.emplace_back(layout, points);
    return layout;
}

// Respaces the lasting layouts and forgets what was last shown, so the redraw at the end cannot
// skip a piece whose content is the same but whose lengths are not.
void EquityView::applyScale()
{
    const double ws = mEnv.ws();
    for (const auto& [layout, points] : mSpacings)
        layout->setSpacing(equityPx(points, ws));
    // The pieces drawn with lengths of their own are made again at the new scale.
    mSidesKey.clear();
    // Retiring matters as well as resetting. If the next headline has no range counts, empty
    // equals empty and drawRangeSides returns before its own retire; the same goes for the shown
    // offer.
    mRangeSidesShown.reset();
    retire(mRangeSides);
    mOfferShown.reset();
    retire(mShownOffer);
    mBodyShown.reset();
    redraw();
}

void EquityView::buildFrame()
{
    mPage = new QVBoxLayout(this);
    spaced(mPage, pageSpacing);
    mPage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A holder is an empty box that marks a place in the page's order. The draw methods put
    // rebuilt pieces into it and need no index into the page.
    const auto holder = [this] {
        auto* widget = new QWidget(this);
        bareBox(new QVBoxLayout(widget));
        mPage->addWidget(widget);
        return widget;
    };
    mSidesHolder = holder();
    mRangeSidesHolder = holder();

    // Hero's and the villain's slots, each pair with its picker.
    const auto pair = [this](std::array<EquityCardSlot*, 2>& pairSlots, bool hero) {
        auto* widget = new SlotPair(mEnv, this);
        for (int card = 0; card < 2; ++card) {
            auto* slot = new EquityCardSlot(
                {}, [this, hero, card] { openPicker(hero, card); },
                [this, hero, card] {
                    edit([&](EquitySides& s) { (hero ? heroCard(s, card) : villainCard(s, card)).reset(); });
                },
                mTheme, mSettings, widget);
            // Cards count from 0 in the code and from 1 in what the user hears, so index 0 is card
            // 1.
            slot->setAccessibleName(hero ? u"Hero card %1"_s.arg(card + 1) : u"Villain card %1"_s.arg(card + 1));
            // Lets the page see a mouse press on a slot before the slot does; eventFilter passes
            // it to the side's DismissingPress.
            slot->installEventFilter(this);
            pairSlots[std::size_t(card)] = slot;
        }
        widget->setSlots(pairSlots);
        return widget;
    };
    mHeroPair = pair(mHeroSlots, true);
    mVillainPair = pair(mVillainSlots, false);
    for (const bool hero : {true, false}) {
        InWindowPanelAnchor* anchor = inWindowPopover(hero ? mHeroPair : mVillainPair, pickerLabel(hero), mTheme,
                                                      [this, hero] { return makePicker(hero); });
        // Reports each close of the panel, whether the page asked for it or not. pickerDismissed
        // tells the two apart by the picking state it finds.
        connect(anchor, &InWindowPanelAnchor::presentedChanged, this, [this, hero](bool presented) {
            if (!presented)
                pickerDismissed(hero);
        });
        (hero ? mHeroAnchor : mVillainAnchor) = anchor;
    }

    // Each villain alone.
    mEachBody = new QWidget(this);
    auto* each = spaced(new QVBoxLayout(mEachBody), pageSpacing);
    mEachHeader = spaced(new QHBoxLayout, 10);
    mEachCaption = text(TypeStyle::row, Palette::textSecondary, mEachBody, std::nullopt, false, true);
    // The caption takes the spare width. Hero's slots are inserted in front of it at index 0 when
    // hero holds a hand.
    mEachHeader->addWidget(mEachCaption, 1, Qt::AlignVCenter);
    each->addLayout(mEachHeader);
    mEachRows = new QWidget(mEachBody);
    spaced(new QVBoxLayout(mEachRows), pageSpacing);
    each->addWidget(mEachRows);
    mPage->addWidget(mEachBody);

    // One villain, or a line saying what is missing.
    mMainBody = new QWidget(this);
    auto* main = spaced(new QVBoxLayout(mMainBody), bodySpacing);
    // Hero's slots join this line at index 0 too, left of the number; placeHeroSlots moves the one
    // pair between this line and the header above.
    mMainLine = spaced(new QHBoxLayout, mainLineSpacing);
    auto* numberColumn = spaced(new QVBoxLayout, 3);
    mNumber = text(TypeStyle::display, Palette::textPrimary, mMainBody);
    // The result is one stop for a screen reader: its name reads the figure, the method and
    // the outcomes, and announces itself when they change.
    mNumber->setFocusPolicy(Qt::TabFocus);
    mNumber->setAccessibleName(resultName);
    mCaption = text(TypeStyle::caption, Palette::textSecondary, mMainBody);
    numberColumn->addWidget(mNumber, 0, Qt::AlignLeft);
    numberColumn->addWidget(mCaption, 0, Qt::AlignLeft);
    mMainLine->addLayout(numberColumn);
    mMainLine->addStretch(1);
    mVillainColumn = new QWidget(mMainBody);
    auto* villainColumn = spaced(new QVBoxLayout(mVillainColumn), 3);
    // The villain's pair stays in this column for good, unlike hero's, so drawBody only has to
    // show or hide the column.
    villainColumn->addWidget(mVillainPair, 0, Qt::AlignHCenter);
    mShown = text(TypeStyle::caption, Palette::textSecondary, mVillainColumn);
    mShown->setText(u"shown"_s);
    villainColumn->addWidget(mShown, 0, Qt::AlignHCenter);
    mMainLine->addWidget(mVillainColumn, 0, Qt::AlignVCenter);
    main->addLayout(mMainLine);
    mBar = new EquityResultBar({}, 8, mTheme, mMainBody);
    mBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    main->addWidget(mBar);
    mPartsHolder = new QWidget(mMainBody);
    bareBox(new QVBoxLayout(mPartsHolder));
    main->addWidget(mPartsHolder);
    mCountRow = new QWidget(mMainBody);
    auto* count = spaced(new QHBoxLayout(mCountRow), 4);
    mCountLine = text(TypeStyle::caption, Palette::textSecondary, mCountRow, std::nullopt, true, true);
    count->addWidget(mCountLine, 0, Qt::AlignVCenter);
    // Keeps the count line at the left, and leaves index 1 as the place where drawReadout inserts
    // the count info.
    count->addStretch(1);
    main->addWidget(mCountRow);
    mPriceHolder = new QWidget(mMainBody);
    bareBox(new QVBoxLayout(mPriceHolder));
    main->addWidget(mPriceHolder);
    mStartingHolder = new QWidget(mMainBody);
    spaced(new QVBoxLayout(mStartingHolder), bodySpacing);
    main->addWidget(mStartingHolder);
    mPage->addWidget(mMainBody);

    mOfferHolder = holder();
    // Changes only the regime, so the villain's cards stay in the sides. Going back to a hand
    // later passes through seedVillain, which replaces them if there is a replay plan.
    mBackToRange = new PushButton(
        buttonSpec(u"Back to His Range"_s),
        [this] { edit([](EquitySides& s) { s.villain.regime = EquityVillainRegime::range; }); }, mTheme, this);
    mBackToRange->setAccessibleName(u"Back to His Range"_s);
    mPage->addWidget(mBackToRange, 0, Qt::AlignLeft);
    // The note is only a model to start with; drawInside replaces it or hides the view during the
    // first redraw.
    mInside = new EquityInsideRangeView({EquityInsideRange::Note{}}, mTheme, this);
    mPage->addWidget(mInside);
}

EquityText* EquityView::text(const TypeStyle& style, const NamedColor& color, QWidget* parent,
                             std::optional<QFont::Weight> weight, bool digits, bool wraps)
{
    return new EquityText({.style = style,
                           .weight = weight,
                           .digits = digits,
                           .color = color,
                           .flow = wraps ? EquityText::Flow::wrap : EquityText::Flow::line},
                          mTheme, parent);
}

// Drawing ----------------------------------------------------------------------------------

void EquityView::redraw()
{
    // One headline serves the whole pass, so the parts of the page agree with each other. It is
    // stored in mDrawn before drawing because the villain pop-up's binding reads mDrawn. The draw
    // methods get the local copy, which a nested redraw cannot replace under them.
    const EquityHeadline drawn = headline();
    mDrawn = drawn;
    drawSides(drawn);
    drawRangeSides(drawn);
    drawBody(drawn);
    drawShownOffer(drawn);
    mBackToRange->setVisible(drawn.showsHisCards);
    drawInside(drawn);
    drawSlots(drawn);
    refreshPicker();
}

void EquityView::drawSides(const EquityHeadline& headline)
{
    const QString tip = headline.eachVillain || !headline.villain
                            ? u"Hero’s equity against each villain alone"_s
                            : u"Hero’s equity against "_s + headline.villain->label;
    const PopUpButton::Options popUpOptions{u"Villain"_s, MacControlSize::small, false, true, std::nullopt, tip};
    // The key describes how the row is built: the layout, whether there is a pop-up, and each
    // choice's kind, slot and title. A single line with one choice of kind 0, slot 3 and title BTN
    // gives line|villain|0:3:BTN. While the key stays the same the controls are refreshed in
    // place, so a control whose own action caused the redraw is not replaced.
    QString key = headline.villainOnHand ? u"grid"_s : u"line"_s;
    if (headline.villain)
        key += u"|villain"_s;
    for (const EquityHeadline::Choice& choice : headline.popUpChoices)
        key += u"|%1:%2:"_s.arg(int(choice.value.kind)).arg(choice.value.slot) + choice.title;
    if (key == mSidesKey) {
        mHeroSwitch->refresh();
        if (mVillainPopUp) {
            mVillainPopUp->setOptions(popUpOptions);
            mVillainPopUp->refresh();
        }
        if (mVillainSwitch)
            mVillainSwitch->refresh();
        return;
    }
    mSidesKey = key;
    retire(mSidesRow);
    // Both were children of the retired row and may not be made again below, so the pointers must
    // not outlive it. The hero switch needs no clearing, as it is always made anew.
    mVillainPopUp = nullptr;
    mVillainSwitch = nullptr;
    const double ws = mEnv.ws();
    auto* row = mSidesRow = new QWidget(mSidesHolder);
    row->setAccessibleName(u"Sides"_s);
    EquityText* hero = text(TypeStyle::control, Palette::textSecondary, row);
    hero->setText(u"Hero"_s);
    EquityText* versus = text(TypeStyle::control, Palette::textSecondary, row);
    versus->setText(u"vs"_s);
    // The binding reads from the sides and writes through edit, so the switch holds no state the
    // page would have to copy back.
    mHeroSwitch = new SegmentedControl(
        std::vector<SegmentedControl::Segment<bool>>{{false, u"Hand"_s, std::nullopt},
                                                     {true, u"Range"_s, std::nullopt}},
        Binding<bool>{[this] { return sides().heroIsRange; },
                      [this](const bool& range) { edit([&](EquitySides& s) { s.heroIsRange = range; }); }},
        {u"Hero"_s, MacControlSize::small, 0, true, std::nullopt, std::nullopt}, mTheme, row);
    if (headline.villain) {
        std::vector<PopUpButton::Choice<Choice>> choices;
        for (const EquityHeadline::Choice& choice : headline.popUpChoices) {
            std::optional<NamedColor> dot;
            // The dot's colour is looked up by slot; a choice that matches no listed villain is
            // shown without a dot.
            for (const EquityVillain& villain : mInputs.villains)
                if (choice.slot == villain.slot)
                    dot = villain.color;
            choices.push_back({choice.value, choice.title, dot});
        }
        mVillainPopUp = new PopUpButton(std::move(choices),
                                        Binding<Choice>{[this] {
                                                            // Reads the drawn headline, not the sides, so the
                                                            // pop-up agrees with the rest of the page. It
                                                            // answers each villain when nothing is drawn yet or
                                                            // no single villain is named.
                                                            if (!mDrawn || mDrawn->eachVillain || !mDrawn->villain)
                                                                return Choice::each();
                                                            return Choice::villain(mDrawn->villain->slot);
                                                        },
                                                        [this](const Choice& choice) { choose(choice); }},
                                        popUpOptions, mTheme, row);
        mVillainPopUp->setAccessibleName(u"Villain"_s);
        mVillainPopUp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (headline.villainOnHand) {
        using Regime = EquityVillainRegime;
        mVillainSwitch = new SegmentedControl(
            std::vector<SegmentedControl::Segment<Regime>>{{Regime::range, u"Range"_s, std::nullopt},
                                                           {Regime::hand, u"Hand"_s, std::nullopt}},
            Binding<Regime>{[this] { return sides().villain.regime; },
                            [this](const Regime& regime) { edit([&](EquitySides& s) { s.villain.regime = regime; }); }},
            {u"Villain"_s, MacControlSize::small, 0, true, std::nullopt, std::nullopt}, mTheme, row);
        // Two rows, with hero above and the villain's controls below, so the switches line up in
        // the second column.
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(equityPx(rowSpacing, ws));
        grid->setVerticalSpacing(equityPx(gridRowSpacing, ws));
        grid->addWidget(hero, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(mHeroSwitch, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(versus, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
        auto* villain = new QHBoxLayout;
        villain->setSpacing(equityPx(rowSpacing, ws));
        if (mVillainPopUp)
            villain->addWidget(mVillainPopUp, 0, Qt::AlignVCenter);
        villain->addWidget(mVillainSwitch, 0, Qt::AlignVCenter);
        villain->addStretch(1);
        grid->addLayout(villain, 1, 1);
        // The empty third column takes the spare width and keeps the controls at the left.
        grid->setColumnStretch(2, 1);
    } else {
        auto* line = bareBox(new QHBoxLayout(row));
        line->setSpacing(equityPx(rowSpacing, ws));
        line->addWidget(hero, 0, Qt::AlignVCenter);
        line->addWidget(mHeroSwitch, 0, Qt::AlignVCenter);
        line->addWidget(versus, 0, Qt::AlignVCenter);
        if (mVillainPopUp)
            line->addWidget(mVillainPopUp, 0, Qt::AlignVCenter);
        line->addStretch(1);
    }
    mSidesHolder->layout()->addWidget(row);
    // A widget added under a parent that is already on screen does not appear at once by itself,
    // so it is shown here.
    row->show();
}

void EquityView::drawRangeSides(const EquityHeadline& headline)
{
    mRangeSidesHolder->setVisible(headline.rangeSides.has_value());
    // Equal content is not enough to return: when counts are wanted, the grid must also be
    // standing.
    if (headline.rangeSides == mRangeSidesShown && (mRangeSides || !headline.rangeSides))
        return;
    mRangeSidesShown = headline.rangeSides;
    retire(mRangeSides);
    if (!headline.rangeSides)
        return;
    const EquityHeadline::RangeSides& counts = *headline.rangeSides;
    const double ws = mEnv.ws();
    auto* grid = mRangeSides = new QWidget(mRangeSidesHolder);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(equityPx(6, ws));
    layout->setVerticalSpacing(equityPx(3, ws));
    // One pixel high and 18 points wide, this blank holds the first column open beside hero's row,
    // in line with the vs below.
    auto* clear = new QWidget(grid);
    clear->setFixedSize(equityPx(18, ws), 1);
    layout->addWidget(clear, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    EquityText* versus = text(TypeStyle::row, Palette::textSecondary, grid, std::nullopt, true);
    versus->setText(u"vs"_s);
    layout->addWidget(versus, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    const EquityVillain* villain = selectedVillain();
    const std::array<std::pair<QString, QString>, 2> rows{std::pair{counts.hero, counts.heroCount},
                                                          std::pair{counts.villain, counts.villainCount}};
    for (int at = 0; at < 2; ++at) {
        auto* named = new QHBoxLayout;
        named->setSpacing(equityPx(6, ws));
        // Hero's dot takes the accent, the villain's its own colour, or the tertiary text colour
        // when no villain is listed. The index doubles as the grid row, 0 for hero and 1 for the
        // villain.
        const NamedColor& dot = at == 0 ? Palette::accent : villain ? villain->color : Palette::textTertiary;
        named->addWidget(new EquityDot(dot, mTheme, grid), 0, Qt::AlignVCenter);
        EquityText* name = text(TypeStyle::row, Palette::textPrimary, grid, QFont::Medium, true);
        name->setText(rows[std::size_t(at)].first);
        named->addWidget(name, 0, Qt::AlignVCenter);
        layout->addLayout(named, at, 1, Qt::AlignLeft | Qt::AlignVCenter);
        EquityText* count = text(TypeStyle::row, Palette::textSecondary, grid, std::nullopt, true);
        count->setText(rows[std::size_t(at)].second);
        layout->addWidget(count, at, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    layout->setColumnStretch(3, 1);
    mRangeSidesHolder->layout()->addWidget(grid);
    grid->show();
}

// There is one pair of hero slots for both bodies, and mHeroPairIn remembers which layout has it.
// The pair is moved only when the target differs, so a redraw within the same body leaves it where
// it is.
void EquityView::placeHeroSlots(QBoxLayout& into, int index)
{
    if (mHeroPairIn != &into) {
        if (mHeroPairIn)
            mHeroPairIn->removeWidget(mHeroPair);
        into.insertWidget(index, mHeroPair, 0, Qt::AlignVCenter);
        mHeroPairIn = &into;
    }
    // Needed on both paths: Qt hides a widget that gets a new parent, and drawBody hides the pair
    // while hero is a range.
    mHeroPair->show();
}

void EquityView::drawBody(const EquityHeadline& headline)
{
    std::vector<std::pair<int, NamedColor>> colors;
    for (const EquityVillain& villain : mInputs.villains)
        colors.emplace_back(villain.slot, villain.color);
    // The live model's signals can bring the same headline again; returning here spares the rows,
    // parts and price box from being rebuilt. The colours are compared apart, since the headline
    // does not carry them.
    if (mBodyShown && mBodyShown->first == headline && mBodyShown->second == colors)
        return;
    mBodyShown.emplace(headline, std::move(colors));
    const auto* each = std::get_if<EquityHeadline::EachVillain>(&headline.body);
    mEachBody->setVisible(each);
    mMainBody->setVisible(!each);
    if (each) {
        if (!headline.heroIsRange)
            placeHeroSlots(*mEachHeader, 0);
        else
            mHeroPair->hide();
        drawEach(*each);
        return;
    }
    if (!headline.heroIsRange)
        placeHeroSlots(*mMainLine, 0);
    else
        mHeroPair->hide();
    mVillainColumn->setVisible(headline.villainOnHand);
    mShown->setVisible(headline.showsHisCards);

    // From here the body is either a readout, with bar, parts and count row, or the starting
    // holder; the two sets are never visible together. The price shows only when the readout has
    // one.
    const auto* readout = std::get_if<EquityHeadline::Readout>(&headline.body);
    mBar->setVisible(readout);
    mPartsHolder->setVisible(readout);
    mCountRow->setVisible(readout);
    mPriceHolder->setVisible(readout && readout->price);
    mStartingHolder->setVisible(!readout);
    if (readout) {
        drawReadout(*readout);
        return;
    }
    // setText also writes the accessible name, so the proper name has to follow it, or a screen
    // reader would get only the dash.
    mNumber->setText(u"–"_s);
    mNumber->setAccessibleName(resultName);
    mNumber->setColor(Palette::textSecondary);
    mCaption->hide();
    const auto* starting = std::get_if<EquityHeadline::Starting>(&headline.body);
    // A refusal comes with an empty Starting; drawStarting looks at the headline's body itself to
    // tell the two apart.
    drawStarting(headline, starting ? *starting : EquityHeadline::Starting{});
}

void EquityView::drawReadout(const EquityHeadline::Readout& readout)
{
    mNumber->setText(readout.number);
    mNumber->setColor(Palette::textPrimary);
    mCaption->setText(readout.caption);
    mCaption->show();
    mBar->setShares(barShares(readout.barShares));
    QStringList outcomes;
    for (const EquityReadout::Part& part : readout.parts)
        outcomes << part.label + u' ' + part.value;
    // The legend's figures, as rounded on the page.
    mBar->setAccessibleName(outcomes.join(u", "_s));
    // Replaces the bare figure that setText left as the name. With number 54%, method exact and a
    // first part labelled Win at 52%, it begins: Hero’s equity 54%, exact; Win 52%.
    mNumber->setAccessibleName(resultName + u' ' + readout.number + u", "_s + readout.method + u"; "_s +
                               outcomes.join(u", "_s));
    retire(mParts);
    mParts = partsLine(readout.parts, TypeStyle::row, mPartsHolder);
    mPartsHolder->layout()->addWidget(mParts);
    mParts->show();
    mCountLine->setText(readout.countLine);
    // The count info stays for as long as its text does and is retired when the text changes or is
    // gone. The parts line above, by contrast, is made anew on each pass.
    if (!readout.countInfo || (mCountInfo && mCountInfo->text() != *readout.countInfo))
        retireCountInfo();
    if (readout.countInfo && !mCountInfo) {
        mCountInfo = new EquityCountInfo(*readout.countInfo, mTheme, mCountRow);
        // Index 1 puts it between the count line and the stretch that fills the rest of the row.
        static_cast<QBoxLayout*>(mCountRow->layout())->insertWidget(1, mCountInfo, 0, Qt::AlignVCenter);
        mCountInfo->show();
    }
    retire(mPriceBox);
    // The meter belongs to the retired price box; priceBox sets the pointer again when there is a
    // price.
    mMeter = nullptr;
    if (readout.price) {
        mPriceBox = priceBox(*readout.price);
        mPriceHolder->layout()->addWidget(mPriceBox);
        mPriceBox->show();
    }
    // The starting piece has no use beside a result, and the Ranges pop-up lives inside it, so
    // both pointers go together.
    retire(mStarting);
    mRangesPopUp = nullptr;
}

// Fills the starting holder with one of three lines: a refusal as a note, an error in the danger
// colour, or a plain note. The Ranges pop-up can follow the last two, never a refusal.
void EquityView::drawStarting(const EquityHeadline& headline, const EquityHeadline::Starting& starting)
{
    retire(mStarting);
    mRangesPopUp = nullptr;
    retireCountInfo();
    const auto* refused = std::get_if<EquityHeadline::Refused>(&headline.body);
    // For any other kind of body the old pieces are cleared and the holder stays empty.
    if (!refused && !std::holds_alternative<EquityHeadline::Starting>(headline.body))
        return;
    auto* piece = mStarting = new QWidget(mStartingHolder);
    auto* column = bareBox(new QVBoxLayout(piece));
    column->setSpacing(equityPx(bodySpacing, mEnv.ws()));
    if (refused) {
        column->addWidget(new Note({refused->text, true}, std::nullopt, {}, u"Dismiss"_s, mTheme, piece), 0,
                          Qt::AlignLeft);
    } else if (starting.isError) {
        EquityText* line = text(TypeStyle::caption, Palette::danger, piece, std::nullopt, false, true);
        line->setText(starting.line);
        column->addWidget(line);
    } else {
        column->addWidget(new Note({starting.line, true}, std::nullopt, {}, u"Dismiss"_s, mTheme, piece), 0,
                          Qt::AlignLeft);
    }
    if (!refused && starting.rangesFor) {
        // Copied out because the menu is filled later, when the Starting passed in here may be
        // gone.
        const int seat = *starting.rangesFor;
        const QString into = headline.villain ? headline.villain->name : u"the villain"_s;
        mRangesPopUp = new PopUpButton(
            [this, seat](QMenu& menu) {
                // The seat's model is looked up each time the menu is filled, not when the pop-up
                // is made; if the seat has none by then, nothing is added.
                MatrixModel* model = mSession.seatModel(seat);
                if (!model)
                    return;
                if (mInputs.rangeLoadItems) {
                    mInputs.rangeLoadItems(menu, *model);
                    return;
                }
                // With no loader supplied, a disabled line explains why the menu has nothing to
                // offer.
                menu.addAction(u"No saved ranges or presets to load yet"_s)->setEnabled(false);
            },
            {u"Ranges"_s, MacControlSize::small, false, true, std::nullopt,
             u"Load a saved range or a preset into "_s + into},
            mTheme, piece);
        mRangesPopUp->setAccessibleName(u"Ranges"_s);
        mRangesPopUp->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        column->addWidget(mRangesPopUp, 0, Qt::AlignLeft);
    }
    mStartingHolder->layout()->addWidget(piece);
    piece->show();
}

// Rebuilds all the rows. drawBody calls this only when the headline or a colour has changed.
void EquityView::drawEach(const EquityHeadline::EachVillain& each)
{
    mEachCaption->setText(each.caption);
    auto* rows = static_cast<QBoxLayout*>(mEachRows->layout());
    // takeAt hands the layout item to the caller, who must delete it. Deleting the item does not
    // delete its widget, which is why the row is retired separately.
    while (QLayoutItem* item = rows->takeAt(0)) {
        QWidget* row = item->widget();
        retire(row);
        delete item;
    }
    for (const EquityHeadline::VillainRow& row : each.rows) {
        QWidget* box = villainRow(row);
        rows->addWidget(box);
        box->show();
    }
    // The count info belongs to a single readout and is not wanted here.
    retireCountInfo();
}

void EquityView::retireCountInfo()
{
    // retire takes a reference to a QWidget pointer, which a pointer to a derived class cannot
    // bind to, so the member is emptied first and its value passed through a local.
    QWidget* info = std::exchange(mCountInfo, nullptr);
    retire(info);
}

QWidget* EquityView::villainRow(const EquityHeadline::VillainRow& row)
{
    const double ws = mEnv.ws();
    auto* box = new EquityPanelBox(mTheme, mEachRows);
    box->setAccessibleName(row.label + u" "_s + row.number);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(equityPx(12, ws), equityPx(10, ws), equityPx(12, ws), equityPx(10, ws));
    column->setSpacing(equityPx(6, ws));
    auto* top = new QHBoxLayout;
    top->setSpacing(equityPx(8, ws));
    // Stands for a row whose slot matches no listed villain; a match in the loop replaces it.
    const NamedColor* color = &Palette::textTertiary;
    for (const EquityVillain& villain : mInputs.villains)
        if (villain.slot == row.slot)
            color = &villain.color;
    top->addWidget(new EquityDot(*color, mTheme, box), 0, Qt::AlignVCenter);
    EquityText* label = text(TypeStyle::control, Palette::textPrimary, box, QFont::DemiBold);
    label->setText(row.label);
    // Label, count and number differ in type size, so they are aligned at the bottom instead of
    // the middle.
    top->addWidget(label, 0, Qt::AlignBottom);
    EquityText* count = text(TypeStyle::caption, Palette::textSecondary, box, std::nullopt, true);
    count->setText(row.count);
    top->addWidget(count, 0, Qt::AlignBottom);
    top->addStretch(1);
    EquityText* number = text(TypeStyle::title, Palette::textPrimary, box);
    number->setText(row.number);
    top->addWidget(number, 0, Qt::AlignBottom);
    column->addLayout(top);
    auto* bar = new EquityResultBar(barShares(row.barShares), 6, mTheme, box);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(bar);
    column->addWidget(partsLine(row.parts, TypeStyle::caption, box), 0, Qt::AlignLeft);
    return box;
}

// Serves the main readout and the villain rows, which differ in type style. The wider spacing
// separates the parts, the narrower one holds dot, label and value together, and the stretch keeps
// them all at the left.
QWidget* EquityView::partsLine(const std::array<EquityReadout::Part, 3>& parts, const TypeStyle& style, QWidget* parent)
{
    const double ws = mEnv.ws();
    auto* line = new QWidget(parent);
    auto* row = bareBox(new QHBoxLayout(line));
    row->setSpacing(equityPx(partsSpacing, ws));
    for (const EquityReadout::Part& part : parts) {
        auto* item = new QHBoxLayout;
        item->setSpacing(equityPx(partSpacing, ws));
        item->addWidget(new EquityDot(outcomeColor(part.outcome), mTheme, line), 0, Qt::AlignVCenter);
        EquityText* label = text(style, Palette::textSecondary, line);
        label->setText(part.label);
        item->addWidget(label, 0, Qt::AlignVCenter);
        EquityText* value = text(style, Palette::textPrimary, line, QFont::DemiBold, true);
        value->setText(part.value);
        item->addWidget(value, 0, Qt::AlignVCenter);
        row->addLayout(item);
    }
    row->addStretch(1);
    return line;
}

QWidget* EquityView::priceBox(const EquityHeadline::Price& price)
{
    const double ws = mEnv.ws();
    auto* box = new EquityPanelBox(mTheme, mPriceHolder);
    box->setAccessibleName(price.need);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(equityPx(12, ws), equityPx(9, ws), equityPx(12, ws), equityPx(9, ws));
    row->setSpacing(equityPx(10, ws));
    auto* lines = new QVBoxLayout;
    lines->setSpacing(equityPx(2, ws));
    EquityText* need = text(TypeStyle::row, Palette::textPrimary, box, QFont::DemiBold, true);
    need->setText(price.need);
    EquityText* call = text(TypeStyle::row, Palette::textSecondary, box, std::nullopt, true);
    call->setText(price.call);
    lines->addWidget(need, 0, Qt::AlignLeft);
    lines->addWidget(call, 0, Qt::AlignLeft);
    row->addLayout(lines);
    row->addStretch(1);
    auto* have = new QVBoxLayout;
    have->setSpacing(equityPx(5, ws));
    EquityText* has = text(TypeStyle::caption, Palette::textSecondary, box, std::nullopt, true);
    has->setText(price.have);
    have->addWidget(has, 0, Qt::AlignRight);
    // Kept in a member although the box owns it, so whoever retires the box has to clear the
    // pointer too, as drawReadout does.
    mMeter = new EquityPriceMeter(price.fill, price.mark, price.reaches, mTheme, box);
    have->addWidget(mMeter, 0, Qt::AlignRight);
    row->addLayout(have);
    return box;
}

void EquityView::drawShownOffer(const EquityHeadline& headline)
{
    mOfferHolder->setVisible(headline.shownOffer.has_value());
    // The offer stays while its content is the same and the widget stands; with no offer wanted
    // there is nothing to build.
    if (headline.shownOffer == mOfferShown && (mShownOffer || !headline.shownOffer))
        return;
    mOfferShown = headline.shownOffer;
    retire(mShownOffer);
    mUseHisCards = nullptr;
    if (!headline.shownOffer)
        return;
    const double ws = mEnv.ws();
    auto* offer = mShownOffer = new QWidget(mOfferHolder);
    auto* row = bareBox(new QHBoxLayout(offer));
    row->setSpacing(equityPx(8, ws));
    EquityText* line = text(TypeStyle::row, Palette::textSecondary, offer);
    line->setText(headline.shownOffer->line);
    row->addWidget(line, 0, Qt::AlignVCenter);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(equityPx(slotSpacing, ws));
    for (const Card card : headline.shownOffer->cards) {
        PlayingCard::Options options;
        options.face = PlayingCard::Face::of(card);
        options.size = EquityCardSlot::smallSize;
        options.lifted = true;
        // The card receives the scale as a plain number, so a standing one does not follow a
        // change; applyScale retires the offer for that reason.
        auto* face = new PlayingCard(options, ws, mTheme, mSettings, offer);
        face->setAccessibleName(face->options().face.accessibleName());
        cards->addWidget(face, 0, Qt::AlignVCenter);
    }
    row->addLayout(cards);
    row->addStretch(1);
    mUseHisCards = new PushButton(
        buttonSpec(u"Use His Cards"_s),
        [this] { edit([](EquitySides& s) { s.villain.regime = EquityVillainRegime::hand; }); }, mTheme, offer);
    mUseHisCards->setAccessibleName(u"Use His Cards"_s);
    row->addWidget(mUseHisCards, 0, Qt::AlignVCenter);
    mOfferHolder->layout()->addWidget(offer);
    offer->show();
}

void EquityView::drawInside(const EquityHeadline& headline)
{
    const std::optional<EquityRoundResult>& result = mInputs.live.result();
    const std::optional<EquityInsideRange> model = EquityInsideRange::make(
        insideHeadline(headline.body), mInputs.live.resultInputs(), result ? result->headline : std::nullopt,
        result ? result->average : std::nullopt, mTally);
    // Without a model the view keeps its last one and is hidden below, so no empty model is
    // needed.
    if (model)
        mInside->setModel(*model);
    mInside->setVisible(model.has_value());
}

void EquityView::drawSlots(const EquityHeadline& headline)
{
    const auto* starting = std::get_if<EquityHeadline::Starting>(&headline.body);
    // The headline numbers slots from 1, so card 0 is ringed by slot 1. Only a starting body can
    // ring a slot.
    const auto ringed = [starting](EquityBlocker::Side side, int card) {
        return starting && starting->ring && starting->ring->side == side && starting->ring->slot == card + 1;
    };
    const bool each = std::holds_alternative<EquityHeadline::EachVillain>(headline.body);
    const EquitySides& current = sides();
    for (int card = 0; card < 2; ++card) {
        // heroCard and villainCard need sides they could change, so they get a copy.
        EquitySides copy = current;
        EquityCardSlot::Inputs hero{heroCard(copy, card), each ? EquityCardSlot::smallSize : EquityCardSlot::mainSize,
                                    ringed(EquityBlocker::Side::hero, card), false};
        // An open picker decides alone: with it on card 1 and a focused slot of 1, the second slot
        // is the target and the first is not. The headline's focused slot counts only while hero's
        // picker is closed.
        hero.isTarget = mHeroPicking ? *mHeroPicking == card : starting && starting->focusedSlot == card + 1;
        mHeroSlots[std::size_t(card)]->setInputs(hero);
        mVillainSlots[std::size_t(card)]->setInputs({villainCard(copy, card), EquityCardSlot::smallSize,
                                                     ringed(EquityBlocker::Side::villain, card),
                                                     mVillainPicking == card});
    }
}

// Pickers ----------------------------------------------------------------------------------

bool EquityView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends a double-click event in place of the second press, so both kinds must count as a
    // press.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (const bool hero : {true, false})
            for (EquityCardSlot* slot : hero ? mHeroSlots : mVillainSlots)
                if (watched == slot)
                    (hero ? mHeroPress : mVillainPress)->pressed();
    }
    // The press is only noted; the event goes on to the slot, whose click then reaches openPicker.
    return QWidget::eventFilter(watched, event);
}

void EquityView::openPicker(bool hero, int card)
{
    // A press on the slot being picked can dismiss the panel before the click arrives here.
    // Without the test below, that click would open the picker again. If the picker closed on card
    // 0 and the click is on card 1, the two differ and the picker opens for card 1.
    // takeClosingClick stands first in the test so that it is asked on every click.
    DismissingPress* press = hero ? mHeroPress : mVillainPress;
    const std::optional<int> closed = hero ? mHeroClosed : mVillainClosed;
    // The press on the open slot closed its picker already; the click stops there.
    if (press->takeClosingClick() && closed == card)
        return;
    const std::optional<int> picking = hero ? mHeroPicking : mVillainPicking;
    // A click on the card already being picked closes the picker; any other card becomes the one
    // picked.
    setPicking(hero, picking == card ? std::nullopt : std::optional(card));
}

void EquityView::setPicking(bool hero, std::optional<int> card)
{
    (hero ? mHeroPicking : mVillainPicking) = card;
    // The picking state is already changed at this point, and that order matters: when the anchor
    // reports a close, pickerDismissed finds nothing left to reset and does not redraw a second
    // time.
    InWindowPanelAnchor* anchor = hero ? mHeroAnchor : mVillainAnchor;
    if (!card) {
        anchor->setPresented(false);
        redrawPicking();
        return;
    }
    // One picker at a time: the other side's closes.
    if (hero ? mVillainPicking : mHeroPicking) {
        (hero ? mVillainPicking : mHeroPicking).reset();
        (hero ? mVillainAnchor : mHeroAnchor)->setPresented(false);
    }
    if (const QString label = pickerLabel(hero); label != anchor->panel().label())
        anchor->setLabel(label);
    // refreshPicker chooses the side by this flag, so it has to be right before the slots and the
    // picker are redrawn.
    mPickerIsHero = hero;
    anchor->setPresented(true);
    redrawPicking();
}

void EquityView::pickerDismissed(bool hero)
{
    // A reference, so the card can be recorded as the one just closed and then cleared. The record
    // comes first, as openPicker compares the next click with it.
    std::optional<int>& picking = hero ? mHeroPicking : mVillainPicking;
    (hero ? mHeroClosed : mVillainClosed) = picking;
    (hero ? mHeroPress : mVillainPress)->dismissed();
    // Already empty when setPicking closed the panel itself, which does its own redraw.
    if (!picking)
        return;
    picking.reset();
    // Only the slots: a panel also goes when its window does, while the page is taken apart.
    redrawPicking();
}

void EquityView::redrawPicking()
{
    // Uses the last drawn headline, since picking changes no sides; before the first redraw there
    // is nothing to draw.
    if (mDrawn)
        drawSlots(*mDrawn);
    refreshPicker();
}

// Writes the card and then moves the picker on. When nextOpenSlot returns a slot the picker goes
// there, and an empty answer closes it through setPicking.
void EquityView::pick(bool hero, int card, Card picked)
{
    edit([&](EquitySides& s) { (hero ? heroCard(s, card) : villainCard(s, card)) = picked; });
    EquitySides now = sides();
    // The card just picked counts as taken without a look at the sides. After picking card 0 with
    // card 1 empty, taken is true, false.
    const std::array<bool, 2> taken{card == 0 || (hero ? heroCard(now, 0) : villainCard(now, 0)).has_value(),
                                    card == 1 || (hero ? heroCard(now, 1) : villainCard(now, 1)).has_value()};
    const std::array<int, 2> order{0, 1};
    setPicking(hero, CardPickerRules::nextOpenSlot(card, order, taken));
}

// Collects the cards that cannot be picked: the board, the dead cards, the other card of the same
// hand and the opposing hand. The card being replaced is left out on purpose, so it can be chosen
// again.
CardMask EquityView::pickerInUse(bool hero) const
{
    CardMask used = 0;
    for (const Card card : mSession.analyzer()->concreteBoard())
        used |= card.mask();
    for (const Card card : mInputs.deadCards)
        used |= card.mask();
    EquitySides s = sides();
    const int picking = (hero ? mHeroPicking : mVillainPicking).value_or(0);
    // With card 0 being picked the other is 1 - 0 = 1, and the reverse.
    const std::optional<Card> other = hero ? heroCard(s, 1 - picking) : villainCard(s, 1 - picking);
    if (other)
        used |= other->mask();
    // The opponent's cards block only while that side plays a hand; cards left in the sides under
    // a range stay available. The next test does the same for the villain's picker.
    if (hero && s.villain.regime == EquityVillainRegime::hand) {
        for (const std::optional<Card>& card : {s.villain.card1, s.villain.card2})
            if (card)
                used |= card->mask();
    }
    if (!hero && !s.heroIsRange) {
        for (const std::optional<Card>& card : {s.heroCard1, s.heroCard2})
            if (card)
                used |= card->mask();
    }
    return used;
}

// With no card being picked it describes card 0, which is what gives buildFrame a label before any
// picker has opened.
CardPickerUse EquityView::pickerUse(bool hero) const
{
    const EquityVillain* villain = selectedVillain();
    const QString owner = hero ? u"Hero"_s : villain ? villain->name : u"Villain"_s;
    return CardPickerUse::hand(owner, (hero ? mHeroPicking : mVillainPicking).value_or(0));
}

QString EquityView::pickerLabel(bool hero) const
{
    return CardPickerRules::caption(pickerUse(hero).title());
}

QWidget* EquityView::makePicker(bool hero)
{
    // The binding always reads false and drops what is written to it. The callback after it closes
    // the picker by clearing this side's picking state.
    auto* picker = new CardPicker(
        {}, Binding<bool>{[] { return false; }, [](const bool&) {}}, [this, hero] { setPicking(hero, std::nullopt); },
        [this, hero](std::optional<Card> card) {
            // Read when a card is chosen, not when the picker is made, because pick can move the
            // same picker from the first card to the second.
            const std::optional<int> picking = hero ? mHeroPicking : mVillainPicking;
            if (card && picking)
                pick(hero, *picking, *card);
        },
        mTheme, mSettings);
    // The panel sits over the whole window, outside the page's scale: it carries the page's.
    (new WorkspaceContext(picker))->setScale(mEnv.ws());
    // Both members are set before refreshPicker, which finds the picker and its side through them.
    mPicker = picker;
    mPickerIsHero = hero;
    refreshPicker();
    return picker;
}

void EquityView::refreshPicker()
{
    if (!mPicker)
        return;
    const bool hero = mPickerIsHero;
    const std::optional<int> picking = hero ? mHeroPicking : mVillainPicking;
    // While nothing is being picked the picker keeps its last inputs, so a closing panel does not
    // change.
    if (!picking)
        return;
    CardPicker::Inputs inputs;
    inputs.use = pickerUse(hero);
    inputs.inUse = pickerInUse(hero);
    mPicker->setInputs(std::move(inputs));
}

CardPicker* EquityView::picker() const
{
    return mPicker;
}

void EquityView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without an inFront function the page counts as being in front.
    if (mInputs.inFront && !mInputs.inFront())
        return;
    // Opens the sides on the session with the replay plan, if there is one, and the sample hand
    // for hero.
    mSession.openEquitySides(mInputs.replayPlan ? mInputs.replayPlan() : std::nullopt, sampleHeroHand(mSession));
}

} // namespace corvane
