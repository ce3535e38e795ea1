/*
 * Checks the row that holds the search scopes and the sort menu on the home page, both as shown
 * and as stored in the defaults. A test sets a default, has the page read it, clicks a segment or
 * picks a menu entry, and compares the control's spec with the stored value. Where the page is
 * already built, it is hidden and shown again after a default was changed, since the change is
 * made behind its back. The remaining tests cover the order of the rows, when the controls are
 * visible, the layout in a narrow column and the pictures.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeListControls.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QTextDocumentFragment>

#include <chrono>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homelistcontrolstests {

class HomeListControlsTest : public startpageviewtest::StartPageTest {
protected:
    // These helpers go through the page, so they can be used only after shown().
    SegmentedControl& scopes() const { return *page->listControls()->scopes(); }
    PopUpButton& sort() const { return *page->listControls()->sort(); }
    // Counts the segments in the order Qt lists the control's child buttons: 0 is Spots and 1 is
    // Folders, as the tool tip checks confirm.
    QAbstractButton* scopeSegment(int index) const { return scopes().findChildren<QAbstractButton*>().at(index); }

    // Picks a choice from the open sort menu, as a user does.
    void pickSort(const QString& title)
    {
        // The menu is asked for only after the click that opens it.
        QTest::mouseClick(&sort(), Qt::LeftButton);
        ASSERT_TRUE(sort().menu());
        // A title that matches no entry triggers nothing, so a misspelt one shows up later as an
        // unchanged order.
        for (QAction* action : sort().menu()->actions())
            if (action->text() == title)
                action->trigger();
        // Triggering an action from code does not close its menu, so it is closed here.
        sort().menu()->close();
        settle();
    }

    std::vector<QString> rowNames(HomeBlock::Kind kind) const
    {
        std::vector<QString> names;
        for (const HomeBlock& block : page->blockModel().blocks())
            if (block.kind == kind)
                names.push_back(block.text);
        return names;
    }

    // The list as it stands in the defaults, including words the page does not know.
    std::optional<QStringList> storedScopes() const { return defaults->stringList(u"homeSearchScopes"_s); }
};

TEST_F(HomeListControlsTest, SearchInShowsBothScopesAndOneAlwaysStaysOn)
{
    StartPage& home = shown();
    ASSERT_EQ(home.blockWidget(HomeBlock::Kind::listControls), home.listControls());
    const SegmentedControl::Spec spec = scopes().spec();
    EXPECT_EQ(spec.name, u"Search in"_s);
    EXPECT_EQ(spec.titles, (QStringList{u"Spots"_s, u"Folders"_s}));
    EXPECT_TRUE(spec.allowsSeveral);
    EXPECT_FALSE(spec.help);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(scopeSegment(0)->toolTip()).toPlainText(),
              u"Include spots in the search (one of the two stays on)"_s);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(scopeSegment(1)->toolTip()).toPlainText(),
              u"Include folders in the search (one of the two stays on)"_s);

    // The test compares after with the stored list, and shown with the indexes of the segments
    // that are on.
    struct Case {
        std::optional<QStringList> before;
        int clicked;
        std::optional<QStringList> after;
        std::vector<int> shown;
    };
    const QStringList spots{u"spots"_s};
    const QStringList folders{u"folders"_s};
    const QStringList both{u"spots"_s, u"folders"_s};
    // Clicking the only scope that is on changes nothing, as with spots and segment 0. An empty
    // stored list counts as both being on, so clicking segment 0 there leaves folders alone.
    for (const auto& [before, clicked, after, shownOn] :
         {Case{spots, 0, spots, {0}}, Case{spots, 1, both, {0, 1}}, Case{both, 1, spots, {0}},
          Case{both, 0, folders, {1}}, Case{folders, 1, folders, {1}}, Case{QStringList{}, 0, folders, {1}}}) {
        SCOPED_TRACE(before->join(u',').toStdString() + " clicking " + std::to_string(clicked));
        defaults->setStringList(u"homeSearchScopes"_s, *before);
        // Hiding and showing makes the page take up the list that was just written to the
        // defaults. Without it the click would act on the state left by the case before.
        home.hide();
        home.show();
        settle();
        QTest::mouseClick(scopeSegment(clicked), Qt::LeftButton);
        settle();
        EXPECT_EQ(storedScopes(), after);
        EXPECT_EQ(scopes().spec().chosen, shownOn);
    }
}

TEST_F(HomeListControlsTest, ClickingTheScopeThatAloneIsOnWritesNothing)
{
    // The unknown word is the marker: writing the list again from the shown state would lose it,
    // so its survival proves that nothing was stored.
    defaults->setStringList(u"homeSearchScopes"_s, {u"spots"_s, u"nonsense"_s});
    shown();
    QTest::mouseClick(scopeSegment(0), Qt::LeftButton);
    EXPECT_EQ(storedScopes(), (QStringList{u"spots"_s, u"nonsense"_s}));
}

TEST_F(HomeListControlsTest, SortShowsItsFiveChoicesAndTheStoredOne)
{
    StartPage& home = shown();
    const PopUpButton::Spec spec = sort().spec();
    EXPECT_EQ(spec.name, u"Sort"_s);
    EXPECT_TRUE(spec.showsName);
    EXPECT_EQ(spec.items, (QStringList{u"Last opened"_s, u"Created"_s, u"Last changed"_s, u"A-Z"_s, u"Pot (bb)"_s}));
    // Five empty optionals: no entry of the sort menu has a coloured dot.
    EXPECT_TRUE(spec.dots == std::vector<std::optional<NamedColor>>(5));
    EXPECT_EQ(QTextDocumentFragment::fromHtml(sort().toolTip()).toPlainText(),
              u"Sort All Spots: the same order inside folders and out"_s);
    struct Case {
        std::optional<QString> stored;
        QString shown;
    };
    // Nothing stored and the unknown "name" both show "Last changed". The stored word for "A-Z" is
    // "az".
    for (const auto& [stored, shownTitle] : {Case{std::nullopt, u"Last changed"_s}, Case{u"pot"_s, u"Pot (bb)"_s},
                                             Case{u"name"_s, u"Last changed"_s}, Case{u"az"_s, u"A-Z"_s}}) {
        SCOPED_TRACE(stored.value_or(u"nothing"_s).toStdString());
        if (stored)
            defaults->setString(u"homeSpotSort"_s, *stored);
        else
            defaults->remove(u"homeSpotSort"_s);
        home.hide();
        home.show();
        settle();
        EXPECT_EQ(sort().spec().title, shownTitle);
    }
}

TEST_F(HomeListControlsTest, ChoosingTheShownOrderWritesNothing)
{
    // The unknown "name" is shown as "Last changed", so picking that entry is no change and the
    // word stays. Picking "Created" is one, and stores "created".
    defaults->setString(u"homeSpotSort"_s, u"name"_s);
    shown();
    pickSort(u"Last changed"_s);
    EXPECT_EQ(defaults->string(u"homeSpotSort"_s), u"name"_s);
    pickSort(u"Created"_s);
    EXPECT_EQ(defaults->string(u"homeSpotSort"_s), u"created"_s);
    EXPECT_EQ(sort().spec().title, u"Created"_s);
}

TEST_F(HomeListControlsTest, AToZReordersTheLooseSpotsAndTheOpenFoldersAtOnceAndLeavesRecentsAlone)
{
    const auto now = std::chrono::system_clock::now();
    using std::chrono::minutes;
    // The ages run from one to five minutes, so by time the loose spots are Bravo, Alpha, Charlie
    // and the filed ones Zulu, Echo. Both orders differ from the alphabetical one, so the sort has
    // something to change in each.
    storedSpotAt("Bravo", now - minutes(1));
    storedSpotAt("Alpha", now - minutes(2));
    storedSpotAt("Charlie", now - minutes(3));
    const auto zulu = storedSpotAt("Zulu", now - minutes(4));
    const auto echo = storedSpotAt("Echo", now - minutes(5));
    const auto folder = folderWith("Hands", {zulu, echo});
    // Spots in a closed folder have no rows, so the folder is stored as open before the page is
    // built.
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    StartPage& home = shown();
    EXPECT_EQ(rowNames(HomeBlock::Kind::looseSpot), (std::vector<QString>{u"Bravo"_s, u"Alpha"_s, u"Charlie"_s}));
    // Kept as a copy from before the sort, to be compared with the recents after it.
    const auto recents = home.controller().content().recents;
    pickSort(u"A-Z"_s);
    EXPECT_EQ(defaults->string(u"homeSpotSort"_s), u"az"_s);
    EXPECT_EQ(rowNames(HomeBlock::Kind::looseSpot), (std::vector<QString>{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s}));
    EXPECT_EQ(rowNames(HomeBlock::Kind::folderSpot), (std::vector<QString>{u"Echo"_s, u"Zulu"_s}));
    EXPECT_EQ(home.controller().content().recents, recents);
}

TEST_F(HomeListControlsTest, ASearchLeavingNothingInAllSpotsHidesTheRowAndClearingBringsItBackAsItWas)
{
    storedSpot("River probe");
    // One scope and the pot order differ from what the page shows with nothing stored, so falling
    // back to that state would be noticed at the end.
    defaults->setStringList(u"homeSearchScopes"_s, {u"spots"_s});
    defaults->setString(u"homeSpotSort"_s, u"pot"_s);
    StartPage& home = shown();
    ASSERT_TRUE(home.listControls()->isVisible());
    home.controller().setQuery(u"zzz"_s);
    settle();
    // The block leaves the model and its widget is hidden as well. Both are checked because the
    // widget outlives its row.
    EXPECT_FALSE(home.blockModel().firstRow(HomeBlock::Kind::listControls));
    EXPECT_FALSE(home.listControls()->isVisible());
    // In selection mode the block stays, with its controls.
    home.controller().enterSelectionMode();
    settle();
    EXPECT_TRUE(home.listControls()->isVisible());
    // Selection mode is left before the query is cleared, so the controls come back because of the
    // matching spot and not because of the mode.
    home.controller().leaveSelectionMode();
    home.controller().setQuery({});
    settle();
    ASSERT_TRUE(home.listControls()->isVisible());
    EXPECT_EQ(scopes().spec().chosen, std::vector<int>{0});
    EXPECT_EQ(sort().spec().title, u"Pot (bb)"_s);
}

TEST_F(HomeListControlsTest, ANarrowColumnShrinksTheSpaceBeforeThePopUp)
{
    StartPage& home = shown();
    // The least width at which both controls keep their natural size with 8 pixels between them.
    const int needed = scopes().sizeHint().width() + 8 + sort().sizeHint().width();
    // The pop-up stands at the right edge, so spare width goes into the gap: 120 makes it 128, 10
    // makes it 18 and 0 leaves 8. With -30 the row is too narrow for both and the gap.
    for (const int spare : {120, 10, 0, -30}) {
        SCOPED_TRACE(spare);
        // Below 1200 points the middle column is the page less 340.
        root->resize(needed + spare + 340, 820);
        settle();
        const QWidget& row = *home.listControls();
        // Neither control is squeezed, even at -30. The space between them is all that may shrink.
        EXPECT_EQ(sort().size(), sort().sizeHint());
        EXPECT_EQ(scopes().x(), 0);
        EXPECT_EQ(scopes().size(), scopes().sizeHint());
        if (spare >= 0) {
            EXPECT_EQ(sort().geometry().right(), row.width() - 1);
        }
        // When the row is too narrow, all that is asked is that the two do not overlap.
        EXPECT_GE(sort().x() - scopes().geometry().right() - 1, spare >= 0 ? 8 : 0);
    }
}

TEST_F(HomeListControlsTest, RendersEachScopeStateAndTheOpenMenuInLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    storedSpot("BTN vs BB single-raised pot, K72 rainbow");
    StartPage& home = shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    auto save = [&](QWidget& widget, const QString& name) {
        QImage image(widget.size() * widget.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared first and the places the widget does
        // not paint stay transparent.
        image.fill(Qt::transparent);
        widget.render(&image);
        const QString file = folder + u"/"_s + name + u".png"_s;
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(image.save(file));
    };
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double scale : {1.0, 1.5}) {
            theme.setMode(mode);
            resize(1440, scale);
            for (const auto& [scopeState, stored] :
                 {std::pair{u"both"_s, QStringList{u"spots"_s, u"folders"_s}},
                  std::pair{u"spots"_s, QStringList{u"spots"_s}}, std::pair{u"folders"_s, QStringList{u"folders"_s}}}) {
                // The page is already built, so each stored scope list needs the hide and show
                // below before it appears in the picture.
                defaults->setStringList(u"homeSearchScopes"_s, stored);
                home.hide();
                home.show();
                settle();
                // The first call fills %1 and %2 together and the second fills %3, which gives
                // names such as home-list-controls-both-light-1.5x.
                save(*home.listControls(), u"home-list-controls-%1-%2-%3x"_s.arg(scopeState, name).arg(scale));
            }
            // Rendered while open and closed before the next pass, which changes the theme and the
            // scale.
            sort().showMenu();
            settle();
            save(*sort().menu(), u"home-sort-menu-%1-%2x"_s.arg(name).arg(scale));
            sort().menu()->close();
        }
}

} // namespace homelistcontrolstests
