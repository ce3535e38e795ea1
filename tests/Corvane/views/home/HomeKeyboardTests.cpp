/*
 * Drives the home page by keyboard, and by the clicks that end a name edit, and checks where the
 * focus goes and what gets opened. Tests fill the store, build the page with shown(), give a
 * widget the focus with the Tab reason and send it keys. Results are read from the focus widget,
 * the list's current row and cell, the accessibility tree and the opened identifiers recorded in
 * calls. Because calls keeps growing through a test, later checks include the openings of earlier
 * steps. Two tests measure or filter instead: the shortcut and footer spacing, and the search for
 * a range by its tag.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeActionButton.h"
#include "Corvane/views/home/HomeAllSpotsHeader.h"
#include "Corvane/views/home/HomeBlocksView.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeFolderNameField.h"
#include "Corvane/views/home/HomeListControls.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homekeyboardtests {

class HomeKeyboardTest : public startpageviewtest::StartPageTest {
protected:
    // The design's ring stands around the widget, or around the control it is the editor of.
    static bool ringAround(const QWidget& widget)
    {
        // Looks beside the widget first and then beside its parent, and stops there. A ring is a
        // sibling of what it surrounds, so both geometries are in the same parent's coordinates
        // and can be compared directly. Going further up would accept a ring that stands around a
        // whole group.
        for (const QWidget* part = &widget; part && part->parentWidget(); part = part->parentWidget()) {
            for (const FocusRingOverlay* ring :
                 part->parentWidget()->findChildren<FocusRingOverlay*>(Qt::FindDirectChildrenOnly))
                if (ring->isVisible() && ring->isOn() && ring->geometry().contains(part->geometry().center()))
                    return true;
            if (part != &widget)
                break;
        }
        return false;
    }

    void render(const QString& name)
    {
        QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
        // Twice the pixels with a device pixel ratio of 2 gives a sharp picture while the page
        // keeps its layout coordinates.
        QImage image(root->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // DrawChildren alone leaves out the root's own background, so it is painted here. A new
        // QImage also starts with undefined pixels.
        image.fill(Palette::windowBackground.resolve(theme.appearance()));
        root->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/"_s + name + u".png"_s));
    }

    static void tab()
    {
        QWidget* focused = QApplication::focusWidget();
        // A failed ASSERT leaves this helper but not the test that called it. The caller has to
        // check the focus itself after each step, as the walk does.
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_Tab);
        settle();
    }

    std::optional<int> spotRow(const std::shared_ptr<SpotModel>& spot) const
    {
        // The key names the All Spots section, so a spot that is also starred or recent is found
        // by this entry and not by its other copies.
        return page->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()});
    }
};

TEST_F(HomeKeyboardTest, TabWalksEveryHomeControlInReadingOrderAndEachShowsTheRing)
{
    // The application's palette follows the appearance, as in the running program.
    const ApplicationPalette palette(theme);
    const auto recent = storedSpot("Recent probe");
    storedSpot("Second probe");
    storedSpotAt("Draft probe", std::chrono::system_clock::now(), true);
    const auto starred = storedSpot("Star probe");
    store->star(*starred, std::chrono::system_clock::now());
    const auto folder = folderWith("Folder probe", {storedSpot("Filed probe")});
    HomeFoldersQuery::saveOpenFolderIDs({folder->id()}, *defaults);
    savedRange("Range probe");
    library->reloadSavedRanges();
    store->refresh();
    shown();
    resize(1440, 1);
    // The Control-click selects the spot and so brings up the selection footer, whose two buttons
    // are among the expected stops.
    page->controller().handleEntryClick(recent->id(), true, Qt::ControlModifier);
    settle();

    ASSERT_TRUE(page->selectionFooter()->isVisible());
    QWidget* search = page->searchRow()->field()->editor();

    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}}) {
        theme.setMode(mode);
        settle();
        // The cards' rows are made again with the appearance.
        auto* grid = root->findChild<HomeCardGrid*>();
        auto* ranges = root->findChild<HomeRangesCard*>();
        ASSERT_TRUE(grid && ranges && !ranges->rows().empty());
        std::vector<QWidget*> expected{search};
        for (const auto* cards : {&grid->recentCards(), &grid->draftCards()})
            for (HomeSpotCard* card : *cards)
                expected.push_back(card);
        // The search editor is already in the list, so six means that the two groups of cards hold
        // five together.
        ASSERT_EQ(expected.size(), 6u) << "five saved spots and a draft";
        expected.insert(expected.end(),
                        {page->allSpotsHeader()->select(), page->allSpotsHeader()->newFolder(),
                         page->listControls()->scopes(), page->listControls()->sort(), page->blockView(),
                         ranges->rows().front(), page->footerDelete(), page->footerCancel()});
        for (const HomeAction action :
             {HomeAction::newSpot, HomeAction::newHand, HomeAction::importCrange, HomeAction::rangeLibrary})
            expected.push_back(page->actionButton(action));
        // The Tab reason makes this count as keyboard focus, so the first stop can be checked for
        // its ring like the later ones.
        search->setFocus(Qt::TabFocusReason);
        settle();
        // There are 18 stops: the search field, five cards, eight controls and four action
        // buttons. Each pass checks the focus before it presses Tab, so the eighteenth press is
        // the one that must return to the search field.
        for (std::size_t stop = 0; stop < expected.size(); ++stop) {
            SCOPED_TRACE(stop);
            ASSERT_EQ(QApplication::focusWidget(), expected[stop])
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
            // The list marks its current entry itself, so it is asked for that instead of for a
            // ring around the whole widget.
            if (expected[stop] == page->blockView())
                EXPECT_TRUE(static_cast<HomeBlocksView*>(page->blockView())->showsCurrent());
            else
                EXPECT_TRUE(ringAround(*expected[stop]));
            // The stop is padded to two digits, which keeps the pictures in walking order by name:
            // home-tab-00-light to home-tab-17-light.
            render(u"home-tab-%1-%2"_s.arg(stop, 2, 10, QChar(u'0')).arg(name));
            tab();
        }
        EXPECT_EQ(QApplication::focusWidget(), search) << "the walk comes round";
    }
}

TEST_F(HomeKeyboardTest, DownAndReturnOpenAStarredAndALooseSpotAndToggleAFolderAndACardTakesReturn)
{
    const auto starred = storedSpot("Star probe");
    store->star(*starred, std::chrono::system_clock::now());
    const auto folder = folderWith("Folder probe", {storedSpot("Filed probe")});
    const auto loose = storedSpot("Loose probe");
    store->refresh();
    shown();
    HomeBlocksView& list = *static_cast<HomeBlocksView*>(page->blockView());
    list.setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(list.showsCurrent());

    // The first entry is the Starred copy.
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(calls.opened, std::vector<Uuid>{starred->id()});

    QTest::keyClick(&list, Qt::Key_Down);
    const auto folderRow = page->blockModel().row(folder->id());
    ASSERT_TRUE(folderRow);
    EXPECT_EQ(list.currentIndex().row(), *folderRow) << "Down passes the titles and controls";
    QTest::keyClick(&list, Qt::Key_Return);
    settle();
    EXPECT_TRUE(page->controller().isFolderOpen(folder->id()));
    // Opening the folder adds a row for its spot. The row number is asked for again from the
    // model, so the check follows the folder and not a fixed position.
    EXPECT_EQ(list.currentIndex().row(), page->blockModel().row(folder->id())) << "the keys stay on the folder";
    // Space has to act as Return does, so this second toggle closes the folder again.
    QTest::keyClick(&list, Qt::Key_Space);
    settle();
    EXPECT_FALSE(page->controller().isFolderOpen(folder->id()));

    const auto looseRow = spotRow(loose);
    ASSERT_TRUE(looseRow);
    // The limit of four presses keeps a list that never reaches the loose spot from looping for
    // ever. The assertion after the loop then reports it.
    for (int press = 0; press < 4 && list.currentIndex().row() != *looseRow; ++press)
        QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.currentIndex().row(), *looseRow);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(calls.opened, (std::vector<Uuid>{starred->id(), loose->id()}));

    // A click puts the keys in the list without showing its current entry.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(list.viewport()->width() - 2, 2));
    settle();
    EXPECT_FALSE(list.showsCurrent());

    auto* grid = root->findChild<HomeCardGrid*>();
    ASSERT_TRUE(grid && !grid->recentCards().empty());
    HomeSpotCard* card = grid->recentCards().front();
    const Uuid cardSpot = card->entry().key.spotID;
    card->setFocus(Qt::TabFocusReason);
    settle();
    // The key goes to whatever holds the focus rather than to the card, so the step also fails if
    // the card did not take it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(calls.opened.back(), cardSpot);
    // The starred spot, the loose one and the card make three. Return and Space on the folder
    // opened nothing.
    EXPECT_EQ(calls.opened.size(), 3u);
}

TEST_F(HomeKeyboardTest, LeftAndRightCrossAStarredRowAndTheCellTheKeysAreOnIsTheOneReadAndOpened)
{
    const auto first = storedSpot("First star");
    const auto second = storedSpot("Second star");
    for (const auto& spot : {first, second})
        store->star(*spot, std::chrono::system_clock::now());
    store->refresh();
    shown();
    resize(2000, 1);
    // The rest depends on two cells in a row: with one column, Right would have nowhere to go.
    ASSERT_EQ(page->controller().cardColumns(), 2);
    HomeBlocksView& list = *static_cast<HomeBlocksView*>(page->blockView());
    list.setFocus(Qt::TabFocusReason);
    settle();
    // The order of the two cells is taken from the model, so the test does not depend on how spots
    // starred at nearly the same time are sorted.
    const QVariantList ids = list.currentIndex().data(HomeBlocksListModel::spotIDsRole).toList();
    ASSERT_EQ(ids.size(), 2) << "one Starred row of two cells";
    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(column, nullptr);
    // Asks for the focused child at every call, because it changes with the cell. No child gives
    // an empty string, which fails the comparison with a spot's name.
    const auto read = [&] {
        QAccessibleInterface* focused = column->focusChild();
        return focused ? focused->text(QAccessible::Name) : QString();
    };
    const auto nameOf = [&](const QVariant& id) {
        return QString::fromStdString(store->spotModel(id.value<Uuid>())->name());
    };
    EXPECT_TRUE(read().startsWith(nameOf(ids[0]))) << read().toStdString();

    QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_EQ(list.currentCell(), 1);
    EXPECT_TRUE(read().startsWith(nameOf(ids[1]))) << read().toStdString();
    QTest::keyClick(&list, Qt::Key_Right);
    EXPECT_EQ(list.currentCell(), 1) << "the row's last cell stays";
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(calls.opened, std::vector<Uuid>{ids[1].value<Uuid>()});
    // Left returns to cell 0, and Space there opens its spot just as Return opened the other.
    QTest::keyClick(&list, Qt::Key_Left);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(calls.opened.back(), ids[0].value<Uuid>());

    // Down leaves the row and starts the next entry at its first cell.
    QTest::keyClick(&list, Qt::Key_Right);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentCell(), 0);
}

TEST_F(HomeKeyboardTest, TheCurrentEntryOutlivesTheRowsResetWithoutMovingTheColumn)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    // Thirty spots make the column taller than the view. The check that the bar's value is above
    // zero guards this.
    for (int i = 0; i < 30; ++i)
        spots.push_back(storedSpot("Spot " + std::to_string(i)));
    shown();
    HomeBlocksView& list = *static_cast<HomeBlocksView*>(page->blockView());
    const auto top = spotRow(spots.back());
    ASSERT_TRUE(top);
    // The current entry is put on the last spot stored and the bar is then moved to its end. A
    // reset that scrolled back to the current entry would lower the bar's value and fail the last
    // check.
    list.setCurrentEntry(page->blockModel().index(*top), 0);
    QScrollBar* bar = list.verticalScrollBar();
    bar->setValue(bar->maximum());
    settle();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);

    // Starring a spot adds the Starred rows: the model is reset.
    page->controller().toggleStar(spots.front()->id(), false);
    settle();
    ASSERT_TRUE(page->blockModel().firstRow(HomeBlock::Kind::starred));
    // Compares with an optional, so a spot that has lost its row fails here too.
    EXPECT_EQ(list.currentIndex().row(), spotRow(spots.back()));
    // The new Starred rows make the content taller, so the value may grow but must not fall.
    EXPECT_GE(bar->value(), scrolled) << "the column stays scrolled";
}

TEST_F(HomeKeyboardTest, AClickOnTheBlankPageCommitsTheNewFolderAndTheFolderNameFields)
{
    const auto folder = folderWith("Old name", {});
    shown();
    resize(1440, 1);
    // Under the header actions the left column is empty while the side cards have their own.
    const auto blank = [&] {
        const QWidget* last = page->actionButton(HomeAction::rangeLibrary);
        return page->mapTo(root.get(), QPoint(last->geometry().center().x(), last->geometry().bottom() + 60));
    };
    // Makes sure that the page itself is under the point. A click on some other child would not
    // test the blank area.
    ASSERT_EQ(root->childAt(blank()), page);

    page->controller().startNewFolder(false);
    settle();
    auto* editor = root->findChild<HomeNewFolderEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->nameField()->editor()->hasFocus(); }));
    QTest::keyClicks(editor->nameField()->editor(), u"Blank probe"_s);
    // The click is sent to the window and not to a widget, so Qt finds the target and moves the
    // focus as it does for a real click.
    QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, blank());
    settle();
    EXPECT_FALSE(page->controller().state().creatingFolder);
    std::vector<std::string> names;
    for (const auto& made : store->folders())
        names.push_back(made->name());
    EXPECT_NE(std::ranges::find(names, "Blank probe"), names.end());

    page->controller().beginFolderRename(folder->id());
    settle();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return page->folderRenameField() && page->folderRenameField()->editor()->hasFocus(); }));
    auto* line = static_cast<QLineEdit*>(page->folderRenameField()->editor());
    // Selecting the old name lets the typed text replace it, so the result is "New name" alone.
    line->selectAll();
    QTest::keyClicks(line, u"New name"_s);
    QTest::mouseClick(root->windowHandle(), Qt::LeftButton, {}, blank());
    settle();
    EXPECT_FALSE(page->controller().state().renamingFolderID);
    EXPECT_EQ(folder->name(), "New name");
}

TEST_F(HomeKeyboardTest, TheShortcutInkStaysInTheScrollingColumnAndTheFooterButtonsStandFourteenApart)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    for (int i = 0; i < 30; ++i)
        spots.push_back(storedSpot("Spot " + std::to_string(i)));
    shown();
    root->resize(1440, 900);
    settle();
    QScrollBar* bar = page->blockView()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible() && bar->maximum() > 0) << "the list scrolls";
    QLabel* shortcut = page->searchRow()->shortcut();
    // The bounding rectangle is relative to the point where the text starts, and its left side may
    // be negative. It is therefore added to the label's origin before the comparison with the
    // viewport's edges.
    const QRectF ink = QFontMetricsF(shortcut->font()).boundingRect(shortcut->text());
    QWidget* viewport = page->blockView()->viewport();
    // mapTo needs an ancestor as its target, so this works because the search row lies inside the
    // list's viewport.
    const double origin = shortcut->mapTo(viewport, shortcut->contentsRect().topLeft()).x();
    EXPECT_GE(origin + ink.left(), 0);
    EXPECT_LE(origin + ink.right(), viewport->width());

    // A selection brings up the footer whose count and buttons are measured below.
    page->controller().setSelection({{spots[0]->id()}, spots[0]->id(), false});
    settle();
    for (const double ws : {1.0, 1.5}) {
        resize(1440, ws);
        SCOPED_TRACE(ws);
        const QRect count = page->footerCount()->geometry();
        const QRect erase = page->footerDelete()->geometry();
        const QRect cancel = page->footerCancel()->geometry();
        // The gap is 14 pixels at scale 1 and 21 at scale 1.5.
        const int gap = int(std::lround(14 * ws));
        // QRect::right() is the last pixel inside, so the free space between two neighbours is
        // left minus right minus one.
        EXPECT_EQ(erase.left() - count.right() - 1, gap);
        EXPECT_EQ(cancel.left() - erase.right() - 1, gap);
        // As wide as the titles, well under a push button's least width.
        const auto* title = page->footerDelete()->findChild<QLabel*>();
        EXPECT_EQ(erase.width(), title->sizeHint().width());
        EXPECT_LT(erase.width(), 80);
    }
}

TEST_F(HomeKeyboardTest, ASavedRangeIsFoundByItsTag)
{
    const auto tagged = savedRange("BTN squeeze");
    tagged->setTags({"3bet"});
    // The tag is set after the range was made, so the context is saved before the library loads
    // its ranges again.
    container->mainContext().save();
    savedRange("CO open");
    library->reloadSavedRanges();
    shown();
    resize(1440, 1);
    page->controller().setQuery(u"3bet"_s);
    settle();
    auto* ranges = root->findChild<HomeRangesCard*>();
    ASSERT_TRUE(ranges && ranges->isVisible());
    // Neither range has "3bet" in its name, so the one row left can only have matched by its tag.
    ASSERT_EQ(ranges->rows().size(), 1u);
    EXPECT_TRUE(ranges->rows().front()->text().startsWith(u"BTN squeeze"_s));
}

} // namespace homekeyboardtests
