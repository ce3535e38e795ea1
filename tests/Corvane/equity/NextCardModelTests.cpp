/*
 * Checks the grid that shows Hero's equity after each possible next card, from the note shown when
 * there is no grid to the colours lent to the board picker. flop and flopRun supply a matching
 * request and run; NextCard::Grid::make turns them into cells, tints, extremes and counts.
 * NextCard::body then chooses between grid, note and waiting by comparing the edited request with
 * the one behind the shown result, and NextCard::make adds the villain choices and the matchup
 * text. BoardPickerColors reads the finished model and gives colours when the slot being picked
 * comes right after the grid's board.
 */
#include "Corvane/equity/NextCardModel.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Inputs = EquityCalcInputs;
using TintKind = NextCard::Tint::Kind;

// Neither combination touches Hero's cards or the flop used below, so the range stays live there.
ComboWeights villainRange()
{
    const std::vector<WeightedCombination> list{{combo("QcQd"), 1.0}, {combo("JsTs"), 0.5}};
    return ComboWeights::collecting(list);
}

// Hero AhKh against villain 1's range on Ks7d2h, with the Next Card ask every open spot sends.
Inputs flop()
{
    Inputs inputs;
    inputs.hero = Inputs::Hand{card("Ah"), card("Kh")};
    inputs.villain = Inputs::VillainRange{1, villainRange()};
    inputs.board = {card("Ks"), card("7d"), card("2h")};
    // Next Card measures the villain on the Equity side unless a test replaces this with a villain
    // of its own.
    inputs.nextCard = Inputs::AgainstEquitysVillain{};
    return inputs;
}

// 52.3% now; every jack 41.2% (the largest move), the A♠ +2.5, the A♦ at the same tenth, the Q♥
// -0.3, the 2♣ +0.1; every other card has no answer.
NextCardResult flopRun()
{
    NextCardResult run;
    // Made to agree with the fields below: 50 won plus half of 4.6 tied is 52.3.
    run.now.equity = 52.3;
    run.now.win = 50;
    run.now.tie = 4.6;
    run.now.loss = 45.4;
    run.now.combos = 7;
    // The cards are in no row order, so the grid has to place them by card and not by position.
    run.after = {
        {card("As"), 54.8}, {card("Ad"), 52.34}, {card("Qh"), 52.0}, {card("2c"), 52.4},
        {card("Js"), 41.2}, {card("Jh"), 41.2},  {card("Jd"), 41.2}, {card("Jc"), 41.2},
    };
    return run;
}

NextCard::Grid flopGrid()
{
    return NextCard::Grid::make(flopRun(), flop());
}

TEST(NextCardNoteTest, EachReasonHasItsNote)
{
    // Takes a fresh copy for each case, so changes do not add up from one row of the table to the
    // next.
    const auto with = [](auto change) {
        Inputs inputs = flop();
        change(inputs);
        return inputs;
    };
    const QString dealFlop = u"Deal a flop to see what each turn does to Hero’s equity."_s;
    const QString followsHero = u"Next Card follows Hero’s hand. Pick his two cards in Equity to see it."_s;
    const std::vector<std::pair<Inputs, std::optional<QString>>> cases{
        {flop(), std::nullopt},
        {with([](Inputs& in) { in.board.pop_back(); }), dealFlop},
        {with([](Inputs& in) { in.board.clear(); }), dealFlop},
        {with([](Inputs& in) {
             in.board.pop_back();
             // Two conditions hold at once, a short board and an unknown card; the call to deal a
             // flop comes first.
             in.blanks = {1};
         }),
         dealFlop},
        {with([](Inputs& in) { in.blanks = {3}; }), u"Next Card needs every board card known."_s},
        {with([](Inputs& in) {
             // Two more cards make five, so no street is left.
             in.board.insert(in.board.end(), {card("9c"), card("3d")});
         }),
         u"No cards to come. Next Card shows on the flop and the turn."_s},
        {with([](Inputs& in) { in.hero = Inputs::Range{villainRange()}; }), followsHero},
        {with([](Inputs& in) {
             in.hero = Inputs::Hand{card("Ah"), std::nullopt};
         }),
         followsHero},
        {with([](Inputs& in) {
             // The K♠ is already on the board, so Hero's hand is complete but impossible and
             // Equity has no number for it.
             in.hero = Inputs::Hand{card("Ah"), card("Ks")};
         }),
         u"Next Card shows when Equity has a number for Hero’s hand."_s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(NextCard::note(cases[i].first), cases[i].second) << "case " << i;
}

TEST(NextCardNoteTest, ReadsTheNextCardVillainNotEquitys)
{
    // Equity's villain is blocked on his card, but Next Card measures villain 2's range.
    Inputs inputs = flop();
    inputs.villain = Inputs::Hand{card("Ks"), card("Qd")};
    EXPECT_EQ(NextCard::note(inputs), u"Next Card shows when Equity has a number for Hero’s hand."_s);
    // Villain 2's range is free of the clash, so the note goes away although Equity's own villain
    // is still blocked.
    inputs.nextCard = Inputs::Against{Inputs::VillainRange{2, villainRange()}};
    EXPECT_EQ(NextCard::note(inputs), std::nullopt);
}

TEST(NextCardGridTest, FourRowsOfThirteenTintedByTheMoveFromNow)
{
    const NextCard::Grid grid = flopGrid();
    EXPECT_EQ(grid.street, NextCard::Street::turn);
    EXPECT_EQ(grid.board, flop().board);
    EXPECT_EQ(grid.now, u"52.3%"_s);
    EXPECT_EQ(grid.method, NumberFormat::EquityMethod::exact);
    EXPECT_EQ(grid.subtitle, u"Hero’s equity after each turn, against 52.3% now"_s);

    ASSERT_EQ(grid.rows.size(), 4u);
    // Rows follow allSuits and columns run from ace to two, so a card's place depends on its suit
    // and rank alone.
    for (std::size_t suit = 0; suit < 4; ++suit) {
        ASSERT_EQ(grid.rows[suit].size(), 13u);
        EXPECT_EQ(grid.rows[suit][0].card, Card(Rank::ace, allSuits[suit]));
        EXPECT_EQ(grid.rows[suit][12].card, Card(Rank::two, allSuits[suit]));
    }
    // Board and Hero's cards, and cards without an answer, are not live.
    for (const char* text : {"Ks", "7d", "2h", "Ah", "Kh", "Tc"})
        EXPECT_EQ(grid.cell(card(text)).live, std::nullopt) << text;

    // Reads through the optional without a check, so it may be used for live cards only.
    const auto tint = [&](const char* text) { return grid.cell(card(text)).live->tint; };
    // The largest move, 52.3 - 41.2 = 11.1, sets the scale: strength is the move times 0.73 /
    // 11.1, plus 0.12. A jack gets 0.73 + 0.12 = 0.85, the top of the range.
    EXPECT_EQ(tint("Jc"), NextCard::Tint::loss(0.85));
    EXPECT_EQ(tint("As").kind, TintKind::win);
    // A move of 2.5 gives about 0.164 + 0.12 = 0.284.
    EXPECT_DOUBLE_EQ(tint("As").strength, 2.5 * 0.73 / 11.1 + 0.12);
    EXPECT_EQ(tint("Qh").kind, TintKind::loss);
    EXPECT_EQ(tint("2c").kind, TintKind::win);
    // A move of 0.1 adds less than 0.01 to the base of 0.12, which keeps even the smallest visible
    // change tinted.
    EXPECT_GT(tint("2c").strength, 0.12);
    EXPECT_LT(tint("2c").strength, 0.13);
    // 52.34 reads as the same tenth as now: no tint, and counted as the same.
    EXPECT_EQ(tint("Ad"), NextCard::Tint{});

    // The four jacks and the Q♥ are worse, the A♠ and the 2♣ better, and the A♦ the same, which
    // accounts for all eight answers.
    EXPECT_EQ(grid.worse, u"5 worse"_s);
    EXPECT_EQ(grid.better, u"2 better"_s);
    EXPECT_EQ(grid.same, u"1 same"_s);
}

TEST(NextCardGridTest, ExtremesNameTheRankWhenItReadsAlike)
{
    const NextCard::Grid grid = flopGrid();
    // All four jacks read 41.2%, so the rank is filled in and the card left empty.
    EXPECT_EQ(grid.worst, (NextCard::Extreme{u"Worst"_s, std::nullopt, Rank::jack, u"41.2%"_s}));
    EXPECT_EQ(NextCard::extremeLine(grid.worst.word, grid.worst), u"Worst any J 41.2%"_s);
    // The A♦ reads otherwise than the A♠, so the best names the card.
    EXPECT_EQ(grid.best, (NextCard::Extreme{u"Best"_s, card("As"), std::nullopt, u"54.8%"_s}));
    EXPECT_EQ(NextCard::extremeLine(grid.best.word, grid.best), u"Best A♠ 54.8%"_s);
}

TEST(NextCardGridTest, TiesGoToTheFirstCardInRowOrder)
{
    NextCardResult run = flopRun();
    // The king comes first in the run, so taking the first maximum found there would give the
    // wrong card. In the row of clubs the ace stands before the king.
    run.after = {{card("Kc"), 60}, {card("Ac"), 60}, {card("5d"), 50}};
    const NextCard::Grid aceFirst = NextCard::Grid::make(run, flop());
    EXPECT_EQ(aceFirst.best.card, card("Ac"));
    EXPECT_EQ(aceFirst.worst.card, card("5d"));

    // The suit row counts before the rank: the Q♥ wins over the K♦ because hearts stand above
    // diamonds.
    run.after = {{card("Kd"), 60}, {card("Qh"), 60}, {card("5c"), 50}};
    const NextCard::Grid heartsFirst = NextCard::Grid::make(run, flop());
    EXPECT_EQ(heartsFirst.best.card, card("Qh"));
    EXPECT_EQ(heartsFirst.worse, u"1 worse"_s);
    EXPECT_EQ(heartsFirst.better, u"2 better"_s);
    // A count of zero leaves this text out, whereas worse and better are still shown at 0.
    EXPECT_EQ(heartsFirst.same, std::nullopt);
}

TEST(NextCardGridTest, TenthsAreReadFromTheShownDecimal)
{
    // 1.15 is held as 1.1499..., but reads as 1.15 and so rounds to the same tenth as 1.2.
    NextCardResult run = flopRun();
    run.now.equity = 1.15;
    run.after = {{card("As"), 1.2}, {card("Ad"), 3.0}};
    const NextCard::Grid grid = NextCard::Grid::make(run, flop());
    EXPECT_EQ(grid.cell(card("As")).live->tint.kind, TintKind::none);
    EXPECT_EQ(grid.same, u"1 same"_s);
    EXPECT_EQ(grid.better, u"1 better"_s);
    // The change is taken between the rounded tenths, 1.2 - 1.2, so the tooltip agrees with the
    // missing tint.
    EXPECT_EQ(NextCard::tooltip(grid, card("As"))->line, u"0.0 vs now · click to deal it as the turn"_s);
}

TEST(NextCardGridTest, NoLiveCardGivesEmptyExtremesAndNoTints)
{
    NextCardResult run = flopRun();
    run.after.clear();
    const NextCard::Grid grid = NextCard::Grid::make(run, flop());
    // The word stays, while card, rank and equity are all empty.
    EXPECT_EQ(grid.worst, (NextCard::Extreme{u"Worst"_s, std::nullopt, std::nullopt, QString()}));
    EXPECT_EQ(grid.worse, u"0 worse"_s);
    EXPECT_EQ(grid.same, std::nullopt);

    // Every card at the same value: no move at all, so nothing is tinted.
    run.after = {{card("As"), 52.3}, {card("Ad"), 52.3}};
    const NextCard::Grid flat = NextCard::Grid::make(run, flop());
    // The largest move is 0 here and cannot serve as a scale, so the cells must come out with the
    // plain default tint.
    EXPECT_EQ(flat.cell(card("As")).live->tint, NextCard::Tint{});
    EXPECT_EQ(flat.same, u"2 same"_s);
}

TEST(NextCardGridTest, AnEstimateShowsWholePercentsAndARiverGridSaysRiver)
{
    NextCardResult run = flopRun();
    // Set on the current figure alone, this makes the whole grid an estimate.
    run.now.isMonteCarlo = true;
    Inputs turn = flop();
    // Four board cards leave the river as the next street.
    turn.board.push_back(card("9c"));
    const NextCard::Grid grid = NextCard::Grid::make(run, turn);
    EXPECT_EQ(grid.method, NumberFormat::EquityMethod::estimate);
    EXPECT_EQ(grid.street, NextCard::Street::river);
    EXPECT_EQ(grid.subtitle, u"Hero’s equity after each river, against 52% now"_s);
    EXPECT_EQ(grid.worst.equity, u"41%"_s);
    // The title rounds 54.8 to a whole percent, but the change keeps its tenth even for an
    // estimate.
    EXPECT_EQ(NextCard::tooltip(grid, card("As")),
              (NextCard::Tooltip{card("As"), u"Hero 55%"_s, u"+2.5 vs now · click to deal it as the river"_s}));
}

TEST(NextCardGridTest, TooltipsGiveTheChangeInTenths)
{
    const NextCard::Grid grid = flopGrid();
    // A gain carries a plus sign and a loss a minus; the A♦, 52.34 against 52.3, rounds to a bare
    // 0.0.
    const std::vector<std::pair<const char*, QString>> cases{
        {"As", u"+2.5 vs now · click to deal it as the turn"_s},
        {"Ad", u"0.0 vs now · click to deal it as the turn"_s},
        {"Qh", u"-0.3 vs now · click to deal it as the turn"_s},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(NextCard::tooltip(grid, card(text))->line, line) << text;
    EXPECT_EQ(NextCard::tooltip(grid, card("As"))->title, u"Hero 54.8%"_s);
    EXPECT_EQ(NextCard::tooltip(grid, card("Ks")), std::nullopt);
}

// Holds two requests: inputs is the spot as edited now, resultInputs the one the shown result was
// computed for. They start equal, and a test makes them differ to mimic an edit whose round has
// not landed yet.
struct LiveFixture {
    std::optional<Inputs> inputs = flop();
    std::optional<Inputs> resultInputs = flop();
    std::optional<EquityRoundResult> result = EquityRoundResult{std::nullopt, {}, flopRun(), std::nullopt};
    std::optional<int> nextCardVillain;

    NextCard::LiveState live() const { return {inputs, resultInputs, result, nextCardVillain}; }
    NextCard::Body body() const { return NextCard::body(inputs, resultInputs, result); }
};

TEST(NextCardModelTest, BodyFollowsAnEditAtOnceAndKeepsTheShownGridOtherwise)
{
    LiveFixture fixture;
    ASSERT_TRUE(std::holds_alternative<NextCard::Grid>(fixture.body()));
    EXPECT_EQ(std::get<NextCard::Grid>(fixture.body()), flopGrid());

    // A new edit that can run keeps showing the landed grid.
    fixture.inputs->board = {card("Ks"), card("7d"), card("3h")};
    // The edited flop has the 3♥ where the grid has the 2♥; the older grid stays up instead of
    // flickering to a wait.
    EXPECT_TRUE(std::holds_alternative<NextCard::Grid>(fixture.body()));

    // An edit with a note shows its note before its round lands.
    fixture.inputs->board.push_back(card("3c"));
    fixture.inputs->board.push_back(card("4c"));
    EXPECT_EQ(fixture.body(),
              NextCard::Body(NextCard::Note{u"No cards to come. Next Card shows on the flop and the turn."_s}));

    // Without a current request even a landed result is not shown.
    fixture.inputs.reset();
    EXPECT_EQ(fixture.body(), NextCard::Body(NextCard::Waiting{}));

    fixture = LiveFixture{};
    fixture.resultInputs.reset();
    EXPECT_EQ(fixture.body(), NextCard::Body(NextCard::Waiting{}));

    // The shown round had no run: its own note, else a wait.
    fixture = LiveFixture{};
    fixture.result->nextCard.reset();
    EXPECT_EQ(fixture.body(), NextCard::Body(NextCard::Waiting{}));
    // The edited request has no blanks, so this note can come only from the request behind the
    // shown round.
    fixture.resultInputs->blanks = {3};
    EXPECT_EQ(fixture.body(), NextCard::Body(NextCard::Note{u"Next Card needs every board card known."_s}));
}

TEST(NextCardModelTest, VillainChoicesAndTheMeasuredSeat)
{
    LiveFixture fixture;
    // Records the calls, so the test can see which request and slot were asked for and whether a
    // call was made at all.
    std::vector<std::pair<Inputs, std::optional<int>>> asked;
    const NextCard::Matchup matchup = [&](const Inputs& inputs, std::optional<int> slot) {
        asked.emplace_back(inputs, slot);
        return std::optional<QString>(u"A♥K♥ vs Villain"_s);
    };

    const std::vector<NextCard::Villain> one{{2, u"Villain 2"_s}};
    const NextCardModel single = NextCard::make(fixture.live(), one, matchup);
    // One villain leaves nothing to choose, yet his slot is still reported as the measured one.
    EXPECT_TRUE(single.villainChoices.empty());
    EXPECT_EQ(single.villainSlot, 2);
    EXPECT_EQ(single.matchup, u"A♥K♥ vs Villain"_s);
    ASSERT_EQ(asked.size(), 1u);
    // The matchup is asked about the Next Card form of the shown round's request.
    EXPECT_EQ(asked[0].first, nextCardInputs(*fixture.resultInputs));
    EXPECT_EQ(asked[0].second, 2);

    const std::vector<NextCard::Villain> two{{1, u"Villain 1 · BTN"_s}, {3, u"Villain 3"_s}};
    fixture.nextCardVillain = 2; // has left the spot
    const NextCardModel fallback = NextCard::make(fixture.live(), two, matchup);
    EXPECT_EQ(fallback.villainChoices, (std::vector<NextCard::Choice>{{1, u"Villain 1 · BTN"_s}, {3, u"Villain 3"_s}}));
    // The remembered seat is not in the list, so the first villain takes its place.
    EXPECT_EQ(fallback.villainSlot, 1);
    fixture.nextCardVillain = 3;
    EXPECT_EQ(NextCard::make(fixture.live(), two, matchup).villainSlot, 3);

    const NextCardModel nobody = NextCard::make(fixture.live(), {}, matchup);
    EXPECT_EQ(nobody.villainSlot, std::nullopt);

    fixture.resultInputs.reset();
    // The calls above have filled the list; it must be empty for the check below to mean anything.
    asked.clear();
    EXPECT_EQ(NextCard::make(fixture.live(), two, matchup).matchup, std::nullopt);
    EXPECT_TRUE(asked.empty());
}

TEST(BoardPickerColorsTest, OnlyForTheNextSlotOfTheGridsBoard)
{
    const NextCardModel model{flopGrid(), u"A♥K♥ vs Villain 1"_s, {}, 1};
    const std::vector<Card> board = flop().board;
    std::vector<Card> turn = board;
    turn.push_back(card("9c"));
    const std::vector<Card> otherFlop{card("Ks"), card("7d"), card("3h")};

    // Slots count from 0, so slot 3 is the fourth board card, the one this grid has answers for.
    EXPECT_FALSE(BoardPickerColors::make(model, 3, board).isNone());
    EXPECT_TRUE(BoardPickerColors::make(model, 2, std::span(board).first(2)).isNone());
    EXPECT_TRUE(BoardPickerColors::make(model, 4, board).isNone());
    // Slot 4 does follow these four cards, but the grid was made for the three before them.
    EXPECT_TRUE(BoardPickerColors::make(model, 4, turn).isNone());
    // Same length, different last card: the boards are compared card by card, not by size.
    EXPECT_TRUE(BoardPickerColors::make(model, 3, otherFlop).isNone());
    NextCardModel noMatchup = model;
    noMatchup.matchup.reset();
    EXPECT_TRUE(BoardPickerColors::make(noMatchup, 3, board).isNone());
    EXPECT_TRUE(BoardPickerColors::make(NextCardModel{}, 3, board).isNone());
}

TEST(BoardPickerColorsTest, TintsSpreadOverTheStrongerRangeAndHelpNamesTheMatchup)
{
    const NextCardModel model{flopGrid(), u"A♥K♥ vs Villain 1"_s, {}, 1};
    const BoardPickerColors colors = BoardPickerColors::make(model, 3, flop().board);

    EXPECT_EQ(colors.tint(card("Jc"))->kind, TintKind::loss);
    // The grid's strengths from 0.12 to 0.85 are stretched onto 0.3 to 1.0: take off 0.12,
    // multiply by 0.7 / 0.73, add 0.3. The jack's 0.85 becomes exactly 1.
    EXPECT_DOUBLE_EQ(colors.tint(card("Jc"))->strength, 1.0);
    EXPECT_DOUBLE_EQ(colors.tint(card("2c"))->strength, (0.1 * 0.73 / 11.1) * 0.7 / 0.73 + 0.3);
    // A live card without a move keeps the neutral tint and is not lifted to 0.3; a card that is
    // not live has no tint at all.
    EXPECT_EQ(colors.tint(card("Ad")), NextCard::Tint{});
    EXPECT_EQ(colors.tint(card("Ks")), std::nullopt);

    EXPECT_EQ(colors.help(card("As")),
              (BoardPickerColors::Help{card("As"), u"Hero 54.8%"_s, u"after this turn · now 52.3%"_s,
                                       u"A♥K♥ vs Villain 1"_s}));
    EXPECT_EQ(colors.help(card("7d")), std::nullopt);
    EXPECT_EQ(BoardPickerColors::none().tint(card("As")), std::nullopt);
    EXPECT_EQ(BoardPickerColors::none().help(card("As")), std::nullopt);
}

} // namespace
