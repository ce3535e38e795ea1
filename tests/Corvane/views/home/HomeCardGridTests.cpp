/*
 * Checks the start page block that shows recent spots and drafts as cards: how many appear, when
 * the titles show, where the cards stand at different widths and scales, and what a click does.
 * The fixture fills the store with spots one minute apart and finds the grid through the page, so
 * a test has to show the page before it asks for the grid. Spots added while the page is up reach
 * it through a store refresh and a settle. The last test saves pictures without comparing them.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homecardgridtests {

using startpageviewtest::StartPageTest;

class HomeCardGridTest : public StartPageTest {
protected:
    // The cast has no run-time check; it relies on this block kind being built as a HomeCardGrid.
    HomeCardGrid& grid() const
    {
        auto* made = static_cast<HomeCardGrid*>(page->blockWidget(HomeBlock::Kind::recentsAndDrafts));
        EXPECT_TRUE(made);
        return *made;
    }

    // The spot numbered 0 is the newest and each later one is a minute older. A count of zero or
    // less adds nothing.
    void savedSpots(int count)
    {
        for (int i = 0; i < count; ++i)
            storedSpotAt("Saved " + std::to_string(i), std::chrono::system_clock::now() - std::chrono::minutes(i));
    }
    // Same spacing as the saved spots; the last argument makes them drafts.
    void drafts(int count)
    {
        for (int i = 0; i < count; ++i)
            storedSpotAt("Draft " + std::to_string(i), std::chrono::system_clock::now() - std::chrono::minutes(i),
                         true);
    }
};

TEST_F(HomeCardGridTest, RecentSpotsNeedTwoSavedSpotsAndShowAtMostSix)
{
    struct Case {
        int saved;
        std::size_t cards;
    };
    for (const auto& [saved, cards] : {Case{1, 0}, Case{2, 2}, Case{9, 6}}) {
        SCOPED_TRACE(saved);
        // Tops up one growing store instead of starting over: the cases add 1, then 2 - 1 = 1,
        // then 9 - 2 = 7 spots.
        savedSpots(saved - int(store->recents().size()));
        store->refresh();
        // The page is shown in the first pass and kept, so the later cases also test that a live
        // page follows a refresh.
        if (!page)
            shown();
        settle();
        settle();
        EXPECT_EQ(grid().recentCards().size(), cards);
        EXPECT_EQ(grid().recentsTitle()->isVisible(), cards > 0);
        EXPECT_TRUE(grid().draftCards().empty());
        for (const HomeSpotCard* card : grid().recentCards())
            EXPECT_FALSE(card->entry().isDraft);
    }
    EXPECT_EQ(grid().recentsTitle()->text(), u"RECENT SPOTS"_s);
    const QFont title = grid().recentsTitle()->font();
    EXPECT_EQ(title, TypeStyle::eyebrow.font(1));
    EXPECT_DOUBLE_EQ(TypeStyle::eyebrow.size, 10);
    EXPECT_EQ(title.weight(), QFont::DemiBold);
    // Letter spacing is kept in 64ths of a pixel.
    EXPECT_NEAR(title.letterSpacing(), 0.12 * 10, 1.0 / 64);
}

// Starts with drafts alone, then adds recents to the same page and measures the gaps at two
// scales.
TEST_F(HomeCardGridTest, DraftsAloneStandAtTheTopAndUnderRecentsAfterTheirPadding)
{
    drafts(2);
    shown();
    ASSERT_EQ(grid().draftCards().size(), 2u);
    EXPECT_FALSE(grid().recentsTitle()->isVisible());
    EXPECT_EQ(grid().draftsTitle()->text(), u"DRAFTS"_s);
    // The hidden recents title takes up no space, so the drafts title starts at the very top.
    EXPECT_EQ(grid().draftsTitle()->geometry().top(), 0);

    savedSpots(2);
    store->refresh();
    settle();
    settle();
    ASSERT_EQ(grid().recentCards().size(), 2u);
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        resize(1440, ws);
        // QRect::bottom() is top + height - 1, which is why the gaps below subtract one more. The
        // gap above the drafts title is 8 + 18 = 26 at scale 1 and 39 at 1.5; the one below it is
        // 4 + 8 = 12, then 18. One pixel is left for rounding.
        const QRect lastRecent = grid().cardGeometry(*grid().recentCards().back());
        // Below the last recent card: the stack's gap and the drafts' own top padding.
        EXPECT_NEAR(grid().draftsTitle()->geometry().top() - lastRecent.bottom() - 1, 8 * ws + 18 * ws, 1);
        const QRect firstDraft = grid().cardGeometry(*grid().draftCards().front());
        EXPECT_NEAR(firstDraft.top() - grid().draftsTitle()->geometry().bottom() - 1, 4 * ws + 8 * ws, 1);
    }
}

// Cards fill the columns in order, so indexes 0 to 2 make the first row and 3 and 4 the second.
TEST_F(HomeCardGridTest, ThreeColumnsOfFiveDraftsMakeARowOfThreeAndALeadingRowOfTwo)
{
    drafts(5);
    shown();
    resize(2400, 1);
    ASSERT_EQ(page->metrics().gridColumns, 3);
    settle();
    const auto& cards = grid().draftCards();
    ASSERT_EQ(cards.size(), 5u);
    std::vector<QRect> at;
    for (const HomeSpotCard* card : cards)
        at.push_back(grid().cardGeometry(*card));
    for (int i : {1, 2})
        EXPECT_EQ(at[std::size_t(i)].top(), at[0].top());
    EXPECT_NEAR(at[1].left() - at[0].right() - 1, 8 * page->metrics().zoom, 1);
    // The two cards left over keep to the first and second column; they are neither centred nor
    // stretched across the row.
    EXPECT_EQ(at[3].left(), at[0].left());
    EXPECT_EQ(at[4].left(), at[1].left());
    EXPECT_EQ(at[3].top(), at[4].top());
    EXPECT_NEAR(at[3].top() - at[0].bottom() - 1, 8 * page->metrics().zoom, 1);
    // Cards are at least 440 wide at this scale, less a pixel for rounding.
    EXPECT_GE(at[0].width(), 440 - 1);
    EXPECT_EQ(at[0].left(), 0);
}

TEST_F(HomeCardGridTest, ACardOpensItsSpotAndOffersNoDrag)
{
    savedSpots(2);
    // Spots on the page can't be dragged while there is no folder, so one must exist for the
    // missing drag to say something about the card.
    folderWith("Hands", {});
    shown();
    ASSERT_EQ(grid().recentCards().size(), 2u);
    HomeSpotCard* card = grid().recentCards().front();
    const QPoint middle = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, {}, middle);
    // A move of 40 by 10 is well past Qt's default drag distance, so a card that offered a drag
    // would start it here.
    QTest::mouseMove(card, middle + QPoint(40, 10));
    EXPECT_FALSE(page->controller().state().draggingSpotID);
    QTest::mouseRelease(card, Qt::LeftButton, {}, middle + QPoint(40, 10));
    // The release away from the press point still counts as a click and opens the spot once.
    EXPECT_EQ(calls.opened, std::vector<Uuid>{card->entry().key.spotID});
}

// Saves eight pictures, two modes by two scales by two widths. A test failure here means a file
// could not be written, not that the look changed.
TEST_F(HomeCardGridTest, RendersBothGridsLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    savedSpots(4);
    drafts(5);
    shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5})
            for (const int width : {1440, 2400}) {
                theme.setMode(mode);
                // The width grows with the scale, so the layout has the same room in unscaled
                // units: 1440 at 1.5 is 2160 pixels. The file name keeps the unscaled 1440.
                resize(int(width * ws), ws);
                settle();
                const QString file = folder + u"/home-card-grids-%1-%2-%3x.png"_s.arg(name).arg(width).arg(ws);
                SCOPED_TRACE(file.toStdString());
                EXPECT_TRUE(renderOf(*root).save(file));
            }
}

} // namespace homecardgridtests
