/*
 * Drives the editing that starts from a right-click on a spot, namely its menu, its rename field
 * and its tag panel, through synthetic mouse and key events, then checks the widgets, the calls
 * recorded for the owner and the stored models. A test fills the store and, where folders matter,
 * saves which are open, then calls shown(), and only then clicks, because positions are read from
 * the live block view. The helpers build on one another: rowCentre gives rightClick its target,
 * choose clicks an action in the menu that rightClick returns, and renameField waits for the field
 * that follows. Some tests also save pictures to CORVANE_RENDER_DIR.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MenuItemStyle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeCardGrid.h"
#include "Corvane/views/home/HomeDropZone.h"
#include "Corvane/views/home/HomeEntryEditing.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homeentryeditingtests {

// A separator comes out as a dash, so one list comparison checks the order of the actions and
// their grouping together.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles.push_back(action->isSeparator() ? u"—"_s : action->text());
    return titles;
}

// Compares the raw action text, so an ampersand has to be passed doubled, as the menu holds it.
// Submenus are not searched: the caller goes through the action's menu() for those. Null means no
// such action.
QAction* actionOf(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Pointer and keyboard helpers over the shared page fixture. Except for openFolders, lineOf and
// render they read the live page, so a test calls them after shown().
class HomeEntryEditingTest : public startpageviewtest::StartPageTest {
protected:
    // The spot's row, loose or in an open folder.
    QPoint rowCentre(const std::shared_ptr<SpotModel>& spot) const
    {
        // Scans the block model for the first row that carries the spot's ID and returns its
        // centre in viewport coordinates. A spot in a closed folder has no row, so this fails
        // until the folder opens.
        const HomeBlocksListModel& model = page->blockModel();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            if (index.data(HomeBlocksListModel::spotIDRole).value<Uuid>() == spot->id())
                return page->blockView()->visualRect(index).center();
        }
        // This failure does not stop the test. It goes on with the point (0, 0), so a missing menu
        // reported afterwards may only be a result of this.
        ADD_FAILURE() << "no row for " << spot->name();
        return {};
    }
    // Saves the IDs to the test's defaults. It is called before shown(), so that the page finds
    // these folders open when it loads.
    void openFolders(const std::vector<std::shared_ptr<FolderModel>>& folders)
    {
        std::set<Uuid> ids;
        for (const auto& folder : folders)
            ids.insert(folder->id());
        HomeFoldersQuery::saveOpenFolderIDs(ids, *defaults);
    }

    // A right-click as the window delivers it, so the platform's context-menu event follows.
    QMenu* rightClick(const std::shared_ptr<SpotModel>& spot)
    {
        QWidget* viewport = page->blockView()->viewport();
        // The click goes to the window and not to the viewport, so the point has to be converted
        // to root coordinates first.
        const QPoint at = viewport->mapTo(root.get(), rowCentre(spot));
        QTest::mouseClick(root->windowHandle(), Qt::RightButton, {}, at);
        settle();
        QMenu* menu = page->entryEditing().menu();
        // No menu and a hidden menu both give null, so a caller can test with one comparison
        // whether the right-click opened anything.
        return menu && menu->isVisible() ? menu : nullptr;
    }

    // An ASSERT in this helper leaves only the helper. The calling test runs on after a missing
    // menu or action, with the failure recorded.
    void choose(const std::shared_ptr<SpotModel>& spot, const QString& text)
    {
        QMenu* menu = rightClick(spot);
        ASSERT_NE(menu, nullptr);
        QAction* action = actionOf(*menu, text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        // Clicks the action's own rectangle instead of triggering it, so the menu handles the
        // press and closes itself as it would for a user.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        settle();
        // Waits until the editing object has let go of the menu. A right-click that follows could
        // otherwise get the old menu back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->entryEditing().menu(); }));
    }

    MacTextField* renameField()
    {
        // Three things have to hold before keys are sent: the field exists, it is visible and its
        // editor has the focus. If the wait runs out, the result may be null, which is why callers
        // assert on it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            MacTextField* field = page->entryEditing().renameField();
            return field && field->isVisible() && field->editor()->hasFocus();
        }));
        return page->entryEditing().renameField();
    }

    // The cast is unchecked and relies on the field being a single-line one, whose editor is a
    // QLineEdit.
    static QLineEdit& lineOf(MacTextField& field) { return *static_cast<QLineEdit*>(field.editor()); }

    void render(QWidget& widget, const QString& name)
    {
        QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
        // Twice the pixels at a device pixel ratio of 2: a widget of 200 by 100 gives an image of
        // 400 by 200, still painted in the widget's own coordinates.
        QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // The render flags below leave out the window background, and a new QImage holds undefined
        // pixels, so the theme's background colour goes in first.
        image.fill(Palette::windowBackground.resolve(theme.appearance()));
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/"_s + name + u".png"_s));
    }
};

TEST_F(HomeEntryEditingTest, ARightClickOnASpotRowOpensItsMenuExceptInSelectionMode)
{
    const auto spot = storedSpot("River");
    // One folder without the spot and one with it, both open: the row is there to click, and the
    // Move to submenu has a folder to mark and one to leave unmarked.
    openFolders({folderWith("A", {}), folderWith("R&D", {spot})});
    shown();
    QMenu* menu = rightClick(spot);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titlesOf(*menu), (QStringList{u"Open"_s, u"Open in New Tab"_s, u"—"_s, u"Select"_s, u"—"_s, u"Rename…"_s,
                                            u"Duplicate"_s, u"Tags…"_s, u"—"_s, u"Move to"_s, u"New Folder…"_s,
                                            u"Remove from folder"_s, u"—"_s, u"Delete…"_s}));
    EXPECT_TRUE(MenuItemStyle::isDestructive(*actionOf(*menu, u"Delete…"_s)));
    QMenu* moveTo = actionOf(*menu, u"Move to"_s)->menu();
    ASSERT_NE(moveTo, nullptr);
    // A folder's "&" is shown, not taken as a mnemonic; the current folder carries the checkmark.
    EXPECT_EQ(titlesOf(*moveTo), (QStringList{u"A"_s, u"R&&D"_s}));
    EXPECT_TRUE(moveTo->actions()[0]->icon().isNull());
    EXPECT_FALSE(moveTo->actions()[1]->icon().isNull());
    // The menu has to be gone before the next right-click, because rightClick returns whatever
    // visible menu the page still holds, and the check for null would then fail.
    menu->close();
    settle();

    page->controller().enterSelectionMode();
    settle();
    EXPECT_EQ(rightClick(spot), nullptr);
}

TEST_F(HomeEntryEditingTest, OpenAndDeleteFromTheMenuCallTheOwnerOnce)
{
    const auto spot = storedSpot("River");
    shown();
    choose(spot, u"Open in New Tab"_s);
    choose(spot, u"Delete…"_s);
    // Comparing the whole list checks the order and also that neither choice reached the owner
    // twice.
    EXPECT_EQ(calls.names, (std::vector<std::string>{"onOpenSpotNewTab", "onDeleteSpot"}));
    EXPECT_EQ(calls.spots, (std::vector<Uuid>{spot->id(), spot->id()}));
    // Delete… only tells the owner. The page does not remove the spot itself, so the model must
    // still be in the store.
    EXPECT_NE(store->spotModel(spot->id()), nullptr);
}

TEST_F(HomeEntryEditingTest, RenameTurnsTheNameLineIntoAFieldThatSaysWhyANameIsRefused)
{
    // A spot without a name is shown as "Untitled" in the field, while its stored name stays
    // empty.
    const auto spot = storedSpot("");
    // This name is the one that the typed "tURN PROBE" collides with below, which also shows that
    // the comparison ignores case.
    storedSpot("Turn probe");
    shown();
    for (const double ws : {1.0, 1.5}) {
        resize(1440, ws);
        choose(spot, u"Rename…"_s);
        MacTextField* field = renameField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->spec().label, u"Spot name"_s);
        EXPECT_EQ(lineOf(*field).text(), u"Untitled"_s);
        // The width follows the scale: 206 at 1.0 and 309 at 1.5.
        EXPECT_EQ(field->width(), qRound(206 * ws));
        // Over the name line of its row.
        const auto entry = page->blockView()->indexAt(rowCentre(spot));
        EXPECT_TRUE(page->blockView()->visualRect(entry).contains(field->geometry().center()));

        // An emptied field is refused on Return and stays open with a reason. The first letter
        // typed afterwards clears the reason, and the rest of the name then runs into the second
        // refusal.
        lineOf(*field).selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        settle();
        EXPECT_EQ(field->spec().error, u"Enter a name."_s);
        QTest::keyClicks(field->editor(), u"t"_s);
        settle();
        EXPECT_EQ(field->spec().error, std::nullopt);
        QTest::keyClicks(field->editor(), u"URN PROBE"_s);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        settle();
        EXPECT_EQ(field->spec().error, u"That name is taken."_s);

        // A click elsewhere on the page leaves the field open.
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(4, page->height() - 4));
        settle();
        EXPECT_TRUE(page->entryEditing().renameField());
        // Esc keeps the old name and reaches no further.
        field->editor()->setFocus();
        // Esc is pressed while the refused text is still in the field, so the empty name checked
        // below shows that neither that text nor the "Untitled" shown at the start was stored.
        QTest::keyClick(field->editor(), Qt::Key_Escape);
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->entryEditing().renameField(); }));
        EXPECT_EQ(spot->name(), "");
    }

    choose(spot, u"Rename…"_s);
    MacTextField* field = renameField();
    ASSERT_NE(field, nullptr);
    lineOf(*field).selectAll();
    QTest::keyClicks(field->editor(), u"  Flop study "_s);
    QTest::keyClick(field->editor(), Qt::Key_Return);
    settle();
    // The owner receives the text exactly as typed, spaces included, while the model ends up with
    // the trimmed name. Trimming therefore happens after the page has passed the text on.
    EXPECT_EQ(calls.renames.back(), u"  Flop study "_s);
    EXPECT_EQ(spot->name(), "Flop study");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->entryEditing().renameField(); }));
}

// Every list an entry stands in: Rename… opens one field on that entry's name line.
TEST_F(HomeEntryEditingTest, RenameOpensOneFieldOverTheEntryItWasChosenOnWhereverItStands)
{
    // One spot for each kind of place an entry can stand in. The loose one serves twice, as a row
    // and as a Recent spots card.
    const auto loose = storedSpot("Loose probe");
    const auto inOpen = storedSpot("Open probe");
    const auto inShut = storedSpot("Shut probe");
    const auto starred = storedSpot("Star probe");
    const auto draft = storedSpotAt("Draft probe", std::chrono::system_clock::now(), true);
    // This folder is left out of openFolders on purpose, so its spot has no row until the rename
    // itself opens the folder.
    const auto shut = folderWith("Shut", {inShut});
    openFolders({folderWith("Open", {inOpen}), folderWith("Starred home", {starred})});
    store->star(*starred, std::chrono::system_clock::now());
    store->refresh();
    shown();
    QWidget* viewport = page->blockView()->viewport();
    const auto& delegate = *static_cast<HomeBlockDelegate*>(page->blockView()->itemDelegate());
    // Looks in the recent cards and then in the drafts. The grid and the card are found anew on
    // each call, so no card pointer is kept from one rename to the next.
    const auto cardOf = [&](const std::shared_ptr<SpotModel>& spot) -> HomeSpotCard* {
        auto* grid = root->findChild<HomeCardGrid*>();
        for (const auto* cards : {&grid->recentCards(), &grid->draftCards()})
            for (HomeSpotCard* card : *cards)
                if (card->entry().key.spotID == spot->id())
                    return card;
        return nullptr;
    };
    // Each entry's surface in the window.
    const auto rowArea = [&](const std::shared_ptr<SpotModel>& spot) {
        // rowCentre gives a point and not an index, so the row is found again under that point to
        // get its full rectangle. Only the corner is mapped to the window, as the size stays the
        // same.
        const QRect row = page->blockView()->visualRect(page->blockView()->indexAt(rowCentre(spot)));
        return QRect(viewport->mapTo(root.get(), row.topLeft()), row.size());
    };
    // The column brought to a row first, for the pointer to reach it.
    const auto shownRowArea = [&](const std::shared_ptr<SpotModel>& spot) {
        // The key names the section as well as the spot, so the All Spots row is found even for a
        // spot that has another entry elsewhere. Without a row nothing scrolls, and rowArea then
        // reports the failure.
        const auto row = page->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()});
        if (row)
            page->blockView()->scrollTo(page->blockModel().index(*row), QAbstractItemView::EnsureVisible);
        settle();
        return rowArea(spot);
    };
    // A Starred copy is a cell inside a row and not a row of its own, so the delegate's cells are
    // searched. If there is none, the empty rectangle contains no point and the placement check
    // fails.
    const auto starredArea = [&](const std::shared_ptr<SpotModel>& spot) {
        for (int row = 0; row < page->blockModel().rowCount(); ++row)
            for (const HomeBlockDelegate::Cell& cell : delegate.cells(page->blockModel().index(row, 0)))
                if (cell.inStarred && cell.spotID == spot->id())
                    return QRect(viewport->mapTo(root.get(), cell.rect.topLeft()), cell.rect.size());
        return QRect();
    };
    const auto cardArea = [&](const std::shared_ptr<SpotModel>& spot) {
        HomeSpotCard* card = cardOf(spot);
        return card ? QRect(card->mapTo(root.get(), card->rect().topLeft()), card->size()) : QRect();
    };
    // Returns a function to be run later. The area is captured by value because that function
    // outlives this call, and it is evaluated only after the scroll, when the positions are final.
    const auto menuAt = [&](const std::function<QRect()>& area) {
        return [this, area] {
            // Cards and Starred stand at the top; a row's area brings its row into view itself.
            page->blockView()->verticalScrollBar()->setValue(0);
            settle();
            QTest::mouseClick(root->windowHandle(), Qt::RightButton, {}, area().center());
            settle();
            QMenu* menu = page->entryEditing().menu();
            ASSERT_TRUE(menu && menu->isVisible());
            QAction* rename = actionOf(*menu, u"Rename…"_s);
            ASSERT_NE(rename, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rename).center());
            settle();
        };
    };
    // start opens the rename field and area tells where the entry stands now. Both are functions
    // because scrolling, opening a folder or an earlier rename can move the entries.
    struct Case {
        const char* where;
        std::shared_ptr<SpotModel> spot;
        std::function<void()> start;
        std::function<QRect()> area;
    };
    // A spot in a closed folder offers nothing to click, so that case starts the rename through
    // the controller. Its area can still be read, because the folder is open by the time it is
    // asked for.
    const std::vector<Case> cases{
        {"a loose row", loose, menuAt([&] { return shownRowArea(loose); }), [&] { return rowArea(loose); }},
        {"a row in an open folder", inOpen, menuAt([&] { return shownRowArea(inOpen); }),
         [&] { return rowArea(inOpen); }},
        {"a row in a closed folder", inShut,
         [&] { page->controller().startRename(*inShut, HomeCardProbe::Section::allSpots); },
         [&] { return rowArea(inShut); }},
        {"a Starred copy", starred, menuAt([&] { return starredArea(starred); }), [&] { return starredArea(starred); }},
        {"a Recent spots card", loose, menuAt([&] { return cardArea(loose); }), [&] { return cardArea(loose); }},
        {"a Drafts card", draft, menuAt([&] { return cardArea(draft); }), [&] { return cardArea(draft); }},
    };
    // The label tells the rename field from other text fields in the window, and hidden ones are
    // skipped. A second field left over from an earlier rename would show up in the count.
    const auto visibleFields = [&] {
        std::vector<MacTextField*> shown;
        for (MacTextField* field : root->findChildren<MacTextField*>())
            if (field->isVisible() && field->spec().label == u"Spot name"_s)
                shown.push_back(field);
        return shown;
    };
    // Goes up on each pass, so a typed name never repeats and cannot be refused as taken. Pictures
    // are saved on the Esc passes only, so their numbers run 1, 3, 5 and so on.
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.where);
        // Read for each case and not once at the start: the loose spot is "Renamed 2" after the
        // first case, and that is the name its card must keep on Esc.
        const std::string before = test.spot->name();
        // Esc has to come first, because after a committed rename the name in before no longer
        // applies.
        for (const bool commits : {false, true}) {
            test.start();
            MacTextField* field = renameField();
            ASSERT_NE(field, nullptr);
            settle();
            ASSERT_EQ(visibleFields().size(), 1u);
            const QRect placed(field->mapTo(root.get(), QPoint()), field->size());
            EXPECT_TRUE(test.area().contains(placed.center())) << "field off its entry";
            EXPECT_TRUE(viewport->rect().contains(field->geometry())) << "field out of sight";
            if (!commits)
                render(*root, u"home-rename-on-entry-%1"_s.arg(round + 1));
            lineOf(*field).selectAll();
            const QString name = u"Renamed %1"_s.arg(++round);
            QTest::keyClicks(field->editor(), name);
            QTest::keyClick(field->editor(), commits ? Qt::Key_Return : Qt::Key_Escape);
            settle();
            EXPECT_TRUE(QTest::qWaitFor([&] { return visibleFields().empty(); }));
            EXPECT_EQ(test.spot->name(), commits ? name.toStdString() : before);
        }
    }
    // Renaming the spot in the closed folder opened that folder, and it stays open afterwards.
    EXPECT_TRUE(page->controller().state().openFolders.contains(shut->id()));
    // Giving a draft a name through its card also ends its being a draft.
    EXPECT_FALSE(draft->isDraft());
}

TEST_F(HomeEntryEditingTest, TagsOpensThePanelOnTheRowAndItsFieldAddsATag)
{
    const auto spot = storedSpot("River", {"bluff"});
    // The typed tag matches neither this spot's tag nor the one already on the row, so Return has
    // to create a new one.
    storedSpot("Other", {"Turn"});
    shown();
    choose(spot, u"Tags…"_s);
    InWindowPanelAnchor* panel = page->entryEditing().tagPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->panel().isShown(); }));
    auto* editor = root->findChild<SpotTagEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->field()->hasFieldFocus(); }));
    QTest::keyClicks(editor->field()->editor(), u"River probe"_s);
    QTest::keyClick(editor->field()->editor(), Qt::Key_Return);
    settle();
    // The new tag goes after the existing one, and its inner space and capital are kept.
    EXPECT_EQ(spot->tags(), (std::vector<std::string>{"bluff", "River probe"}));
    render(*root, u"home-tag-panel-1x-light"_s);

    // Selection mode closes the panel.
    page->controller().enterSelectionMode();
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isPresented(); }));
    EXPECT_FALSE(page->controller().state().tagEditing);
}

TEST_F(HomeEntryEditingTest, TheTagsRigOpensThePanelOnTheNamedSpotsRowWhenThePageShows)
{
    storedSpot("Other", {});
    const auto spot = storedSpot("River", {"bluff"});
    // Has to be set before shown(), since the page acts on it as it appears. The other spot is
    // stored first, so the row must be picked by name and not by position.
    rigs.tagsEditor = u"River"_s;
    shown();
    InWindowPanelAnchor* panel = page->entryEditing().tagPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->panel().isShown(); }));
    auto* editor = root->findChild<SpotTagEditor*>();
    ASSERT_NE(editor, nullptr);
    // The second value is false for the row in All Spots and true for a Starred copy.
    EXPECT_EQ(page->controller().state().tagEditing, (TagEditing{spot->id(), false}));
}

TEST_F(HomeEntryEditingTest, ACardOffersNoTagsAndAStarredCopyOpensTheTagPanelOnItself)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    for (const char* name : {"Flop", "Turn", "River"})
        spots.push_back(storedSpot(name));
    // The spot is filed in an open folder and also starred, so it stands on the page twice and the
    // panel has to choose the right one.
    openFolders({folderWith("Hands", {spots[2]})});
    store->star(*spots[2], std::chrono::system_clock::now());
    store->refresh();
    shown();
    auto* grid = root->findChild<HomeCardGrid*>();
    ASSERT_TRUE(grid && !grid->recentCards().empty());
    HomeSpotCard* card = grid->recentCards().front();
    QTest::mouseClick(root->windowHandle(), Qt::RightButton, {}, card->mapTo(root.get(), card->rect().center()));
    settle();
    QMenu* menu = page->entryEditing().menu();
    ASSERT_TRUE(menu && menu->isVisible());
    // Compared with a row's menu, a card leaves out Tags… and the group with Move to, so the
    // separators close up around what remains.
    EXPECT_EQ(titlesOf(*menu), (QStringList{u"Open"_s, u"Open in New Tab"_s, u"—"_s, u"Select"_s, u"—"_s, u"Rename…"_s,
                                            u"Duplicate"_s, u"—"_s, u"Delete…"_s}));
    menu->close();
    settle();

    // The Starred copy of the filed spot: its own menu, and the panel stands on that copy.
    const auto& delegate = *static_cast<HomeBlockDelegate*>(page->blockView()->itemDelegate());
    std::optional<QRect> starred;
    // The outer loop stops at the first row with a match. The rectangle is copied, so it stays
    // usable after the cells have gone.
    for (int row = 0; row < page->blockModel().rowCount() && !starred; ++row)
        for (const HomeBlockDelegate::Cell& cell : delegate.cells(page->blockModel().index(row, 0)))
            if (cell.inStarred && cell.spotID == spots[2]->id())
                starred = cell.rect;
    ASSERT_TRUE(starred);
    QWidget* viewport = page->blockView()->viewport();
    QTest::mouseClick(root->windowHandle(), Qt::RightButton, {}, viewport->mapTo(root.get(), starred->center()));
    settle();
    menu = page->entryEditing().menu();
    ASSERT_TRUE(menu && menu->isVisible());
    QAction* tags = actionOf(*menu, u"Tags…"_s);
    ASSERT_NE(tags, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tags).center());
    settle();
    EXPECT_EQ(page->controller().state().tagEditing, (TagEditing{spots[2]->id(), true}));
    InWindowPanelAnchor* panel = page->entryEditing().tagPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->panel().isShown(); }));
    // One editor only: the same spot's row in the folder must not open a panel of its own.
    EXPECT_EQ(root->findChildren<SpotTagEditor*>().size(), 1);
    // The widget the panel hangs from covers exactly the Starred cell, which rules out the row in
    // the folder.
    EXPECT_EQ(panel->presenting()->geometry(), *starred);
}

TEST_F(HomeEntryEditingTest, RendersTheMenusInLightAndDarkAtTwoScales)
{
    const auto spot = storedSpot("River");
    openFolders({folderWith("A", {}), folderWith("B", {spot})});
    const auto other = storedSpot("Turn");
    shown();
    page->controller().handleEntryClick(other->id(), true, Qt::ControlModifier);
    // Menus take the application's palette, as in the running program.
    const ApplicationPalette palette(theme);
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            // Theme and scale are set before the right-click, so the menu opens with both in
            // force.
            theme.setMode(mode);
            resize(1440, ws);
            QMenu* menu = rightClick(spot);
            ASSERT_NE(menu, nullptr);
            render(*menu, u"home-spot-menu-%1x-%2"_s.arg(ws).arg(name));
            QMenu* moveTo = actionOf(*menu, u"Move to"_s)->menu();
            // Opened directly at the menu's top right corner, so the picture does not depend on
            // the pointer resting on Move to.
            moveTo->popup(menu->mapToGlobal(menu->rect().topRight()));
            settle();
            render(*moveTo, u"home-spot-menu-move-to-%1x-%2"_s.arg(ws).arg(name));
            moveTo->close();
            menu->close();
            settle();
        }
}

TEST_F(HomeEntryEditingTest, RendersTheRenameFieldWithAndWithoutAReasonInLightAndDarkAtTwoScales)
{
    const auto spot = storedSpot("River probe", {"bluff"});
    // Takes the name, so that typing "turn" below is refused and the field shows its reason for
    // the second picture.
    storedSpot("Turn");
    shown();
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            resize(1200, ws);
            choose(spot, u"Rename…"_s);
            MacTextField* field = renameField();
            ASSERT_NE(field, nullptr);
            render(*root, u"home-rename-field-%1x-%2"_s.arg(ws).arg(name));
            // The drop zone, kept through its card's rebuild, has grown with the scale too.
            const auto* zone = root->findChild<HomeDropZone*>();
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(zone->height(), zone->sizeHint().height()) << "at " << ws;
            lineOf(*field).selectAll();
            QTest::keyClicks(field->editor(), u"turn"_s);
            QTest::keyClick(field->editor(), Qt::Key_Return);
            settle();
            render(*root, u"home-rename-field-reason-%1x-%2"_s.arg(ws).arg(name));
            // Esc drops the refused name and closes the field, so the next pass can open it again
            // on the unchanged spot.
            QTest::keyClick(field->editor(), Qt::Key_Escape);
            settle();
        }
}

} // namespace homeentryeditingtests
