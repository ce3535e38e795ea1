/*
 * Checks how starred spots show on the start page and how the star in a spot's row turns them on
 * and off. A test stores spots and folders and sets star dates first, then calls shown(), and from
 * there reads the page's block model for the order of rows and the list's delegate for the place
 * of cells and stars. Clicks go to the computed middle of a star, and the result is read back from
 * the spot, the store's refresh count and the blocks. The last test writes pictures of the page to
 * the render folder.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/MiniBoardRow.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "Corvane/views/home/StartPage.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homestarredtests {

using startpageviewtest::StartPageTest;
using Section = HomeCardProbe::Section;

// Adds star helpers to StartPageTest, which supplies the page, store, container and preferences
// used here. The helpers that read the page need shown() to have run.
class HomeStarredTest : public StartPageTest {
protected:
    // Each spot is stored with the present time, whatever its star date, so a test can star spots
    // in another order than it made them.
    std::shared_ptr<SpotModel> starredSpot(const std::string& name, StoreDate at, bool isDraft = false)
    {
        auto spot = storedSpotAt(name, std::chrono::system_clock::now(), isDraft);
        spot->setStarredAt(at);
        // The star date is set after the spot was stored, so it needs a save of its own.
        container->mainContext().save();
        return spot;
    }

    // The Starred rows' spots, row by row.
    std::vector<std::vector<Uuid>> starredRows() const
    {
        // One inner vector stands for one row on the page, so a single comparison checks both the
        // order of the spots and where the rows break.
        std::vector<std::vector<Uuid>> rows;
        for (const HomeBlock& block : page->blockModel().blocks())
            if (block.kind == HomeBlock::Kind::starredRow)
                rows.push_back(block.spotIDs);
        return rows;
    }

    // The header is a block of its own kind, apart from the rows, so it could be left behind with
    // no rows under it. Tests check the two separately.
    bool showsStarredHeader() const { return page->blockModel().firstRow(HomeBlock::Kind::starred).has_value(); }

    // The star slot of a spot's entry in a section, in the viewport.
    QPoint starOf(const std::shared_ptr<SpotModel>& spot, Section section) const
    {
        // A starred spot in an open folder is on the page twice, and the section in the key picks
        // which copy is meant.
        const auto row = page->blockModel().row(HomeCardProbe::Key{section, spot->id()});
        EXPECT_TRUE(row);
        const QModelIndex index = page->blockModel().index(row.value_or(0));
        // The cast is unchecked: the page's list must have a HomeBlockDelegate as its item
        // delegate.
        auto& delegate = static_cast<HomeBlockDelegate&>(*page->blockView()->itemDelegate());
        // A row holds several cells when there are several card columns, so the spot's own cell
        // has to be found by id.
        for (const auto& cell : delegate.cells(index))
            if (cell.spotID == spot->id()) {
                const auto entry = delegate.spotEntry().entry(spot->id(), true, cell.inStarred, true);
                // The layout is computed at scale 1, so the point fits a page shown at that scale.
                return HomeSpotEntry::layout(*entry, QRectF(cell.rect), 1).star.center().toPoint();
            }
        ADD_FAILURE() << "no cell of the spot";
        return {};
    }

    void clickAt(const QPoint& at)
    {
        QTest::mouseClick(page->blockView()->viewport(), Qt::LeftButton, {}, at);
        settle();
        settle();
    }
};

TEST_F(HomeStarredTest, TheLatestStarComesFirstEqualDatesByIdTextAndDraftsNever)
{
    // Older gets this date, the ties one hour more and Newest two hours more, so the expected
    // order is Newest, the ties, Older.
    const auto base = std::chrono::system_clock::now() - std::chrono::hours(3);
    const auto older = starredSpot("Older", base);
    const auto newest = starredSpot("Newest", base + std::chrono::hours(2));
    const auto tieA = starredSpot("Tie one", base + std::chrono::hours(1));
    const auto tieB = starredSpot("Tie two", base + std::chrono::hours(1));
    // The draft has the same star date as Newest, so it would stand near the top if drafts were
    // let in.
    starredSpot("Draft with a star", base + std::chrono::hours(2), true);
    // A filed spot that is starred shows in its folder too.
    folderWith("Hands", {older});
    // Saved before the page is shown, so that the folder is open and its row for the spot can be
    // found below.
    HomeFoldersQuery::saveOpenFolderIDs({older->folderID().value()}, *defaults);
    shown();
    // The test doesn't choose the ids, so it sorts the two by id text to learn which comes first.
    // The result holds references to tieA and tieB, which outlive it.
    const auto ties = std::minmax(
        tieA, tieB, [](const auto& a, const auto& b) { return a->id().uuidString() < b->id().uuidString(); });
    EXPECT_TRUE(showsStarredHeader());
    EXPECT_EQ(starredRows(),
              (std::vector<std::vector<Uuid>>{{newest->id()}, {ties.first->id()}, {ties.second->id()}, {older->id()}}));
    EXPECT_TRUE(page->blockModel().row(HomeCardProbe::Key{Section::allSpots, older->id()}));

    // With three card columns the rows fill left to right.
    resize(2400, 1);
    // The expected rows below depend on this count: four spots in three columns make one row of
    // three and one of one.
    ASSERT_EQ(page->metrics().gridColumns, 3);
    EXPECT_EQ(starredRows(),
              (std::vector<std::vector<Uuid>>{{newest->id(), ties.first->id(), ties.second->id()}, {older->id()}}));
    auto& delegate = static_cast<HomeBlockDelegate&>(*page->blockView()->itemDelegate());
    const auto firstRow = page->blockModel().row(HomeCardProbe::Key{Section::starred, newest->id()});
    const auto cells = delegate.cells(page->blockModel().index(*firstRow));
    ASSERT_EQ(cells.size(), 3u);
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1 in the gap between
    // the cards.
    EXPECT_NEAR(cells[1].rect.left() - cells[0].rect.right() - 1, 8 * page->metrics().zoom, 1);
    const auto lastRow = page->blockModel().row(HomeCardProbe::Key{Section::starred, older->id()});
    const auto last = delegate.cells(page->blockModel().index(*lastRow));
    ASSERT_EQ(last.size(), 1u);
    // A card alone in its row keeps the place and width of the first column and isn't stretched
    // over the row.
    EXPECT_EQ(last[0].rect.left(), cells[0].rect.left());
    EXPECT_EQ(last[0].rect.width(), cells[0].rect.width());
}

TEST_F(HomeStarredTest, TheStarTogglesWithItsHelpAndTheLastUnstarRemovesTheSection)
{
    const auto spot = storedSpot("River probe");
    folderWith("Hands", {spot});
    HomeFoldersQuery::saveOpenFolderIDs({spot->folderID().value()}, *defaults);
    shown();
    EXPECT_FALSE(showsStarredHeader());
    const QPoint hollow = starOf(spot, Section::allSpots);
    EXPECT_EQ(toolTipAt(hollow), plainToolTip(u"Star — pins this spot atop the list, newest first"_s));
    EXPECT_EQ(reasonsOf([&] { clickAt(hollow); }), std::vector<std::string>{"star spot"});
    // Back to no star, so that the next click stars the spot again. The refresh and settling bring
    // the page up to date before starOf reads its layout.
    spot->setStarredAt(std::nullopt);
    store->refresh();
    settle();
    // Read after the refresh made by hand, so a higher count later comes from the click.
    const int refreshes = store->refreshCount();
    clickAt(starOf(spot, Section::allSpots));
    EXPECT_TRUE(spot->starredAt());
    EXPECT_GT(store->refreshCount(), refreshes);
    EXPECT_TRUE(calls.names.empty()) << "the star click opens nothing";
    EXPECT_TRUE(showsStarredHeader());
    EXPECT_EQ(starredRows(), std::vector<std::vector<Uuid>>{{spot->id()}});
    // Both copies show the amber star; the Starred one unstars.
    EXPECT_EQ(toolTipAt(starOf(spot, Section::allSpots)), plainToolTip(u"Unstar — removes this spot from STARRED"_s));
    const QPoint amber = starOf(spot, Section::starred);
    EXPECT_EQ(toolTipAt(amber), plainToolTip(u"Unstar — removes this spot from STARRED"_s));
    EXPECT_EQ(reasonsOf([&] { clickAt(amber); }), std::vector<std::string>{"unstar spot"});
    // A fresh star makes sure the last click takes away the one star there is, and the header must
    // go with its row.
    spot->setStarredAt(std::chrono::system_clock::now());
    store->refresh();
    settle();
    settle();
    clickAt(starOf(spot, Section::starred));
    EXPECT_FALSE(spot->starredAt());
    EXPECT_FALSE(showsStarredHeader());
    EXPECT_TRUE(starredRows().empty());
}

TEST_F(HomeStarredTest, TheStarTakesItsRoomOnlyOnSavedRowsAndNotInSelectionMode)
{
    const auto saved = storedSpot("Saved");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    shown();
    auto& delegate = static_cast<HomeBlockDelegate&>(*page->blockView()->itemDelegate());
    // At scale 1 the star spans 14 to 32 and the board starts at 46; at 1.5 they are 21 to 48 and
    // 69.
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        const auto entry = delegate.spotEntry().entry(saved->id(), true, false, false);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(entry->showsStar);
        const QRectF card(0, 0, 600, 58 * ws);
        const auto parts = HomeSpotEntry::layout(*entry, card, ws);
        EXPECT_NEAR(parts.star.width(), 18 * ws, 1e-9);
        EXPECT_NEAR(parts.star.left(), 14 * ws, 1e-9);
        EXPECT_NEAR(parts.board.left(), parts.star.right() + 14 * ws, 1e-9);
    }
    // Room and star are separate answers: while selecting, a saved row keeps the space at its
    // front but shows no star in it.
    struct Case {
        std::shared_ptr<SpotModel> spot;
        bool isListRow;
        bool selecting;
        bool room;
        bool star;
    };
    for (const auto& [spot, isListRow, selecting, room, star] :
         {Case{saved, true, false, true, true}, Case{saved, true, true, true, false},
          Case{saved, false, false, false, false}, Case{draft, true, false, false, false}}) {
        SCOPED_TRACE(spot->name() + (isListRow ? " row" : " card") + (selecting ? " selecting" : ""));
        // Sets the selection mode with no spot selected.
        page->controller().setSelection({{}, std::nullopt, selecting});
        const auto entry = delegate.spotEntry().entry(spot->id(), isListRow, false, false);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->hasLeadingControl, room);
        EXPECT_EQ(entry->showsStar, star);
        EXPECT_EQ(HomeSpotEntry::layout(*entry, QRectF(0, 0, 600, 58), 1).star.isEmpty(), !room);
    }
}

TEST_F(HomeStarredTest, RendersStarredRowsHoveredAndNotLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    const auto now = std::chrono::system_clock::now();
    const auto filed = starredSpot("Turn probe after a check-raise", now - std::chrono::minutes(2));
    starredSpot("BTN vs BB single-raised pot, K72 rainbow", now - std::chrono::minutes(1));
    const auto plain = storedSpot("SB squeeze against two callers");
    folderWith("Hands", {filed});
    HomeFoldersQuery::saveOpenFolderIDs({filed->folderID().value()}, *defaults);
    shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    // Saving an image doesn't create folders, so the folder must exist first.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5})
            for (const int width : {1440, 2400}) {
                theme.setMode(mode);
                // The width grows with the scale, 1440 becoming 2160 at 1.5, so both scales show
                // the same layout.
                resize(int(width * ws), ws);
                // The pointer over the loose row shows its hollow star.
                const auto row = rowRect(HomeCardProbe::Key{Section::allSpots, plain->id()});
                ASSERT_TRUE(row);
                QTest::mouseMove(page->blockView()->viewport(), row->center());
                settle();
                const QString file = folder + u"/home-starred-%1-%2-%3x.png"_s.arg(name).arg(width).arg(ws);
                SCOPED_TRACE(file.toStdString());
                EXPECT_TRUE(renderOf(*root).save(file));
            }
}

} // namespace homestarredtests
