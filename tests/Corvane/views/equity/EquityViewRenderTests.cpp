// Renders the Equity page in its main states, with an open card picker and the count popover,
// and the inside-his-range panel alone, in light and dark at two workspace scales, to PNG files
// under the build folder for a developer to look at. Nothing here compares pixels.

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/views/equity/EquityCountInfo.h"
#include "Corvane/views/equity/EquityInsideRangeView.h"
#include "Corvane/views/equity/EquityView.h"
#include "tests/Corvane/views/equity/EquityPageTestSupport.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::equitypagetest;
using namespace Qt::StringLiterals;

namespace equityviewrendertests {

const std::vector<std::optional<Card>> renderFlop{card("2c"), card("7h"), card("9d")};
// With Hero's As and Kd gone these hands leave 98 combos: 3 each of AA and KK, 2 of AKs, 7 of AKo,
// 9 each of AQo, KQo and AJo, 6 each of QQ, JJ, TT and 88, 4 each of QJs and JTs, 12 each of QJo
// and JTo.
const char* renderRange = "AA,KK,AKs,AKo,AQo,KQo,AJo,QQ,JJ,TT,88,QJs,QJo,JTs,JTo";

class EquityViewRender : public EquityPageTest {
protected:
    // Renders the page over the spot as it stands; then runs once the sheet is up.
    void render(const QString& stem, std::vector<EquityVillain> villains, std::optional<EquityPlayedHand> played,
                const std::function<void(EquityView&)>& then = {}, int height = 420)
    {
        // The builder runs once for each sheet, so it copies the villains and the played hand into
        // every view and moves nothing out of them.
        cardtest::renderSheets(
            stem, [&](QWidget& sheet, const Theme& sheetTheme, double scale) -> std::function<void()> {
                auto* column = new QVBoxLayout(&sheet);
                column->setContentsMargins(24, 24, 24, 24);
                auto* view = new EquityView({.live = session->liveEquity(),
                                             .villains = villains,
                                             .heroLabel = u"Hero"_s,
                                             .deadCards = {},
                                             .replayPlan = [] { return std::optional<SpotReplayStore::Plan>(); },
                                             .playedHand = played},
                                            *session, sheetTheme, *settings);
                // Sizes are given for a scale of 1 and multiplied here: at 1.5 the 380 wide page
                // would take 570 pixels.
                view->setFixedWidth(qRound(380 * scale));
                column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
                column->addStretch();
                sheet.setMinimumSize(qRound(620 * scale), qRound(height * scale));
                // Calling an empty std::function throws, so without a then an empty function goes
                // back instead of a lambda around it.
                if (!then)
                    return {};
                // Runs after the builder has returned, so the view pointer and then are held by
                // value; a reference to the local view would dangle.
                return [view, then] {
                    then(*view);
                    QApplication::processEvents();
                };
            });
    }

    // Seats one villain with an empty range and fills it through his seat's model. The request
    // comes last because it carries the session's inputs as they stand at that moment.
    void readoutSpot()
    {
        spot({{}}, renderFlop, std::array{card("As"), card("Kd")});
        session->seatModel(1)->applyRangeString(QString::fromUtf8(renderRange));
        session->liveEquity().request(session->equityInputs());
    }
};

TEST_F(EquityViewRender, RendersTheStartingReadoutEachVillainAndHandStates)
{
    // Hero has no cards here, which leaves the page in its starting state.
    spot({rangeOf({"QsQh", "QdQc", "JsJh"})}, renderFlop, std::nullopt);
    render(u"equity-page-starting"_s, villainsUpTo(1), std::nullopt);

    readoutSpot();
    EquityPlayedHand played;
    // The one price is filed under the flop, the street this three-card board is on.
    played.prices = {{HHStreet::flop, EquityPrice{100, 400, 100}}};
    render(u"equity-page-readout"_s, villainsUpTo(1), played, {}, 560);

    spot({rangeOf({"QsQh", "QdQc", "JsJh"}), rangeOf({"8s8h", "8d8c", "AhQh"})}, renderFlop,
         std::array{card("As"), card("Kd")});
    // A copy of the sides: changing it does nothing until it is handed back to the session, which
    // has to happen before render builds the views.
    EquitySides each = session->liveEquity().sides();
    each.eachVillain = true;
    session->updateLiveEquitySides(each);
    render(u"equity-page-each-villain"_s, villainsUpTo(2), std::nullopt);

    spot({rangeOf({"QsQh", "QdQc", "JsJh"})}, renderFlop, std::array{card("As"), card("Kd")});
    EquitySides hand = session->liveEquity().sides();
    hand.villain = {EquityVillainRegime::hand, card("Qs"), card("Qh")};
    session->updateLiveEquitySides(hand);
    render(u"equity-page-hand"_s, villainsUpTo(1), std::nullopt);
}

TEST_F(EquityViewRender, RendersAnOpenPickerAndTheCountPopover)
{
    readoutSpot();
    render(
        u"equity-page-picker"_s, villainsUpTo(1), std::nullopt,
        [](EquityView& view) {
            // Slots count from 0, so this is Hero's second card, the Kd, and the picker opens over
            // a slot that is already filled.
            EquityCardSlot* slot = view.heroSlot(1);
            QTest::mouseClick(slot, Qt::LeftButton, {}, slot->cardRect().center().toPoint());
            EXPECT_TRUE(view.heroPicker()->isPresented());
        },
        600);
    render(
        u"equity-page-count-popover"_s, villainsUpTo(1), std::nullopt,
        [](EquityView& view) {
            // A failed ASSERT leaves only this lambda, which keeps the click off a null widget;
            // the sheet is still rendered.
            ASSERT_NE(view.countInfo(), nullptr);
            QTest::mouseClick(view.countInfo(), Qt::LeftButton);
            EXPECT_TRUE(view.countInfo()->isOpen());
        },
        560);
}

TEST_F(EquityViewRender, RendersTheInsideHisRangePanelWithAWrappingBeatLine)
{
    EquityInsideRange::Rows rows;
    rows.subtitle = u"his 98 combos, by Hero’s equity against each"_s;
    // The figures are written by hand but agree with the subtitle: 36 + 0 + 50 + 12 = 98 combos,
    // and 36 of 98 is 36.7%, given once as text and once as the fraction 0.367. The 50–75% row
    // shows how a row with no combos looks.
    rows.rows = {{u"Over 75%"_s, u"36"_s, u"36.7%"_s, 0.367, true, false},
                 {u"50–75%"_s, u"0"_s, u"0%"_s, 0, true, true},
                 {u"25–50%"_s, u"50"_s, u"51%"_s, 0.51, false, false},
                 {u"Under 25%"_s, u"12"_s, u"12.2%"_s, 0.122, false, false}};
    rows.beatYouNow =
        EquityInsideRange::BeatYouNow{u"AA · KK · QQ · JJ · TT · 88 · AQo · AJo · KQo · QJs · QJo"_s, u"62 combos"_s};
    cardtest::renderSheets(u"equity-inside-his-range"_s,
                           [&](QWidget& sheet, const Theme& sheetTheme, double scale) -> std::function<void()> {
                               auto* column = new QVBoxLayout(&sheet);
                               column->setContentsMargins(24, 24, 24, 24);
                               auto* view = new EquityInsideRangeView({rows}, sheetTheme);
                               // Narrow enough for the list of eleven hands in the beat line to
                               // wrap.
                               view->setFixedWidth(qRound(300 * scale));
                               column->addWidget(view, 0, Qt::AlignLeft | Qt::AlignTop);
                               column->addStretch();
                               return {};
                           });
}

} // namespace equityviewrendertests
