/*
 * Checks the info button beside a villain's combo count, which explains why Equity counts fewer
 * combos than his range holds. One test sets up a spot, runs an equity round and builds the page
 * to see when the button appears and what it says. The other builds the button alone and clicks
 * its popover open, closed and open again.
 */
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/views/equity/EquityCountInfo.h"
#include "Corvane/views/equity/EquityTexts.h"
#include "tests/Corvane/views/equity/EquityPageTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::equitypagetest;
using namespace Qt::StringLiterals;

namespace equitycountinfotests {

class EquityCountInfoTest : public EquityPageTest {};

TEST_F(EquityCountInfoTest, ThePageExplainsTheCombosHerosCardsTakeFromTheVillain)
{
    // No info means the page must not create the button at all, as with QQ, which holds neither of
    // Hero's cards.
    struct Case {
        const char* range;
        std::optional<QString> info;
    };
    // 120 combos off the board, 22 of them with the A♠ or the K♦.
    const char* blocked22 = "AA,KK,AKs,AKo,AQo,KQo,AJo,QQ,JJ,TT,88,QJs,QJo,JTs,JTo";
    // The 22 are AA 3, KK 3, AKs 2, AKo 5 and 3 each of AQo, KQo and AJo. AKo gives 5 and not 6
    // because A♠K♦ holds both cards and counts once; 120 less 22 leaves 98.
    const Case cases[] = {
        {blocked22,
         u"22 of Villain 1’s 120 combos hold your A♠ or K♦. He can’t have those here, so Equity counts 98."_s},
        {"AsAh,QsQh", u"1 of Villain 1’s 2 combos holds your A♠ or K♦. He can’t have it here, so Equity counts 1."_s},
        {"QQ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        spot({{}}, {card("2c"), card("7h"), card("9d")}, std::array{card("As"), card("Kd")});
        session->seatModel(1)->applyRangeString(QString::fromUtf8(c.range));
        // The range changed after spot() set the sides, so a new round is requested. It runs
        // inline, so the readout is ready when the page is built.
        session->liveEquity().request(session->equityInputs());
        makePage(villainsUpTo(1));
        ASSERT_TRUE(std::holds_alternative<EquityHeadline::Readout>(page->headline().body));
        if (!c.info) {
            EXPECT_EQ(page->countInfo(), nullptr);
        } else {
            ASSERT_NE(page->countInfo(), nullptr);
            EXPECT_TRUE(page->countInfo()->isVisible());
            EXPECT_EQ(page->countInfo()->text(), *c.info);
            EXPECT_TRUE(page->countInfo()->toolTip().contains(u"Why the two counts differ"_s));
            EXPECT_EQ(page->countInfo()->accessibleName(), u"Why the two counts differ"_s);
            // Right after the count line.
            EXPECT_GT(page->countInfo()->x(), page->countLine()->geometry().right());
        }
        // Each case builds its own page, and the null keeps TearDown from deleting the last one
        // twice.
        delete page;
        page = nullptr;
    }
}

TEST_F(EquityCountInfoTest, AClickOpensThePopoverAnotherClosesItAndALongTextWraps)
{
    const QString text = u"22 of Villain 1 · Alexandra Montgomery-Vanderbilt the Third’s 120 combos hold your A♠ or "
                         "K♦. He can’t have those here, so Equity counts 98."_s;
    // The long name pushes the text past the popover's 320 px limit, so it must wrap and its
    // height must follow from its width.
    auto* info = new EquityCountInfo(text, theme, window.get());
    show(*info);
    window->resize(800, 400);
    QTest::mouseClick(info, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(info->isOpen());
    EXPECT_EQ(info->anchor()->panel().label(), u"Why the two counts differ"_s);
    EquityText* shown = info->popoverText();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), text);
    EXPECT_LE(shown->width(), 320);
    EXPECT_GT(shown->lineCount(shown->width()), 1);
    EXPECT_EQ(shown->height(), shown->heightForWidth(shown->width()));
    // A click on the button of an open popover has to close it and not open it again at once; the
    // third click shows it can still be reopened.
    QTest::mouseClick(info, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(info->isOpen());
    QTest::mouseClick(info, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(info->isOpen());
}

} // namespace equitycountinfotests
