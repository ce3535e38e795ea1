/*
 * Checks the folder rows of the home list by clicking a page built by the shared fixture and
 * comparing what the page shows with what it has stored. Folders, spots and the saved open set are
 * put in place before shown(), so the page starts from them. Clicks go to the list's viewport at
 * points worked out from a row's current rectangle, and settle() follows so that the change has
 * landed before it is read. The layout test needs no page and measures the row's static functions
 * at two scales, while the last test writes pictures.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeFolderDeleteCross.h"
#include "Corvane/views/home/HomeFolderRow.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QFontMetricsF>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homefolderrowtests {

using startpageviewtest::StartPageTest;

class HomeFolderRowTest : public StartPageTest {
protected:
    // A missing row is recorded as a failure and gives an empty rectangle, so the test goes on to
    // its other checks instead of reading an empty optional.
    QRect folderRow(const std::shared_ptr<FolderModel>& folder) const
    {
        const auto rect = rowRect(folder->id());
        EXPECT_TRUE(rect);
        return rect.value_or(QRect());
    }

    // Looks the row up anew at every call, because opening or closing a folder moves the rows
    // below it. The point lies 12 pixels in from the row's top left corner.
    void click(const std::shared_ptr<FolderModel>& folder, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect row = folderRow(folder);
        QTest::mouseClick(page->blockView()->viewport(), Qt::LeftButton, modifiers, row.topLeft() + QPoint(12, 12));
        settle();
        settle();
    }

    // The set in the defaults and the set in the page's state are read separately, so a toggle
    // that changes one without the other fails.
    std::set<Uuid> stored() const { return HomeFoldersQuery::loadOpenFolderIDs(*defaults); }
    std::set<Uuid> open() const { return page->controller().state().openFolders; }

    std::vector<HomeBlock::Kind> kinds() const
    {
        std::vector<HomeBlock::Kind> shown;
        for (const HomeBlock& block : page->blockModel().blocks())
            shown.push_back(block.kind);
        return shown;
    }
};

TEST_F(HomeFolderRowTest, AClickTogglesOneFolderAndStoresTheOpenSetEveryTime)
{
    const auto river = folderWith("River spots", {storedSpot("Filed")});
    const auto turn = folderWith("Turn spots", {});
    shown();
    using Kind = HomeBlock::Kind;
    struct Step {
        std::shared_ptr<FolderModel> folder;
        std::set<Uuid> open;
    };
    // The steps build on each other: river opens, turn joins it, river closes and leaves turn,
    // then turn closes and leaves the set empty. Reordering them changes the expected sets.
    for (const auto& [folder, expected] : {Step{river, {river->id()}}, Step{turn, {river->id(), turn->id()}},
                                           Step{river, {turn->id()}}, Step{turn, {}}}) {
        SCOPED_TRACE(folder->name());
        click(folder);
        EXPECT_EQ(open(), expected);
        EXPECT_EQ(stored(), expected);
    }
    // Only river is open after this click. Its one filed spot stands between the two folder rows,
    // and the empty but closed turn adds no placeholder.
    click(river);
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::searchRow, Kind::recentsAndDrafts, Kind::allSpotsHeader, Kind::listControls,
                                 Kind::folderSection, Kind::folderSpot, Kind::folderSection}));
}

TEST_F(HomeFolderRowTest, AnAltClickClosesEveryFolderWhenOpenAndOpensThemAllWhenClosed)
{
    const auto a = folderWith("A", {});
    const auto b = folderWith("B", {});
    const auto c = folderWith("C", {});
    // This identifier belongs to no folder in the store. It is saved before the page is built, so
    // the empty set expected after the first Alt-click shows that it is dropped too.
    const Uuid unlisted = Uuid::random();
    HomeFoldersQuery::saveOpenFolderIDs({a->id(), unlisted}, *defaults);
    shown();
    struct Step {
        std::shared_ptr<FolderModel> folder;
        std::set<Uuid> open;
    };
    // Open A: every folder closes, the unlisted one too. Closed B: every folder opens; C kept
    // open and B closed by a plain click, then Alt on closed B opens them all again.
    for (const auto& [folder, expected] :
         {Step{a, {}}, Step{b, {a->id(), b->id(), c->id()}}, Step{c, {}}, Step{c, {a->id(), b->id(), c->id()}}}) {
        SCOPED_TRACE(folder->name());
        click(folder, Qt::AltModifier);
        EXPECT_EQ(open(), expected);
        EXPECT_EQ(stored(), expected);
    }
    click(b);
    click(b, Qt::AltModifier);
    EXPECT_EQ(open(), (std::set<Uuid>{a->id(), b->id(), c->id()}));
}

TEST_F(HomeFolderRowTest, WhileSearchingEveryListedFolderShowsOpenAndAClickStillStores)
{
    const auto river = folderWith("River spots", {storedSpot("River probe")});
    shown();
    const QPoint onRow = folderRow(river).topLeft() + QPoint(12, 12);
    EXPECT_EQ(toolTipAt(onRow), plainToolTip(u"Click to expand “River spots” · Alt-click to collapse or expand all · "
                                             u"Double-click the name to rename"_s));
    struct Case {
        QString query;
        bool searching;
    };
    // A query of spaces and a tab counts as no search. With nothing stored as open, the folder is
    // then closed again and the tool tip goes back to the closed wording.
    for (const auto& [query, searching] : {Case{u"river"_s, true}, Case{u"  \t "_s, false}}) {
        SCOPED_TRACE(query.toStdString());
        page->controller().setQuery(query);
        settle();
        settle();
        EXPECT_EQ(page->controller().isFolderOpen(river->id()), searching);
        // The row is looked up again here, since a query can change which blocks stand above it.
        EXPECT_EQ(toolTipAt(folderRow(river).topLeft() + QPoint(12, 12)),
                  plainToolTip(HomeFoldersQuery::folderHelp(u"River spots"_s, searching)));
    }
    page->controller().setQuery(u"river"_s);
    settle();
    // The stored set is empty before this click although the search shows the folder open. The
    // toggle works on the stored set, so it adds river rather than removing it.
    click(river);
    EXPECT_EQ(stored(), std::set<Uuid>{river->id()}) << "stored while the search shows it open anyway";
    EXPECT_TRUE(page->controller().isFolderOpen(river->id()));
    page->controller().setQuery({});
    settle();
    // With the query gone the stored set decides again, and it now holds river from the click made
    // during the search.
    EXPECT_TRUE(page->controller().isFolderOpen(river->id()));
}

TEST_F(HomeFolderRowTest, TheCountIsGroupedAndALongNameIsCutBeforeIt)
{
    struct Case {
        qsizetype count;
        QString text;
    };
    // The comma starts at five digits: 9999 stays "(9999)" while 10000 becomes "(10,000)".
    for (const auto& [count, text] : {Case{10000, u"(10,000)"_s}, Case{9999, u"(9999)"_s}, Case{0, u"(0)"_s}})
        EXPECT_EQ(HomeFolderRow::countText(count), text);

    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        // Every length scales with ws, so the expected gaps do too: 8 between name and count is 12
        // at scale 1.5, and the chevron's 10 becomes 15.
        const QRectF row(0, 0, 400 * ws, HomeFolderRow::height(ws));
        const HomeFolderRow::Content shortName{u"Hands"_s, 12, false, false, false};
        const auto fits = HomeFolderRow::layout(shortName, row, ws);
        EXPECT_NEAR(fits.name.width(), QFontMetricsF(TypeStyle::bodyStrong.font(ws)).horizontalAdvance(shortName.name),
                    0.01);
        EXPECT_NEAR(fits.count.left() - fits.name.right(), 8 * ws, 0.01);
        EXPECT_NEAR(fits.chevron.width(), 10 * ws, 0.01);
        EXPECT_NEAR(row.height(), 14 * ws + TypeStyle::bodyStrong.lineHeightAt(ws), 0.01);

        // Two hundred wide letters cannot fit in a row of 400 * ws, which forces the cut. The
        // count has to keep its full text width, so the name alone gives way.
        const HomeFolderRow::Content longName{QString(200, u'W'), 10000, false, false, false};
        const auto cut = HomeFolderRow::layout(longName, row, ws);
        EXPECT_LT(cut.name.width(), row.width() / 2 + 200 * ws);
        EXPECT_LE(cut.count.right(), cut.trailing.left()) << "the count stays whole, clear of the delete button";
        EXPECT_NEAR(cut.count.width(), QFontMetricsF(TypeStyle::caption.font(ws)).horizontalAdvance(u"(10,000)"_s),
                    0.01);
        // A cut name has its whole text as the tool tip, which is how the reader gets at the part
        // that is not drawn.
        EXPECT_EQ(HomeFolderRow::toolTipAt(longName, cut, cut.name.center()), longName.name);
    }
}

TEST_F(HomeFolderRowTest, AnOpenEmptyFolderShowsThePlaceholderUntilItsFirstSpot)
{
    const auto empty = folderWith("Empty", {});
    HomeFoldersQuery::saveOpenFolderIDs({empty->id()}, *defaults);
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        // The page is built in the first pass and kept for the second, so the change of scale is
        // tested on a living page.
        if (!page)
            shown();
        resize(1440, ws);
        const auto row = page->blockModel().firstRow(HomeBlock::Kind::folderPlaceholder);
        ASSERT_TRUE(row);
        const QModelIndex index = page->blockModel().index(*row);
        EXPECT_EQ(index.data(Qt::DisplayRole), u"Drop spots here"_s);
        const QRect box = page->blockView()->visualRect(index);
        // The least height is 58 + 8 = 66 at scale 1 and 87 + 12 = 99 at scale 1.5. One pixel less
        // is allowed for rounding.
        EXPECT_GE(box.height(), std::lround(58 * ws + 8 * ws) - 1);
        EXPECT_EQ(box.height(), std::lround(HomeFolderPlaceholder::height(ws) + 8 * ws));
        const QRect header = folderRow(empty);
        // QRect::bottom() is the last pixel row inside the rectangle, so one more is the first row
        // below it: the placeholder touches its folder's row.
        EXPECT_EQ(header.bottom() + 1, box.top());
    }
    // A rig-free page holds no drag: naming the placeholder lights nothing.
    page->controller().setDropTargeted(DropRegion::folderPlaceholder(empty->id()), true);
    EXPECT_FALSE(page->controller().isDropHighlighted(DropRegion::folderPlaceholder(empty->id())));

    const auto spot = storedSpot("First in");
    store->refresh();
    HomeFolderActions::assign(spot->id(), *empty, *store);
    store->refresh();
    settle();
    settle();
    EXPECT_FALSE(page->blockModel().firstRow(HomeBlock::Kind::folderPlaceholder));
    // The folder is still open, so the filed spot has a row of its own where the placeholder was.
    EXPECT_TRUE(page->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()}));
}

TEST_F(HomeFolderRowTest, TheCrossUnderThePointerDeletesAnEmptyFolderAndAsksForOneWithSpots)
{
    const auto empty = folderWith("Empty", {});
    const auto hands = folderWith("Hands", {storedSpot("Filed")});
    shown();
    const auto& delegate = *static_cast<HomeBlockDelegate*>(page->blockView()->itemDelegate());
    // The second argument of deleteCross says whether the pointer is on the row: false must give
    // nothing, true gives the cross's rectangle. The rows are looked up at each call because
    // deleting a folder moves them. Without a cross the result is the point (0, 0).
    const auto crossOf = [&](const std::shared_ptr<FolderModel>& folder) {
        const QModelIndex index = page->blockView()->indexAt(folderRow(folder).center());
        EXPECT_FALSE(delegate.deleteCross(index, false)) << "a row away from the pointer shows no cross";
        return delegate.deleteCross(index, true).value_or(QRectF()).center().toPoint();
    };
    EXPECT_EQ(HomeFolderDeleteCross::help(u"Hands"_s), u"Delete “Hands” and its spots"_s);

    // Hands holds a spot, so the cross only raises the confirmation. The prompt is then cleared by
    // hand, which leaves the folder in place for the count at the end.
    QTest::mouseClick(page->blockView()->viewport(), Qt::LeftButton, {}, crossOf(hands));
    settle();
    ASSERT_TRUE(page->controller().folderDeleteConfirmation());
    EXPECT_TRUE(open().empty()) << "the click on the cross does not toggle the folder";
    page->controller().setFolderDeletePrompt(std::nullopt);

    QTest::mouseClick(page->blockView()->viewport(), Qt::LeftButton, {}, crossOf(empty));
    // The removal need not be done when the click returns, so the event loop runs until the folder
    // is gone or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto folders = store->folders();
        return std::ranges::none_of(folders, [&](const auto& folder) { return folder->id() == empty->id(); });
    }));
    // Exactly one folder is left, which also shows that the unanswered confirmation for Hands
    // deleted nothing.
    EXPECT_EQ(store->folders().size(), 1u);
}

TEST_F(HomeFolderRowTest, RendersClosedOpenHoveredAndEmptyFoldersLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    const auto river = folderWith("River spots", {storedSpot("River probe on a paired board")});
    folderWith(std::string("A folder whose name is far too long to be shown whole in the row, ") +
                   "so it is cut and its count stays in sight, even on the widest page there is at all",
               {});
    const auto empty = folderWith("Empty", {});
    const auto lit = folderWith("Lit while a spot is dragged over it", {});
    storedSpot("Loose spot");
    HomeFoldersQuery::saveOpenFolderIDs({river->id(), empty->id(), lit->id()}, *defaults);
    // Set before shown() so that the page is built with this drag in place. The last check of the
    // test relies on it: the page without a rig in the placeholder test lights nothing for the
    // same kind of call.
    rigs.dragWash = u"Lit while a spot is dragged over it#empty"_s;
    shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            // The width is cut to whole pixels: 1199 * 1.5 is 1798.5 and becomes 1798.
            resize(int(1199 * ws), ws);
            // The pointer is placed after the resize, when river's row has its final position, so
            // that this row is drawn hovered.
            QTest::mouseMove(page->blockView()->viewport(), folderRow(river).topLeft() + QPoint(40, 10));
            settle();
            const QString file = folder + u"/home-folders-%1-%2x.png"_s.arg(name).arg(ws);
            SCOPED_TRACE(file.toStdString());
            // The test checks only that the picture could be written. How the rows look has to be
            // judged from the files, such as home-folders-dark-1.5x.png.
            EXPECT_TRUE(renderOf(*root).save(file));
        }
    EXPECT_TRUE(page->controller().isDropHighlighted(DropRegion::folderPlaceholder(lit->id())));
}

} // namespace homefolderrowtests
