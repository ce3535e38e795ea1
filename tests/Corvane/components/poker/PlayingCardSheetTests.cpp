// Renders every card face and state, in both decks, the slot chips and the remove buttons, in
// light and dark at two workspace scales, to PNG files under the build folder for a developer
// to look at. Nothing here compares pixels.

#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/components/poker/PlayingCardRemoveButton.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace playingcardsheettests {

using Face = PlayingCard::Face;
using Options = PlayingCard::Options;

// The label has no parent yet; the layout it is added to gives it one.
QWidget* caption(const QString& text, const Theme& theme)
{
    return new MacControlLabel(text, std::nullopt, theme);
}

// Starts from default options, so a sample differs from a plain card only by its face, its size
// and the lift that allows a shadow.
Options lifted(Face face, PlayingCard::Size size = PlayingCard::Size::standard)
{
    Options options;
    options.face = std::move(face);
    options.size = size;
    options.lifted = true;
    return options;
}

// Each entry pairs the caption shown under a sample with the options that build it. One card of
// each suit is enough to show the deck's colours, and the slots come both with and without a
// label.
std::vector<std::pair<QString, Options>> faces()
{
    return {
        {u"A♠"_s, lifted(Face::of(card("As")))},    {u"K♥"_s, lifted(Face::of(card("Kh")))},
        {u"Q♦"_s, lifted(Face::of(card("Qd")))},    {u"J♣"_s, lifted(Face::of(card("Jc")))},
        {u"T♣"_s, lifted(Face::of(card("Tc")))},    {u"rank"_s, lifted(Face::of(Rank::ten))},
        {u"slot"_s, lifted(Face::slot(u"Flop"_s))}, {u"slot, no label"_s, lifted(Face::slot(std::nullopt))},
        {u"Unknown"_s, lifted(Face::unknown())},    {u"Unknown slot"_s, lifted(Face::unknownSlot())},
        {u"blank"_s, lifted(Face::blank())},
    };
}

std::vector<std::pair<QString, Options>> states()
{
    const Options queen = lifted(Face::of(card("Qd")));
    // Changes a fresh copy of the queen each time, so that no state leaks into the next sample.
    auto with = [&](auto change) {
        Options made = queen;
        change(made);
        return made;
    };
    // These two start from another face than the queen, so they are built outside the helper.
    Options blankTarget = lifted(Face::blank());
    blankTarget.isTarget = true;
    Options clubsTwice = lifted(Face::of(card("9c")));
    clubsTwice.usedTwice = u"Also Hero's"_s;
    clubsTwice.isInUse = true;
    return {
        {u"flat"_s, with([](Options& o) { o.lifted = false; })},
        {u"target"_s, with([](Options& o) { o.isTarget = true; })},
        {u"marked"_s, with([](Options& o) { o.isMarked = true; })},
        {u"in use, sunk"_s, with([](Options& o) { o.isInUse = true; })},
        {u"in use, dashed"_s, with([](Options& o) {
             // The look matters only together with isInUse. The sample before this one leaves the
             // look at its default.
             o.isInUse = true;
             o.inUseLook = PlayingCard::InUseLook::dashed;
         })},
        {u"used twice"_s, with([](Options& o) { o.usedTwice = u"Dealt twice"_s; })},
        {u"twice, in use"_s, clubsTwice},
        {u"twice, no note"_s, with([](Options& o) { o.usedTwice = QString(); })},
        {u"outline"_s, with([](Options& o) { o.outline = Palette::villain2; })},
        {u"blank target"_s, blankTarget},
    };
}

std::vector<std::pair<QString, Options>> sizes()
{
    // The numbers are width, height, rank size and the size of the question mark on an Unknown
    // card; the suit size is derived from the rank size.
    const PlayingCard::Size small{19, 26, 9, 9};
    const PlayingCard::Size picker{30, 40, 12.5, 14};
    Options dashed = lifted(Face::of(card("8h")), picker);
    dashed.isInUse = true;
    dashed.inUseLook = PlayingCard::InUseLook::dashed;
    Options aimed = lifted(Face::of(card("7c")), picker);
    aimed.isTarget = true;
    return {
        {u"small"_s, lifted(Face::of(card("As")), small)},
        {u"small ten"_s, lifted(Face::of(card("Td")), small)},
        {u"small ?"_s, lifted(Face::unknown(), small)},
        {u"picker"_s, lifted(Face::of(card("Kc")), picker)},
        {u"picker, in use"_s, dashed},
        {u"picker, target"_s, aimed},
        {u"picker ?"_s, lifted(Face::unknown(), picker)},
    };
}

// One row of samples, each over its caption.
void addRow(QGridLayout& grid, int row, const QString& name, const std::vector<std::pair<QString, QWidget*>>& samples,
            const Theme& theme)
{
    // Column 0 holds the row's name, so the samples start at column 1.
    grid.addWidget(caption(name, theme), row, 0, Qt::AlignTop);
    int column = 1;
    for (const auto& [state, sample] : samples) {
        // Made without a parent. Adding it to the grid below hands it to the sheet, which then
        // deletes it with everything inside.
        auto* cell = new QWidget;
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(2, 2, 2, 2);
        stack->setSpacing(2);
        stack->addWidget(sample, 0, Qt::AlignLeft | Qt::AlignTop);
        stack->addWidget(caption(state, theme), 0, Qt::AlignLeft);
        // Takes up the spare height, so a short sample keeps its caption close below it when a
        // neighbour makes the row taller.
        stack->addStretch();
        grid.addWidget(cell, row, column++, Qt::AlignTop | Qt::AlignLeft);
    }
}

// The cards have no parent when they are returned. The caller must pass them on to a layout, as
// addRow does, or they leak. They also keep using the theme and settings given here, which must
// therefore outlive them.
std::vector<std::pair<QString, QWidget*>> cards(const std::vector<std::pair<QString, Options>>& samples, double scale,
                                                const Theme& theme, const AppSettings& settings)
{
    std::vector<std::pair<QString, QWidget*>> made;
    for (const auto& [name, options] : samples)
        made.emplace_back(name, new PlayingCard(options, scale, theme, settings));
    return made;
}

class PlayingCardSheet : public GuiTest {};

} // namespace playingcardsheettests

using namespace playingcardsheettests;

TEST_F(PlayingCardSheet, RendersEveryFaceAndStateInBothDecksInLightAndDarkAtTwoScales)
{
    // The deck is a setting, not an option of a card, so showing both decks on one sheet takes two
    // independent settings, each over its own preferences file. They are declared before the
    // sheets are rendered and so outlive every card that reads them.
    preferencestest::PreferencesFile twoFile;
    preferencestest::PreferencesFile fourFile;
    const std::unique_ptr<Preferences> twoDefaults = twoFile.open();
    const std::unique_ptr<Preferences> fourDefaults = fourFile.open();
    AppSettings two(*twoDefaults, {});
    AppSettings four(*fourDefaults, {});
    four.setCardColorMode(CardColorMode::fourColor);

    // The suits draw with glyphs of the installed fonts.
    for (const Suit suit : allSuits)
        EXPECT_EQ(TypeStyle::undrawnCharacters(PlayingCard::suitFont(PlayingCard::Size::standard, 1),
                                               PlayingCard::suitText(suit)),
                  QString());

    // Called anew for each mode and scale, four times in all. Everything made inside belongs to
    // that one sheet, and the row counter starts again at 0.
    renderSheets(u"cards"_s, [&](QWidget& sheet, const Theme& theme, double scale) -> std::function<void()> {
        auto* grid = new QGridLayout(&sheet);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(12);
        int row = 0;
        // Pointers to the settings go into the pairs, because each card must read the very object
        // whose deck was set above.
        for (const auto& [deck, settings] : {std::pair(u"two colours"_s, &two), std::pair(u"four colours"_s, &four)}) {
            addRow(*grid, row++, u"Faces, "_s + deck, cards(faces(), scale, theme, *settings), theme);
            addRow(*grid, row++, u"States, "_s + deck, cards(states(), scale, theme, *settings), theme);
        }
        // Sizes are independent of the deck, so one row with the two-colour settings is enough.
        addRow(*grid, row++, u"Sizes"_s, cards(sizes(), scale, theme, two), theme);

        CardSlotChip::Options empty;
        empty.emptyLabel = u"Turn"_s;
        // Copied from the empty chip, so every chip keeps the same label and differs only by what
        // is set afterwards.
        CardSlotChip::Options filled = empty;
        filled.slot = BoardSlots::Slot::of(card("Ah"));
        CardSlotChip::Options unknown = empty;
        unknown.slot = BoardSlots::Slot::unknown();
        unknown.removeTone = PlayingCardRemoveButton::Tone::quiet;
        CardSlotChip::Options ghost = filled;
        ghost.slot = BoardSlots::Slot::of(card("9c"));
        ghost.isGhost = true;
        CardSlotChip::Options target = empty;
        target.isTarget = true;
        // The chip takes no scale here, unlike the cards; the sheet carries a workspace context
        // with the scale.
        auto chip = [&](const CardSlotChip::Options& options) {
            return new CardSlotChip(options, {}, {}, theme, four);
        };
        // These pointers are kept because the chips must be found again after the layout has taken
        // them over. The same three go into the row below.
        const std::vector<CardSlotChip*> hovered{chip(filled), chip(unknown), chip(ghost)};
        addRow(*grid, row++, u"Slot chips"_s,
               {{u"empty"_s, chip(empty)},
                {u"target"_s, chip(target)},
                {u"card"_s, chip(filled)},
                {u"card, hovered"_s, hovered[0]},
                {u"Unknown, hovered"_s, hovered[1]},
                {u"ghost, hovered"_s, hovered[2]}},
               theme);
        addRow(*grid, row++, u"Remove buttons"_s,
               {{u"danger"_s,
                 new PlayingCardRemoveButton(u"Remove"_s, scale, PlayingCardRemoveButton::Tone::danger, {}, theme)},
                {u"quiet"_s,
                 new PlayingCardRemoveButton(u"Remove"_s, scale, PlayingCardRemoveButton::Tone::quiet, {}, theme)}},
               theme);
        // columnCount() is one past the last used column. The widest row has a name and 11 samples
        // in columns 0 to 11, so column 12 takes the spare width and the samples stay packed to
        // the left.
        grid->setColumnStretch(grid->columnCount(), 1);

        // The pointer on each hovered chip's card; a ghost shows no button.
        return [hovered] {
            // Runs after the sheet is shown and before it is painted to the image, so the hovered
            // look ends up in the file. The vector is captured by value because the function that
            // filled the sheet has returned by then.
            for (CardSlotChip* each : hovered) {
                const QPointF at = each->cardRect().center();
                // Positions are mapped only now, when the layout has placed the chips.
                QEnterEvent enter(at, each->mapToGlobal(at), each->mapToGlobal(at));
                // sendEvent delivers at once, so the chips have reacted before the checks below.
                QApplication::sendEvent(each, &enter);
            }
            // isVisibleTo asks whether the button would show along with its chip, whatever the
            // state of the window.
            EXPECT_TRUE(hovered[0]->removeButton()->isVisibleTo(hovered[0]));
            EXPECT_FALSE(hovered[2]->removeButton()->isVisibleTo(hovered[2]));
        };
    });
}
