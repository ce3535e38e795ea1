/*
 * Builds a chip for each seat once, and from then on only refills, shows or hides it. refresh()
 * reads the cast from the session and writes it into the chips, while between refreshes each
 * LiveCastCount writes new counts into its own chip. What the user does goes the other way:
 * through the select and remove callbacks, the command bus, or the cast operations on the session.
 * The session is held through a QPointer, and the methods that work on it return early once it is
 * gone.
 */
#include "Corvane/views/main/HandHeader.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/RangeCopy.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/RangeLoadItems.h"
#include "Corvane/spots/SeatMenus.h"
#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/LiveCastCount.h"
#include "Corvane/views/ranges/RangeLoadMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The menus name a villain by seat number alone, not by the labels given to refresh().
QString villainTitle(int seat)
{
    return CastChipLabel::baseLabel(seat);
}

// The shortcut is looked up rather than written out, so the help text follows a change of key.
QString rangesHelp()
{
    return u"Load a saved range or a preset, save this one ("_s +
           displayText(keyboardShortcut(MenuShortcut::saveRange)) + u") or copy it"_s;
}

} // namespace

// The services argument is moved into mServices first, so the later members are made from
// mServices and not from the argument. This relies on mServices being declared before them, as
// members are initialised in the order of their declaration.
HandHeader::HandHeader(Services services, QWidget* parent)
    : QWidget(parent), mServices(std::move(services)), mSession(&mServices.session), mEnv(this, mServices.theme),
      mRow(new QHBoxLayout(this))
{
    setAccessibleName(u"Hand"_s);
    // It fills all of itself: nothing under it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Theme& theme = mServices.theme;
    for (int seat = 0; seat < SpotSession::seatCount; ++seat) {
        auto* chip = new CastChip(
            {*CastChip::player(seat), {}, {}, {}, false, false}, [this, seat] { mServices.select(seat); },
            [this, seat] { mServices.remove(seat); }, [this, seat](QMenu& menu) { fillSeatMenu(menu, seat); }, theme,
            this);
        // Stays hidden until refresh() finds the seat present.
        chip->hide();
        mRow->addWidget(chip, 0, Qt::AlignVCenter);
        mChips[std::size_t(seat)] = chip;
    }
    mAddVillain = new CastChipAddVillain(
        u"Add a villain range (up to 3)"_s, [this] { addVillain(); }, theme, this);
    mRow->addWidget(mAddVillain, 0, Qt::AlignVCenter);
    mRow->addStretch(1);
    mRanges =
        new PopUpButton([this](QMenu& menu) { fillRangesMenu(menu); },
                        {u"Ranges"_s, MacControlSize::regular, false, true, std::nullopt, rangesHelp()}, theme, this);
    mRanges->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mRow->addWidget(mRanges, 0, Qt::AlignVCenter);
    mSaveSpot = new PushButton(
        {u"Save Spot"_s, MacControlSize::regular, false, true, false, std::nullopt, saveSpotHelp(), std::nullopt},
        [this] { mServices.bus.post(Command::saveSpot); }, theme, this);
    mRow->addWidget(mSaveSpot, 0, Qt::AlignVCenter);
    placeRow();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HandHeader::placeRow);
}

// Runs at construction and again on each scaleChanged. The constants are multiplied by ws() and
// rounded to whole pixels: a value of 1.25 gives a side margin of 20 and a spacing of 10.
void HandHeader::placeRow()
{
    const double ws = mEnv.ws();
    const int side = int(std::lround(sideMargin * ws));
    mRow->setContentsMargins(side, 0, side, 0);
    mRow->setSpacing(int(std::lround(chipSpacing * ws)));
}

// Can be called as often as needed: the counts are made again only for a seat whose model changed
// or whose counts are gone, while the chips' specs and visibility are written each time.
void HandHeader::refresh(const std::array<QString, 4>& labels)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    for (int seat = 0; seat < SpotSession::seatCount; ++seat) {
        const auto at = std::size_t(seat);
        CastChip* chip = mChips[at];
        const bool present = session->isSeatPresent(seat);
        // An absent seat gets a null model, which lets the comparison below drop the counts it
        // had.
        const MatrixModel* model = present ? session->seatModel(seat) : nullptr;
        // Counts belong to one model. A seat that goes from one model to another gets new counts;
        // a seat that goes from a model to null has its counts deleted and none made; the second
        // condition makes them again if the object was destroyed elsewhere.
        if (mCountModels[at] != model || (model && !mCounts[at])) {
            // The old counts go before new ones are made, so two of them never write to the same
            // chip. Deleting null does nothing.
            delete mCounts[at].data();
            mCountModels[at] = model;
            if (model)
                mCounts[at] = new LiveCastCount(
                    *session, seat,
                    [chip](const QString& count, const QString& help) {
                        // Starts from the chip's current spec, so that new counts leave its label,
                        // its selection and its remove button as they are.
                        CastChip::Spec spec = chip->spec();
                        spec.count = count;
                        spec.countHelp = help;
                        chip->setSpec(std::move(spec));
                    },
                    this);
        }
        if (present && mCounts[at]) {
            // Seat 0, the Hero, is ruled out before VillainRemoval is asked, so that rule is
            // consulted for villains only.
            const bool removable =
                seat > 0 && VillainRemoval::canRemove(seat, session->heroPresent(), session->villainsPresent());
            // This replaces the whole spec, so the current counts have to be passed along as well;
            // otherwise a refresh would blank them until the next report.
            chip->setSpec({*CastChip::player(seat), labels[at], mCounts[at]->liveCount(), mCounts[at]->sizeSummary(),
                           session->activeCast() == seat, removable});
        }
        chip->setVisible(present);
    }
    // The add button goes away when no villain seat is free.
    mAddVillain->setVisible(firstEmptyVillainSlot(*session).has_value());
}

CastChip* HandHeader::chip(int seat) const
{
    return seat >= 0 && seat < SpotSession::seatCount ? mChips[std::size_t(seat)] : nullptr;
}

std::vector<CastChip*> HandHeader::shownChips() const
{
    std::vector<CastChip*> shown;
    // isVisibleTo() tells whether the chip is shown within this row. isVisible() would leave out
    // every chip while the row or its window is itself hidden.
    for (CastChip* chip : mChips)
        if (chip->isVisibleTo(this))
            shown.push_back(chip);
    return shown;
}

void HandHeader::addVillain()
{
    SpotSession* session = mSession;
    if (!session)
        return;
    // The free seat has to be read before the add, because the add fills it: with only villain 1
    // present this gives seat 2, and asking afterwards would give 3. The seat is selected only if
    // the add succeeds.
    const std::optional<int> seat = firstEmptyVillainSlot(*session);
    if (CastChipMenu::addVillain(*session) && seat)
        mServices.select(*seat);
}

void HandHeader::makeHero(int villain)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    // Both the Make hero and the Swap with entries end here, and the Hero's presence is checked
    // when the entry is chosen, not when the menu was filled.
    if (session->heroPresent())
        CastChipMenu::swapWithHero(*session, villain);
    else
        CastSeatContents::makeHero(*session, villain);
}

// CastChipMenu::items() decides which entries a seat has and in what order; this method only turns
// each kind into an action or a submenu. The handlers keep seat numbers by value, as the items are
// gone once the menu is filled.
void HandHeader::fillSeatMenu(QMenu& menu, int seat)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    bool afterRemove = false;
    bool first = true;
    for (const CastChipMenu::Item& item : CastChipMenu::items(seat, session->villainsPresent())) {
        const bool isRemove = std::holds_alternative<CastChipMenu::RemoveVillain>(item);
        // A separator goes wherever removal meets another kind of entry, but never at the top:
        // Duplicate followed by Remove villain gets one line between them.
        if (!first && isRemove != afterRemove)
            menu.addSeparator();
        first = false;
        afterRemove = isRemove;
        std::visit(
            [&](const auto& entry) {
                using Entry = std::decay_t<decltype(entry)>;
                if constexpr (std::is_same_v<Entry, CastChipMenu::MakeHero>) {
                    connect(menu.addAction(u"Make hero"_s), &QAction::triggered, this,
                            [this, villain = entry.villain] { makeHero(villain); });
                } else if constexpr (std::is_same_v<Entry, CastChipMenu::SwapWith>) {
                    QMenu* swap = menu.addMenu(u"Swap with"_s);
                    // With no villain to swap with, the submenu stays in its place but cannot be
                    // opened.
                    swap->menuAction()->setEnabled(!entry.villains.empty());
                    for (const int villain : entry.villains)
                        connect(swap->addAction(villainTitle(villain)), &QAction::triggered, this,
                                [this, villain] { makeHero(villain); });
                } else if constexpr (std::is_same_v<Entry, CastChipMenu::Duplicate>) {
                    QMenu* duplicate = menu.addMenu(u"Duplicate"_s);
                    duplicate->setToolTipsVisible(true);
                    duplicate->menuAction()->setEnabled(entry.seat.has_value());
                    duplicate->menuAction()->setToolTip(entry.seat
                                                            ? u"Copy this range into "_s + villainTitle(*entry.seat)
                                                            : u"Cast full — Hero and three villains"_s);
                    for (const CastCopy copy : {CastCopy::range, CastCopy::rangeGroups, CastCopy::all})
                        connect(duplicate->addAction(menuTitle(copy)), &QAction::triggered, this,
                                [this, from = entry.from, copy] {
                                    // The session is checked again when the action fires, as it
                                    // may have gone since the menu was filled.
                                    if (mSession)
                                        CastChipMenu::duplicate(*mSession, from, copy);
                                });
                } else {
                    // This last branch takes whatever kind is left and reads its slot, so a new
                    // kind of item needs a branch of its own above.
                    QAction* remove = menu.addAction(u"Remove villain"_s);
                    // Asks the same rule as refresh(), so the menu entry and the chip's remove
                    // button agree.
                    const bool removable =
                        VillainRemoval::canRemove(entry.slot, session->heroPresent(), session->villainsPresent());
                    remove->setEnabled(removable);
                    remove->setToolTip(removable ? QString()
                                                 : u"This spot has no hero — its last villain is the whole cast"_s);
                    connect(remove, &QAction::triggered, this,
                            [this, villain = entry.slot] { mServices.remove(villain); });
                }
            },
            item);
    }
}

void HandHeader::fillRangesMenu(QMenu& menu)
{
    SpotSession* session = mSession;
    if (!session)
        return;
    menu.setToolTipsVisible(true);
    // The load entries are given the model that is active while the menu is filled. The copy
    // entries ask the session for its active model again when they are chosen.
    MatrixModel& model = session->activeModel();
    if (mServices.library)
        addRangeLoadItems(menu, RangeLoadItems::sections(RangeLoadItems::Part::saved, *mServices.library), model);
    // These entries only post a command; the work is done by whatever handles it on the bus.
    for (const auto& [title, command] :
         {std::pair(u"Open…"_s, Command::openCommand), std::pair(u"Save Range…"_s, Command::saveRange),
          std::pair(u"Range Library…"_s, Command::showRangeLibrary)})
        connect(menu.addAction(title), &QAction::triggered, this, [this, command] { mServices.bus.post(command); });
    menu.addSeparator();
    for (const auto& [title, style] : {std::pair(u"Copy Range as Text"_s, RangeStringCodec::Style::upi),
                                       std::pair(u"Copy as Plain Text"_s, RangeStringCodec::Style::plain)})
        connect(menu.addAction(title), &QAction::triggered, this, [this, style] {
            if (mSession)
                copyRange(mSession->activeModel(), style);
        });
    menu.addSeparator();
    addRangeLoadItems(menu, RangeLoadItems::presetSections(), model);
}

void HandHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The constructor declared the widget opaque, so Qt clears nothing beforehand and the whole
    // rectangle has to be filled, or stale pixels would show.
    painter.fillRect(rect(), Palette::windowBackground.resolve(mEnv.appearance()));
}

} // namespace corvane
