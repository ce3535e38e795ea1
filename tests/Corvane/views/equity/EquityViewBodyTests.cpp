/*
 * Checks when the equity page keeps the widgets of its body and when it makes new ones. A villain
 * with an empty range brings up the ranges pop-up, and that button's address is the witness: it
 * has to stay the same while equal inputs come in and to differ after a change of scale. After a
 * rename, the name in the button's help is checked instead. The event loop runs before each new
 * reading, so a rebuild put off until then is seen too.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/views/equity/EquityView.h"
#include "tests/Corvane/views/equity/EquityPageTestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::equitypagetest;
using namespace Qt::StringLiterals;

namespace {

class EquityViewBodyTest : public EquityPageTest {
protected:
    EquityView::Inputs equityBodyInputs(std::vector<EquityVillain> villains)
    {
        return {.live = session->liveEquity(),
                .villains = std::move(villains),
                .heroLabel = u"Hero"_s,
                .deadCards = dead,
                .replayPlan = [] { return std::optional<SpotReplayStore::Plan>(); },
                .playedHand = std::nullopt,
                .rangeLoadItems = loader};
    }
};

} // namespace

// The workspace hands the page its inputs again each time it comes to the front: what the body
// shows is kept while its headline stays, and made afresh when the headline or the scale moves.
TEST_F(EquityViewBodyTest, TheBodyIsMadeAfreshOnlyWhenWhatItShowsChanges)
{
    spot({WeightedRange{}}, {card("2c"), card("7h"), card("9d")}, std::array<Card, 2>{card("As"), card("Kd")});
    makePage(villainsUpTo(1));
    // A QPointer turns null when its button is destroyed, so the checks after the loop also prove
    // that this very button is still alive.
    const QPointer<PopUpButton> first = page->rangesPopUp();
    ASSERT_TRUE(first);

    for (int again = 0; again < 3; ++again)
        page->setInputs(equityBodyInputs(villainsUpTo(1)));
    QApplication::processEvents();
    EXPECT_EQ(page->rangesPopUp(), first.data());
    EXPECT_TRUE(first && first->isVisible());

    std::vector<EquityVillain> renamed = villainsUpTo(1);
    renamed[0].name = u"Ranger"_s;
    renamed[0].label = u"Ranger"_s;
    page->setInputs(equityBodyInputs(renamed));
    QApplication::processEvents();
    ASSERT_NE(page->rangesPopUp(), nullptr);
    EXPECT_EQ(page->rangesPopUp()->spec().help, u"Load a saved range or a preset into Ranger"_s);
    EXPECT_TRUE(page->rangesPopUp()->isVisible());

    const QPointer<PopUpButton> renamedPopUp = page->rangesPopUp();
    context->setScale(1.5);
    QApplication::processEvents();
    ASSERT_NE(page->rangesPopUp(), nullptr);
    // If the old button is already gone its QPointer gives null, which the ASSERT above has ruled
    // out for the new one, so the two differ either way.
    EXPECT_NE(page->rangesPopUp(), renamedPopUp.data());
    EXPECT_TRUE(page->rangesPopUp()->isVisible());
}
