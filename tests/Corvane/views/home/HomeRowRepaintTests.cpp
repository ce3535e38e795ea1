/*
 * Measures what Home draws again after a change and what it keeps. Three kinds of evidence are
 * used: the region the viewport painted, the number of row pictures drawn, and whether the card
 * widgets are still the same objects. The tests make a change, let the page settle and compare
 * with what they noted before. The fixture's helpers reach through the page, so shown() has to
 * come before them.
 */
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/support/PaintRecorder.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QLineEdit>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homerowrepainttests {

// Gathers what the column's viewport paints from now on.
class RepaintLog final : public PaintRecorder {
public:
    // Qt drops an event filter when the filter object is destroyed, so a log made inside a loop
    // records just its own pass.
    explicit RepaintLog(QWidget& viewport) { viewport.installEventFilter(this); }
};

class HomeRowRepaintTest : public startpageviewtest::StartPageTest {
protected:
    // Spots "spot 0" and on, the first of them last changed.
    std::vector<std::shared_ptr<SpotModel>> repaintSpots(int count)
    {
        std::vector<std::shared_ptr<SpotModel>> made;
        const auto now = std::chrono::system_clock::now();
        // Each spot is a minute older than the one before it, which fixes the order of rows and
        // cards: spots[0] comes first.
        for (int i = 0; i < count; ++i)
            made.push_back(storedSpotAt("spot " + std::to_string(i), now - std::chrono::minutes(i)));
        store->refresh();
        return made;
    }
    QRect looseRow(const std::shared_ptr<SpotModel>& spot) const
    {
        // A spot without a row gives an empty rectangle, which intersects nothing.
        return rowRect(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()}).value_or(QRect());
    }
    // The cast is unchecked and relies on the field's editor being a QLineEdit.
    QLineEdit& searchEditor() const { return *static_cast<QLineEdit*>(page->searchRow()->field()->editor()); }
    // A running count, so tests compare two readings of it. Without a block view nothing has been
    // drawn and the count is 0.
    std::uint64_t pictures() const { return page->blockView() ? delegate().spotEntry().pictures().drawings() : 0; }
    HomeBlockDelegate& delegate() const { return *static_cast<HomeBlockDelegate*>(page->blockView()->itemDelegate()); }
};

TEST_F(HomeRowRepaintTest, AKeyThatLeavesTheRowsAsTheyWereRepaintsNoneAndASelectedRowRepaintsAlone)
{
    const auto spots = repaintSpots(12);
    root->resize(1440, 1600);
    shown();
    QWidget& viewport = *page->blockView()->viewport();
    const QRect first = looseRow(spots[2]);
    const QRect far = looseRow(spots[6]);
    ASSERT_TRUE(first.intersects(viewport.rect()));
    // The test later expects this row not to be painted. That means something only if the row is
    // in view, which the tall window is there to ensure.
    ASSERT_TRUE(far.intersects(viewport.rect()));

    // Every spot matches "s" and "sp": the rows stay, and none of them paints again.
    QTest::mouseClick(&searchEditor(), Qt::LeftButton);
    settle();
    for (const char key : {'s', 'p'}) {
        RepaintLog log(viewport);
        QTest::keyClick(&searchEditor(), key);
        settle();
        SCOPED_TRACE(key);
        // Shows that the key reached the query; otherwise the absence of painting below would
        // prove nothing.
        EXPECT_EQ(page->controller().state().query.back(), QLatin1Char(key));
        for (const auto& spot : spots)
            EXPECT_FALSE(log.painted.intersects(looseRow(spot))) << spot->name();
    }

    // A ⌘-click adds one row to the selection (the first click brought the keys to the list,
    // which shows them everywhere): that row paints again with its neighbours under its shadow,
    // and a row further off does not.
    QTest::mouseClick(&viewport, Qt::LeftButton, Qt::ControlModifier, looseRow(spots[9]).center());
    settle();
    // Started after the first click has settled, so the repaint caused by the keys moving to the
    // list is not counted.
    RepaintLog log(viewport);
    QTest::mouseClick(&viewport, Qt::LeftButton, Qt::ControlModifier, first.center());
    settle();
    ASSERT_EQ(page->controller().state().selection.ids, (std::set<Uuid>{spots[2]->id(), spots[9]->id()}));
    EXPECT_TRUE(log.painted.contains(first.center()));
    // Spot 6 lies four places below spot 2, beyond the reach of the selected row's shadow.
    EXPECT_FALSE(log.painted.intersects(far));
}

TEST_F(HomeRowRepaintTest, ARowIsDrawnAgainOnlyWhenWhatItShowsChanges)
{
    const auto spots = repaintSpots(4);
    shown();
    QWidget& viewport = *page->blockView()->viewport();
    // One step: a change made between two paints, and whether the count of pictures must grow
    // because of it.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawsAgain;
    };
    // The steps run in order on one page and keep their effects. The last one therefore paints
    // dark, enlarged rows and expects the pictures made for them to be reused.
    const Case cases[] = {
        {"a paint of the same rows", [] {}, false},
        {"the pointer over a row", [&] { QTest::mouseMove(&viewport, looseRow(spots[1]).center()); }, true},
        {"a spot renamed",
         [&] {
             spots[0]->setName("renamed");
             container->mainContext().save();
             store->refresh();
         },
         true},
        {"the dark appearance", [&] { theme.setMode(ThemeMode::dark); }, true},
        {"a larger scale", [&] { resize(1440, 1.5); }, true},
        {"a paint after them", [] {}, false},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.what);
        // repaint() paints at once, where update() would only schedule it. Painting before the
        // first reading gets pending drawing out of the way, so the difference belongs to the
        // change alone.
        viewport.repaint();
        const std::uint64_t start = pictures();
        step.change();
        settle();
        viewport.repaint();
        const std::uint64_t drawn = pictures();
        if (step.drawsAgain)
            EXPECT_GT(drawn, start);
        else
            EXPECT_EQ(drawn, start);
        // Painted once more, the rows are copied from what was just drawn.
        viewport.repaint();
        EXPECT_EQ(pictures(), drawn);
    }
    // The renamed row shows its new name in the column.
    const auto row = page->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spots[0]->id()});
    ASSERT_TRUE(row);
    EXPECT_EQ(page->blockModel().blocks()[std::size_t(*row)].text, u"renamed"_s);
}

TEST_F(HomeRowRepaintTest, CardsThatShowTheSameStayAndAChangedOneIsMadeAgain)
{
    const auto spots = repaintSpots(4);
    shown();
    auto* grid = static_cast<HomeCardGrid*>(page->blockWidget(HomeBlock::Kind::recentsAndDrafts));
    ASSERT_TRUE(grid);
    // Copied on purpose: the copy keeps the old pointers for comparison even if the grid replaces
    // its cards.
    const std::vector<HomeSpotCard*> before = grid->recentCards();
    ASSERT_EQ(before.size(), 4u);

    QTest::mouseClick(&searchEditor(), Qt::LeftButton);
    // Every name here begins with "spot", so the query "s" filters nothing out and the very same
    // card objects must remain.
    QTest::keyClick(&searchEditor(), 's');
    settle();
    EXPECT_EQ(grid->recentCards(), before);

    // The rows change with the name, and the grid stays with them.
    spots[3]->setName("spot renamed");
    container->mainContext().save();
    store->refresh();
    settle();
    // A replaced grid would leave the pointer stale, so this is checked before its cards are read.
    ASSERT_EQ(page->blockWidget(HomeBlock::Kind::recentsAndDrafts), grid);
    const std::vector<HomeSpotCard*>& after = grid->recentCards();
    ASSERT_EQ(after.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_NE(after[3], before[3]);
    EXPECT_EQ(after[3]->entry().name, u"spot renamed"_s);
}

} // namespace homerowrepainttests

namespace homerowrepainttests {

TEST_F(HomeRowRepaintTest, AKeptCardFollowsARenameBegunAndEndedOnIt)
{
    const auto spots = repaintSpots(3);
    shown();
    auto* grid = static_cast<HomeCardGrid*>(page->blockWidget(HomeBlock::Kind::recentsAndDrafts));
    ASSERT_TRUE(grid);
    HomeSpotCard* card = grid->recentCards().at(1);
    ASSERT_EQ(card->entry().key.spotID, spots[1]->id());
    ASSERT_TRUE(card->nameLabel()->isVisible());

    // The field stands over the card's name line while the rename lasts, and the card stays.
    page->controller().startRename(*spots[1], HomeCardProbe::Section::recents);
    settle();
    // The pointer must still be the grid's own card before it is used; a card made anew would
    // leave the old one stale.
    ASSERT_EQ(grid->recentCards().at(1), card);
    EXPECT_FALSE(card->nameLabel()->isVisible());
    page->controller().cancelRename();
    settle();
    ASSERT_EQ(grid->recentCards().at(1), card);
    EXPECT_TRUE(card->nameLabel()->isVisible());
}

} // namespace homerowrepainttests
