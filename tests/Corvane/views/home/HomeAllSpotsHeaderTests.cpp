/*
 * Works the controls of the start page's All Spots header and checks them against the controller's
 * state and the stored folders. The header swaps between two sets of controls: Select and New
 * folder outside selection mode, and the chip, Move to and Done within it. Tests enter the mode by
 * a click or through the controller, then settle before they read the row, because the row follows
 * the state with a delay. Each test calls shown() before it reaches for the header.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/views/home/HomeAllSpotsHeader.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homeallspotsheadertests {

class HomeAllSpotsHeaderTest : public startpageviewtest::StartPageTest {
protected:
    // Looks the header up afresh on each call. ASSERT_TRUE returns without a value and cannot be
    // used in a function that returns a reference, so EXPECT_TRUE records a missing header here.
    HomeAllSpotsHeader& header() const
    {
        HomeAllSpotsHeader* made = page->allSpotsHeader();
        EXPECT_TRUE(made);
        return *made;
    }

    void click(QWidget* widget)
    {
        // A failed ASSERT_TRUE leaves only this helper: the click is not sent, but the calling
        // test goes on.
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settleLayout();
    }

    // The row lays its controls out a turn after it showed the mode's.
    static void settleLayout()
    {
        settle();
        settle();
    }

    // The titles of the Move to menu as it opens now; a divider reads "—".
    QStringList moveMenu()
    {
        // The menu stays open on return, so the caller closes it or picks from it with
        // chooseFromMoveMenu().
        header().moveTo()->showMenu();
        QStringList titles;
        for (QAction* action : header().moveTo()->menu()->actions())
            titles << (action->isSeparator() ? u"—"_s : action->text());
        return titles;
    }

    // Chooses an item as a click does: the menu closes, then the item acts.
    void chooseFromMoveMenu(int position)
    {
        QMenu& menu = *header().moveTo()->menu();
        // The position counts every action, dividers included, just as the list from moveMenu()
        // does.
        QAction* item = menu.actions().at(position);
        menu.close();
        // The offscreen platform leaves the closed menu the active window.
        root->activateWindow();
        // Waited for before the item acts, because a field that it opens can have the focus only
        // in the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(root.get()));
        item->trigger();
        settle();
    }
};

TEST_F(HomeAllSpotsHeaderTest, OutOfTheModeItOffersSelectAndNewFolderAndInItTheChipMoveToAndDone)
{
    StartPage& home = shown();
    EXPECT_EQ(header().title()->text(), u"ALL SPOTS"_s);
    // Pairs a control with the help text expected in its tool tip.
    struct Control {
        QWidget* widget;
        QString help;
    };
    const std::vector<Control> outside{
        {header().select(), u"Select spots — click rows to build a selection, then Move to ▸ files them together"_s},
        {header().newFolder(), u"New folder — name it inline; an empty name cancels"_s}};
    const std::vector<Control> inside{
        {header().moveTo(), u"Move every selected spot into a folder — disabled with nothing selected"_s},
        {header().done(), u"Stop selecting and clear the selection (Esc)"_s}};
    // Tool tips are compared whether the control is shown or not, so a hidden control must keep
    // its text.
    auto shows = [](const std::vector<Control>& controls, bool shown) {
        for (const Control& control : controls) {
            EXPECT_EQ(control.widget->isVisible(), shown) << control.help.toStdString();
            EXPECT_EQ(control.widget->toolTip(), plainToolTip(control.help));
        }
    };
    shows(outside, true);
    shows(inside, false);
    // The chip is in neither list, so its visibility is checked on its own.
    EXPECT_FALSE(header().chip()->isVisible());
    EXPECT_EQ(header().select()->spec().size, MacControlSize::small);

    click(header().select());
    EXPECT_TRUE(home.controller().state().selection.inMode);
    shows(outside, false);
    shows(inside, true);
    // QRect::right() is left plus width minus one, so a control flush with the row's end reaches
    // width() - 1.
    EXPECT_EQ(header().done()->geometry().right(), header().width() - 1) << "the controls end the row";
    // Entering the mode selects nothing: the chip still shows, with a zero, and Move to is
    // disabled.
    EXPECT_EQ(header().chip()->text(), u"0 selected"_s);
    EXPECT_FALSE(header().moveTo()->isEnabled());

    click(header().done());
    EXPECT_FALSE(home.controller().state().selection.inMode);
    shows(outside, true);
    EXPECT_EQ(header().newFolder()->geometry().right(), header().width() - 1);
}

TEST_F(HomeAllSpotsHeaderTest, TheChipCountsGroupedFromTenThousandAndMoveToNeedsASelection)
{
    StartPage& home = shown();
    // Four digits stay ungrouped, so 9999 has no comma, and 10,000 is the first of these counts to
    // get one.
    for (const auto& [count, text] :
         {std::pair{1, u"1 selected"_s}, std::pair{9999, u"9999 selected"_s}, std::pair{10000, u"10,000 selected"_s}}) {
        std::set<Uuid> ids;
        // Loops on the size of the set, since a duplicate id would not make it grow. The ids
        // belong to no stored spot, so the chip and Move to go by the selection alone.
        while (int(ids.size()) < count)
            ids.insert(Uuid::random());
        home.controller().setSelection({std::move(ids), std::nullopt, true});
        settle();
        EXPECT_EQ(header().chip()->text(), text);
        EXPECT_TRUE(header().moveTo()->isEnabled());
    }
}

TEST_F(HomeAllSpotsHeaderTest, MoveToListsTheFoldersAsWrittenThenNewFolderAndFilesTheSelection)
{
    const auto flop = storedSpot("Flop");
    StartPage& home = shown();
    click(header().select());
    home.controller().toggleSelection(flop->id());
    settle();
    EXPECT_EQ(moveMenu(), QStringList{u"New folder…"_s}) << "no divider without folders";
    // Closed so that the next moveMenu() opens it anew, with the folders made in between.
    header().moveTo()->menu()->close();

    // R&D is made before Blinds and is expected first, which a list sorted by name would get
    // wrong.
    const auto rd = folderWith("R&D", {});
    folderWith("Blinds", {});
    settle();
    const QStringList titles = moveMenu();
    // Two folders, the divider and New folder. The slices below go by position, so a wrong count
    // ends the test here.
    ASSERT_EQ(titles.size(), 4);
    // "&" is doubled so that it reads as written, not as a mnemonic.
    QStringList folders = titles.mid(0, 2);
    for (QString& title : folders)
        title.replace(u"&&"_s, u"&"_s);
    EXPECT_EQ(folders, (QStringList{u"R&D"_s, u"Blinds"_s})) << "in the folders' own order";
    EXPECT_EQ(titles.mid(2), (QStringList{u"—"_s, u"New folder…"_s}));
    // Searched for in the raw titles, where the ampersand is still doubled, and not in the list
    // cleaned up for comparison.
    chooseFromMoveMenu(int(titles.indexOf(u"R&&D"_s)));
    EXPECT_EQ(flop->folderID(), rd->id());
    // Filing the selection also ends the mode.
    EXPECT_FALSE(home.controller().state().selection.inMode);
}

TEST_F(HomeAllSpotsHeaderTest, NewFolderFromMoveToKeepsTheModeWhileTypingAndOnlySelectClosesTheField)
{
    const auto flop = storedSpot("Flop");
    StartPage& home = shown();
    windows.key = root.get();
    click(header().select());
    home.controller().toggleSelection(flop->id());
    settle();
    moveMenu();
    // There are no folders yet, so New folder stands at position 0 with no divider before it.
    chooseFromMoveMenu(0);
    auto* field = home.blockWidget(HomeBlock::Kind::newFolderEditor)->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // The field may get the focus only after some events have run, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_TRUE(home.controller().state().creatingFolder);
    // Nothing is filed yet. The state remembers that a move is due while the name is being typed,
    // and the mode stays on.
    EXPECT_TRUE(home.controller().state().pendingSelectionMove);
    EXPECT_TRUE(home.controller().state().selection.inMode);
    ASSERT_TRUE(home.blockWidget(HomeBlock::Kind::newFolderEditor));

    // Done ends the mode, which brings back the Select button clicked further down, but the field
    // stays open.
    click(header().done());
    EXPECT_TRUE(home.controller().state().creatingFolder) << "Done leaves the field alone";
    // Esc that reaches the page, not the field, which takes its own.
    QTest::keyClick(&home, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(home.controller().state().creatingFolder) << "so does Esc on the page";

    // Entering the mode again closes the field and drops the unfinished folder, so the store must
    // still have none.
    click(header().select());
    EXPECT_FALSE(home.controller().state().creatingFolder);
    EXPECT_FALSE(home.blockWidget(HomeBlock::Kind::newFolderEditor));
    store->refresh();
    EXPECT_TRUE(store->folders().empty());
}

// Writes twelve pictures: the row outside the mode, the row within it and the open menu, for two
// appearances at two scales. The checks cover the saving, not the look.
TEST_F(HomeAllSpotsHeaderTest, RendersBothStatesAndTheOpenMenuInLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    const auto flop = storedSpot("Flop");
    folderWith("Hands", {});
    folderWith("R&D", {});
    StartPage& home = shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    // Without the folder every save would fail, so the test stops here.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double scale : {1.0, 1.5}) {
            theme.setMode(mode);
            resize(1440, scale);
            // The pass before ended in selection mode. Without leaving it, the next "-out" picture
            // would show the wrong controls.
            home.controller().leaveSelectionMode();
            settleLayout();
            const QString stem = folder + u"/home-all-spots-header-%1-%2x"_s.arg(name).arg(scale);
            EXPECT_TRUE(renderOf(header()).save(stem + u"-out.png"_s));
            home.controller().enterSelectionMode();
            // With one spot selected, Move to is enabled in the picture and the chip counts one.
            home.controller().toggleSelection(flop->id());
            settleLayout();
            EXPECT_TRUE(renderOf(header()).save(stem + u"-in.png"_s));
            // The menu is a popup window of its own and not part of the header's picture, so it is
            // rendered separately.
            header().moveTo()->showMenu();
            settle();
            EXPECT_TRUE(renderOf(*header().moveTo()->menu()).save(stem + u"-menu.png"_s));
            // Closed so that the next pass does not start with a popup still open.
            header().moveTo()->menu()->close();
        }
}

} // namespace homeallspotsheadertests
