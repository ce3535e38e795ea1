/*
 * Tests the folder name field in its two uses, as the row that makes a new folder and as the field
 * that renames an existing one. Typing goes into the line edit, and the results are read back from
 * the controller's state and from the folders in the store. Return or a loss of focus commits the
 * trimmed name, while Esc or a blank new name just closes the field. The new-folder row is a
 * widget of the page's block list, so the page has to be shown before openField is called.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/views/home/HomeAllSpotsHeader.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeFolderNameField.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homefoldernamefieldtests {

class HomeFolderNameFieldTest : public startpageviewtest::StartPageTest {
protected:
    // Null while the list has no new-folder block, which is how the tests see that the field has
    // closed.
    HomeNewFolderEditor* editorRow() const
    {
        return qobject_cast<HomeNewFolderEditor*>(page->blockWidget(HomeBlock::Kind::newFolderEditor));
    }

    // Opens the field and waits for it to take the keys.
    QLineEdit* openField(bool movingSelection)
    {
        page->controller().startNewFolder(movingSelection);
        settle();
        HomeNewFolderEditor* row = editorRow();
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The null result lets the caller stop its own test instead.
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        auto* field = qobject_cast<QLineEdit*>(row->nameField()->editor());
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        return field;
    }

    std::vector<std::string> folderNames()
    {
        // Refreshes first, so the names reflect what has been stored and not an earlier list.
        store->refresh();
        std::vector<std::string> names;
        for (const auto& folder : store->folders())
            names.push_back(folder->name());
        return names;
    }
};

TEST_F(HomeFolderNameFieldTest, TheNewFolderFieldIsNamedPromptedAndSizedToTheScale)
{
    shown();
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        resize(1440, ws);
        // Ends the creation left open by the pass before, so the field is started again at the new
        // scale.
        page->controller().cancelFolderCreation();
        openField(false);
        HomeNewFolderEditor* row = editorRow();
        ASSERT_TRUE(row);
        const MacTextField::Spec& spec = row->nameField()->field()->spec();
        EXPECT_EQ(spec.label, u"Folder name"_s);
        EXPECT_EQ(spec.prompt, u"New Folder"_s);
        EXPECT_EQ(spec.size, MacControlSize::small);
        // At 1.5 the field is 285 wide, the chevron 15 and the gap between them 12.
        EXPECT_EQ(row->nameField()->width(), std::lround(190 * ws));
        EXPECT_EQ(row->chevronRect().width(), std::lround(10 * ws));
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. With a chevron
        // 10 wide at x 0, right() is 9, and a field at 18 gives 18 - 9 - 1 = 8.
        EXPECT_EQ(row->nameField()->geometry().left() - row->chevronRect().right() - 1, std::lround(8 * ws));
    }
    QLineEdit* field = openField(false);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"River"_s);
    EXPECT_EQ(page->controller().state().newFolderDraft, u"River"_s);
    // The pointer from before this call is read afterwards, so the check covers the same line
    // edit, still holding "River" until the second start.
    openField(true);
    EXPECT_TRUE(field->text().isEmpty()) << "a second start empties the field shown";
}

TEST_F(HomeFolderNameFieldTest, ReturnMakesOneTrimmedOpenFolderAndTheFocusLossAfterItNoSecond)
{
    StartPage& home = shown();
    QLineEdit* field = openField(false);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"  Openers  "_s);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    // Closing the row on Return also takes the focus from the field. A single name in the list
    // shows that this did not commit a second time.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"Openers"});
    EXPECT_FALSE(editorRow());
    const Uuid id = store->folders().front()->id();
    // The new folder is open on the page and also saved as open, so it would be open again at the
    // next load.
    EXPECT_TRUE(home.controller().state().openFolders.contains(id));
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).contains(id));
}

TEST_F(HomeFolderNameFieldTest, EscAndBlankNamesOnlyCloseTheFieldAndEscStaysInIt)
{
    const auto flop = storedSpot("Flop");
    StartPage& home = shown();
    windows.key = root.get();
    // A real name dropped with Esc, then spaces only and nothing at all confirmed with Return.
    // None of the three may create a folder.
    for (const auto& [typed, key] : {std::pair{u"River"_s, Qt::Key_Escape}, std::pair{u"   "_s, Qt::Key_Return},
                                     std::pair{QString(), Qt::Key_Return}}) {
        SCOPED_TRACE(typed.toStdString());
        // Selection mode serves as the witness: an Esc that went past the field to the page would
        // end it, and the chosen spot would be lost.
        home.controller().enterSelectionMode();
        home.controller().toggleSelection(flop->id());
        QLineEdit* field = openField(true);
        ASSERT_TRUE(field);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, key);
        settle();
        EXPECT_FALSE(editorRow());
        EXPECT_TRUE(home.controller().state().selection.inMode) << "the field took the key for itself";
        EXPECT_EQ(home.controller().state().selection.ids, std::set<Uuid>{flop->id()});
        EXPECT_TRUE(folderNames().empty());
    }
}

TEST_F(HomeFolderNameFieldTest, AClickOnARowCommitsTheNameWhileTheHeadersButtonsLeaveItBeingTyped)
{
    const auto flop = storedSpot("Flop");
    const auto turn = storedSpot("Turn");
    StartPage& home = shown();
    home.controller().enterSelectionMode();
    home.controller().toggleSelection(flop->id());
    QLineEdit* field = openField(true);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"Batch"_s);
    HomeAllSpotsHeader* header = home.allSpotsHeader();
    ASSERT_TRUE(header);
    // A press on a header button must neither commit the half-typed name nor keep the focus, so
    // the folder is still being created and none is stored yet.
    QTest::mouseClick(header->done(), Qt::LeftButton, {}, header->done()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); })) << "the header hands the keys back";
    EXPECT_TRUE(home.controller().state().creatingFolder);
    EXPECT_TRUE(folderNames().empty());
    home.controller().enterSelectionMode();
    home.controller().startNewFolder(false);
    // Starting again empties the field, so "Batch" is typed from scratch and does not end up
    // doubled.
    field = openField(false);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"Batch"_s);

    // Looked up only now, because the new-folder row in the list can shift the spot rows.
    const auto row = rowRect(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, turn->id()});
    ASSERT_TRUE(row);
    // Pressing a row takes the focus away from the field, and here that commits the name, unlike a
    // press on the header.
    QTest::mouseClick(home.blockView()->viewport(), Qt::LeftButton, {}, row->center());
    settle();
    EXPECT_EQ(folderNames(), std::vector<std::string>{"Batch"});
    EXPECT_FALSE(home.controller().state().creatingFolder);
}

TEST_F(HomeFolderNameFieldTest, TheRenameFieldShowsTheNameCommitsOnReturnOrFocusLossAndEscKeepsTheOldName)
{
    const auto hands = folderWith("Hands", {});
    StartPage& home = shown();
    StartPageController& controller = home.controller();
    struct Case {
        const char* what;
        QString typed;
        std::optional<Qt::Key> key;
        std::string expected;
    };
    // The cases share one folder and build on each other: Return turns "Hands" into "Flops", Esc
    // leaves "Flops" alone, and the focus loss makes it "Rivers". Reordering them would break the
    // expected names.
    for (const Case& c :
         {Case{"Return", u" Flops "_s, Qt::Key_Return, "Flops"}, Case{"Esc", u"Turns"_s, Qt::Key_Escape, "Flops"},
          Case{"focus loss", u"Rivers"_s, std::nullopt, "Rivers"}}) {
        SCOPED_TRACE(c.what);
        // A window of its own, apart from the page, with a second line edit for the focus to move
        // to. The layout hands both fields to this window, which deletes them when the pass ends.
        QWidget other;
        auto* layout = new QVBoxLayout(&other);
        HomeFolderNameField* rename = HomeFolderNameField::forRename(controller, hands->id(), theme);
        auto* elsewhere = new QLineEdit;
        layout->addWidget(rename);
        layout->addWidget(elsewhere);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_EQ(rename->field()->spec().prompt, std::nullopt);
        // The field was built before the rename began, so it has to be refreshed to pick up the
        // folder's current name.
        controller.beginFolderRename(hands->id());
        rename->field()->refresh();
        auto* editor = qobject_cast<QLineEdit*>(rename->editor());
        EXPECT_EQ(editor->text(), QString::fromStdString(hands->name()));
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        if (c.key)
            QTest::keyClick(editor, *c.key);
        else
            elsewhere->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(controller.state().renamingFolderID);
        EXPECT_EQ(hands->name(), c.expected);
    }
}

TEST_F(HomeFolderNameFieldTest, RendersTheNewFolderAndRenameFieldsInLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    const auto hands = folderWith("Hands", {});
    StartPage& home = shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            resize(1440, ws);
            // The holder window shown in the pass before may have taken the activation, and
            // openField waits for a focus that only an active window can give.
            root->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(root.get()));
            home.controller().cancelFolderCreation();
            QLineEdit* field = openField(false);
            ASSERT_TRUE(field);
            QTest::keyClicks(field, u"Openers"_s);
            settle();
            const QString stem = folder + u"/home-folder-name-%1-%2x"_s.arg(name).arg(ws);
            EXPECT_TRUE(renderOf(*editorRow()).save(stem + u"-new.png"_s));

            // The rename field is drawn outside the page here, so its holder gets a
            // WorkspaceContext of its own to carry the scale, and a filled surface as background.
            QWidget holder;
            (new WorkspaceContext(&holder))->setScale(ws);
            auto* layout = new QVBoxLayout(&holder);
            home.controller().beginFolderRename(hands->id());
            layout->addWidget(HomeFolderNameField::forRename(home.controller(), hands->id(), theme));
            holder.setPalette(QPalette(Palette::surface.resolve(theme.appearance())));
            holder.setAutoFillBackground(true);
            holder.show();
            settle();
            EXPECT_TRUE(renderOf(holder).save(stem + u"-rename.png"_s));
            // The controller outlives the holder, so the rename is ended here. The next pass would
            // otherwise start with the folder still being renamed.
            home.controller().cancelFolderRename();
        }
}

} // namespace homefoldernamefieldtests

namespace homefoldernamefieldtests {

TEST_F(HomeFolderNameFieldTest, ADoubleClickOnAFolderNameOpensItsRenameFieldFocusedAndReturnRenamesIt)
{
    const auto hands = folderWith("Hands", {});
    // A second folder that already has the name the last case types. Folder names may repeat, so
    // that rename must still go through.
    folderWith("River", {});
    const auto flop = storedSpot("Flop");
    StartPage& home = shown();
    windows.key = root.get();
    // Set again at the start of each pass and compared at its end: neither the double-click, the
    // typing nor the closing key may change which spots are selected.
    const HomeSelection::State selected{{flop->id()}, flop->id(), false};
    struct Case {
        const char* what;
        QString typed;
        std::optional<Qt::Key> key;
        std::string expected;
    };
    // The cases run on the same folder, so the name left by one is the starting name of the next.
    for (const Case& c :
         {Case{"Return", u"  Flops "_s, Qt::Key_Return, "Flops"}, Case{"Esc", u"Turns"_s, Qt::Key_Escape, "Flops"},
          Case{"another field takes the keys", u"River"_s, std::nullopt, "River"}}) {
        SCOPED_TRACE(c.what);
        home.controller().setSelection(selected);
        const auto row = rowRect(hands->id());
        ASSERT_TRUE(row);
        const auto& delegate = *static_cast<HomeBlockDelegate*>(home.blockView()->itemDelegate());
        // Asked for on each pass, since the name's rectangle can change with its text. The
        // double-click has to land on the name and not just somewhere on the row.
        const QRect name = delegate.folderNameRect(home.blockView()->indexAt(row->center()));
        ASSERT_TRUE(row->contains(name));
        QTest::mouseDClick(home.blockView()->viewport(), Qt::LeftButton, {}, name.center());
        settle();
        HomeFolderNameField* rename = home.folderRenameField();
        ASSERT_TRUE(rename);
        EXPECT_EQ(home.controller().state().renamingFolderID, hands->id());
        EXPECT_EQ(rename->width(), 190);
        EXPECT_TRUE(row->contains(rename->geometry().center()));
        auto* editor = qobject_cast<QLineEdit*>(rename->editor());
        EXPECT_EQ(editor->text(), QString::fromStdString(hands->name()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        if (c.key)
            QTest::keyClick(editor, *c.key);
        else
            home.searchRow()->field()->editor()->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(home.controller().state().renamingFolderID);
        // The page may drop the field or only hide it, and either counts as closed.
        EXPECT_FALSE(home.folderRenameField() && home.folderRenameField()->isVisible());
        EXPECT_EQ(hands->name(), c.expected);
        EXPECT_EQ(home.controller().state().selection, selected) << "Esc stayed in the field";
    }
}

} // namespace homefoldernamefieldtests
