/*
 * Checks that the Home list stays cheap and exact when it is long. The first test shows the page
 * with ten and then with ten thousand loose spots and compares the number of child widgets, so a
 * widget made per row would show as a difference. It then sends scroll requests through the
 * controller at two scales and measures where the rows land. The second test needs no page and
 * compares computed row heights.
 */
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "Corvane/views/home/StartPage.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homelistscaletests {

using startpageviewtest::StartPageTest;

class HomeListScaleTest : public StartPageTest {
protected:
    // Many spots in one write, the oldest last.
    std::vector<std::shared_ptr<SpotModel>> manySpots(int count)
    {
        std::vector<std::shared_ptr<SpotModel>> made;
        const auto now = std::chrono::system_clock::now();
        for (int i = 0; i < count; ++i) {
            // Spot i is dated i seconds before one shared clock reading, so no two spots of one
            // call tie and the index gives the order from newest to oldest.
            auto spot = RecordCreation::firstWriteSpot(now - std::chrono::seconds(i));
            spot->setName("Spot " + std::to_string(i));
            container->mainContext().insert(spot);
            made.push_back(std::move(spot));
        }
        container->mainContext().save();
        return made;
    }
};

TEST_F(HomeListScaleTest, TenThousandLooseSpotsMakeNoWidgetPerRowAndScrollsLandAtBothScales)
{
    // The widgets of a page of ten spots.
    manySpots(10);
    shown();
    const auto fewWidgets = page->findChildren<QWidget*>().size();
    // The second shown() has to build a page over the larger store, so the small page goes first
    // and its pointer is cleared rather than left dangling.
    delete page;
    page = nullptr;

    // The ten spots from above are still stored, so 9990 more make 10000.
    const auto spots = manySpots(10000 - 10);
    const auto folder = folderWith("Far down", {});
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    shown();
    // Holds only if the loose spots end the list: with 6 rows before them, the first is at index 6
    // and the model has 10006 rows.
    ASSERT_EQ(page->blockModel().rowCount(),
              qsizetype(page->blockModel().firstRow(HomeBlock::Kind::looseSpot).value() + 10000));
    EXPECT_EQ(page->findChildren<QWidget*>().size(), fewWidgets);

    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        resize(1440, ws);
        // A spot far down the loose list comes to the centre, a folder to the top.
        const HomeCardProbe::Key key{HomeCardProbe::Section::allSpots, spots[7000]->id()};
        emit page->controller().scrollRequested({key, HomeScroll::Align::centre, false});
        settle();
        const auto centred = rowRect(key);
        ASSERT_TRUE(centred);
        // Halving whole pixels rounds, hence the tolerance of 2; the top alignment below halves
        // nothing and must be exactly 0.
        EXPECT_NEAR(centred->center().y(), page->blockView()->viewport()->height() / 2, 2);
        EXPECT_GT(page->blockView()->verticalScrollBar()->value(), 0);
        emit page->controller().scrollRequested({folder->id(), HomeScroll::Align::top, false});
        settle();
        EXPECT_EQ(rowRect(folder->id())->top(), 0);
    }
}

} // namespace homelistscaletests

namespace homelistscaletests {

class HomeListRowHeight : public GuiTest {};

TEST_F(HomeListRowHeight, EveryListRowIsAsTallAsTheTallestNameLineMakesOne)
{
    struct Case {
        std::string name;
        bool badge;
        std::vector<HomeTagsRow::Chip> chips;
    };
    for (const double ws : {1.0, 1.5, 3.0})
        for (const auto& [name, badge, chips] :
             {Case{"plain", false, {}}, Case{"a tag", false, {{u"3bet"_s, false}}},
              Case{"an auto tag", false, {{u"flop"_s, true}}}, Case{"a draft", true, {}},
              Case{"all", true, {{u"3bet"_s, false}, {u"flop"_s, true}}}}) {
            SCOPED_TRACE(name + " at " + std::to_string(ws));
            HomeEntryContent entry;
            entry.isListRow = true;
            entry.name = u"Turn probe"_s;
            entry.showsDraftBadge = badge;
            entry.chips = chips;
            // height() works from the entry's content, listRowHeight() from the scale alone. Their
            // equality lets one fixed height serve for rows with or without a badge or chips.
            EXPECT_DOUBLE_EQ(HomeSpotEntry::height(entry, ws), HomeSpotEntry::listRowHeight(ws));
        }
}

} // namespace homelistscaletests
