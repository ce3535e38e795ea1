/*
 * Drives the Home pane of a real settings window with synthetic mouse and key events, then checks
 * the lines on screen, the stored tag lists and the tags on the spots. The fixture owns the
 * preferences, the settings object and the window, while the store, its container, the recorded
 * events and the save switches come from the spot store's test support. A test puts spots and
 * preference values in place, calls openPane, and from then on finds widgets through the live
 * window. Lookups go by visible or accessible text, so a changed label breaks the selectors as
 * well as the expectations.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/SettingsCard.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowChrome.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/TagNameChip.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/DefaultLocaleScope.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace corvane;
using namespace corvane::spotstoretest;
using namespace Qt::StringLiterals;

namespace {

using HomeTags = std::vector<std::string>;

// The settings window on its Home pane over a library of its own, in an English locale.
class HomePaneTest : public SpotStoreTest {
protected:
    // The pending pane request is shared by the whole process, so one left by an earlier test is
    // dropped before a window can pick it up. The locale is set before any widget exists.
    // AppSettings gets a callback that ignores appearance changes.
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        defaults = file.open();
        settings = std::make_unique<AppSettings>(*defaults, [](std::optional<AppSettings::Appearance>) {});
    }

    // The window goes first because it was built over the settings, the preferences and the store;
    // the base teardown comes last. The locale is set to C and not to a remembered one.
    void TearDown() override
    {
        view.reset();
        settings.reset();
        QLocale::setDefault(QLocale::c());
        SettingsPaneRequests::shared().setPending(std::nullopt);
        SpotStoreTest::TearDown();
    }

    // A second call in one test stands for closing and reopening settings: the old window is
    // destroyed first, and what the new one shows must come from the store and the preferences. A
    // failed ASSERT here leaves this helper, not the test that called it.
    void openPane()
    {
        view.reset();
        // Comes before the pane is installed, so that the pane starts from the spots the test has
        // just saved.
        store->refresh();
        view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{*defaults, theme, {}});
        installSettingsPanes(*view, *settings,
                             {.spots = store.get(), .undo = nullptr, .updates = nullptr, .usageData = nullptr});
        view->setPane(SettingsPane::home);
        view->resize(760, 700);
        view->show();
        // Widgets get the keyboard focus only in an active window, and the focus ring test waits
        // for hasFocus().
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // A spot made a number of hours ago.
    std::shared_ptr<SpotModel> homeSpot(const std::string& name, HomeTags tags, int hoursAgo)
    {
        auto spot = storedSpot(name, std::move(tags));
        // The age matters: when two spots spell a tag differently, the older one names its line.
        spot->setCreatedAt(std::chrono::system_clock::now() - std::chrono::hours(hoursAgo));
        // Saved straight through the context. The renaming test expects the saves counter to be 0
        // after three of these calls, so set-up must not be counted there.
        container->mainContext().save();
        return spot;
    }

    // Looked up again on each call, so no pointer is kept across a reopened window. Needs openPane
    // to have run, as view is dereferenced.
    HomeTagManager* manager() const { return view->paneFrame()->findChild<HomeTagManager*>(); }
    // Reads what was written, independently of what is shown. A key that was never set and a key
    // holding an empty list both come back as an empty list.
    QStringList stored(const char* key) const
    {
        return defaults->stringList(QString::fromLatin1(key)).value_or(QStringList());
    }

    // The tag lines' names, counts and button names, top to bottom.
    QStringList lines(SettingsSection* section) const
    {
        // Runs queued events, such as layout requests, because the y positions read below are
        // right only once the rows are laid out.
        QCoreApplication::processEvents();
        std::vector<std::pair<int, QString>> found;
        for (SettingsRowChrome* line : section->card()->findChildren<SettingsRowChrome*>()) {
            // Hidden rows are still children and would be found too, so visibility is checked
            // against the section.
            if (!line->isVisibleTo(section))
                continue;
            auto* chip = line->findChild<TagNameChip*>();
            if (!chip)
                continue;
            // Name, texts, then buttons, for example "Flop draw | 0 spots | Remove Flop draw". A
            // button's accessible name wins over its text.
            QStringList parts{chip->name()};
            for (SettingsText* text : line->findChildren<SettingsText*>())
                parts << text->text();
            for (QAbstractButton* button : line->findChildren<QAbstractButton*>())
                parts << (button->accessibleName().isEmpty() ? button->text() : button->accessibleName());
            // findChildren follows the widget tree and not the screen, so each line is kept with
            // its y position and sorted by it.
            found.emplace_back(line->mapTo(section, QPoint()).y(), parts.join(u" | "_s));
        }
        std::ranges::sort(found);
        QStringList shown;
        for (const auto& [y, text] : found)
            shown << text;
        return shown;
    }
    QStringList tagLines() const { return lines(manager()->tagsSection()); }
    QStringList archivedLines() const
    {
        // A hidden section gives an empty list even if it still holds rows, which is what a user
        // would see.
        return manager()->archivedSection()->isVisibleTo(view.get()) ? lines(manager()->archivedSection())
                                                                     : QStringList();
    }

    // Takes the first visible button whose accessible name or text matches exactly, so the name
    // should be unique in the pane. Gives null when there is none.
    QAbstractButton* lineButton(const QString& accessibleName) const
    {
        QCoreApplication::processEvents();
        for (QAbstractButton* button : view->paneFrame()->findChildren<QAbstractButton*>())
            if ((button->accessibleName() == accessibleName || button->text() == accessibleName) &&
                button->isVisibleTo(view.get()))
                return button;
        return nullptr;
    }
    // Automatic chips are passed over because they carry names a user's tag can have too, such as
    // "turn" or "river"; without that check the wrong chip could be clicked.
    TagNameChip* chip(const QString& name) const
    {
        QCoreApplication::processEvents();
        for (TagNameChip* found : view->paneFrame()->findChildren<TagNameChip*>())
            if (found->name() == name && found->look() != TagNameChip::Look::automatic &&
                found->isVisibleTo(view.get()))
                return found;
        return nullptr;
    }
    // Null means either that no alert is open or that the open one has no button with this exact
    // title.
    static QAbstractButton* alertButton(ConfirmationAlert& alert, const QString& title)
    {
        if (QMessageBox* box = alert.box())
            for (QAbstractButton* button : box->buttons())
                if (button->text() == title)
                    return button;
        return nullptr;
    }

    // Types real keys so that the field's own handling runs, then commits by Return or by the Add
    // button. Nothing clears the field first, so a second call relies on the earlier add having
    // emptied it.
    void typeNewTag(const QString& text, bool pressReturn)
    {
        auto* editor = qobject_cast<QLineEdit*>(manager()->newTagField()->editor());
        editor->setFocus();
        QTest::keyClicks(editor, text);
        if (pressReturn)
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::mouseClick(lineButton(u"Add"_s), Qt::LeftButton);
    }

    // Renaming starts with a double click on the chip. renameField() is null while no name is
    // being edited, so the last check proves that the editor opened, and the tests use the same
    // call to see that it closed.
    void startRenaming(const QString& name)
    {
        TagNameChip* shown = chip(name);
        ASSERT_TRUE(shown);
        QTest::mouseDClick(shown, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_TRUE(manager()->renameField());
    }
    QLineEdit* renameEditor() const { return qobject_cast<QLineEdit*>(manager()->renameField()->editor()); }
    // The editor opens holding the old name, so it is cleared with Backspace first. With an empty
    // text the field is left empty, which typing alone could not bring about.
    void typeRename(const QString& text)
    {
        QLineEdit* editor = renameEditor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    // The spots are sorted so that a test need not know their order in recents(), but the tags
    // within a spot keep theirs. A spot without tags sorts first.
    std::vector<HomeTags> spotTags() const
    {
        std::vector<HomeTags> all;
        for (const auto& spot : store->recents())
            all.push_back(spot->tags());
        std::ranges::sort(all);
        return all;
    }

    // Members are destroyed in reverse order, so the window would go before the settings and the
    // theme, and the preferences before the file they were opened from.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    Theme theme{ThemeMode::light};
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<CorvaneSettingsView> view;
};

// Expected once for each tag that is really new. Typing a known name again or bringing back an
// archived one must record nothing.
const AnalyticsEvent tagCreated = AnalyticsEvent::folderOrTagCreated(AnalyticsEvent::Kind::tag);

TEST_F(HomePaneTest, AnEmptyLibraryShowsNoTagsOnlyTheAddLineAndNoArchivedSection)
{
    openPane();
    ASSERT_TRUE(manager());
    EXPECT_EQ(manager()->usage()->text(), u"0 in use · 0 unused"_s);
    // Index 0 is the order by name, which applies when no choice is stored.
    EXPECT_EQ(manager()->order()->spec().chosen, std::vector<int>{0});
    EXPECT_TRUE(tagLines().isEmpty());
    EXPECT_TRUE(manager()->newTagField()->isVisibleTo(view.get()));
    EXPECT_FALSE(manager()->archivedSection()->isVisibleTo(view.get()));
    EXPECT_EQ(manager()->tagsSection()->headerTitle()->text(), u"TAGS"_s);
    auto* footer = manager()->tagsSection()->footer()->findChild<SettingsText*>();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text(), u"Double-click a tag to rename it; every spot follows."_s);
}

// The steps build on each other: each one starts from the lists that the one before it left
// behind.
TEST_F(HomePaneTest, AddStoresANewTrimmedCutTagOnceAndRestoresAnArchivedOneAsArchived)
{
    // The key is spelled out here but read back through the registry's constant, so a changed key
    // name would make this test fail instead of silently losing stored lists.
    defaults->setStringList(u"homeArchivedTags"_s, {u"Bluff"_s});
    openPane();
    // The outer spaces go and the inner one stays.
    typeNewTag(u" Flop draw "_s, true);
    EXPECT_EQ(stored(HomeTagRegistry::knownTagsKey), QStringList{u"Flop draw"_s});
    EXPECT_EQ(tagLines(), QStringList{u"Flop draw | 0 spots | Remove Flop draw"_s});
    EXPECT_EQ(events, std::vector<AnalyticsEvent>{tagCreated});
    EXPECT_TRUE(qobject_cast<QLineEdit*>(manager()->newTagField()->editor())->text().isEmpty());

    // Names are compared without regard to case: the first spelling stays, nothing is added and no
    // event is recorded.
    typeNewTag(u"FLOP DRAW"_s, false);
    EXPECT_EQ(stored(HomeTagRegistry::knownTagsKey), QStringList{u"Flop draw"_s});
    EXPECT_EQ(events.size(), 1u);
    // The pane keeps the typed text in its own state as well, and a duplicate must empty that just
    // as a successful add does.
    EXPECT_TRUE(static_cast<HomePane&>(*view->paneContent(SettingsPane::home)).tagState().newTag.isEmpty());

    // 45 characters are typed and 40 are stored; the rest is cut off without refusing the tag.
    typeNewTag(QString(45, u'x'), true);
    EXPECT_EQ(stored(HomeTagRegistry::knownTagsKey), (QStringList{u"Flop draw"_s, QString(40, u'x')}));

    // An archived name typed in another case leaves the archive and joins the known tags as
    // "Bluff", the stored spelling. The event count stays at 2, for "Flop draw" and the row of
    // x's.
    typeNewTag(u"bLUFF"_s, true);
    EXPECT_TRUE(stored(HomeTagRegistry::archivedTagsKey).isEmpty());
    EXPECT_TRUE(stored(HomeTagRegistry::knownTagsKey).contains(u"Bluff"_s));
    EXPECT_EQ(events.size(), 2u);

    // A comma is part of a name, and the tag is still there after the window opens again.
    typeNewTag(u"3bet, BB"_s, true);
    openPane();
    EXPECT_TRUE(chip(u"3bet, BB"_s));
    // The four are "Flop draw", the forty x's, "Bluff" and "3bet, BB"; no spot wears them.
    EXPECT_EQ(manager()->usage()->text(), u"0 in use · 4 unused"_s);
}

TEST_F(HomePaneTest, CountsTakeTheOlderSpotsSpellingAndLeaveArchivedTagsOut)
{
    // "Bluff" is 5 hours old and "bluff" 1 hour, so the line reads "Bluff" and counts both spots.
    homeSpot("Old", {"Bluff", "river"}, 5);
    homeSpot("New", {"bluff"}, 1);
    homeSpot("Hidden", {"cooler"}, 2);
    // The archive says "Cooler" and the spot "cooler", yet they are one tag. It keeps its count of
    // 1 in the archived section and is missing from the usage line, where Bluff and river make "2
    // in use".
    defaults->setStringList(u"homeArchivedTags"_s, {u"Cooler"_s});
    openPane();
    EXPECT_EQ(tagLines(), (QStringList{u"Bluff | 2 spots | Archive Bluff"_s, u"river | 1 spot | Archive river"_s}));
    EXPECT_EQ(manager()->usage()->text(), u"2 in use · 0 unused"_s);
    EXPECT_EQ(archivedLines(), QStringList{u"Cooler | 1 spot | Restore Cooler | Delete Cooler for good"_s});
}

// The scope replaces the English locale from SetUp and is declared before openPane, so the lines
// are sorted under the C locale.
TEST_F(HomePaneTest, TheTagManagerListsDigitsByValueInTheCLocale)
{
    // C.UTF-8 is what a bare Debian runs the program in.
    const test::DefaultLocaleScope scope(QLocale::c());
    homeSpot("One", {"tag10", "tag2"}, 2);
    homeSpot("Two", {"Tag1"}, 1);
    openPane();
    // Comparing by character code would give Tag1, tag10, tag2. Here the numbers count as 1, 2 and
    // 10, and case plays no part.
    EXPECT_EQ(tagLines(), (QStringList{u"Tag1 | 1 spot | Archive Tag1"_s, u"tag2 | 1 spot | Archive tag2"_s,
                                       u"tag10 | 1 spot | Archive tag10"_s}));
}

TEST_F(HomePaneTest, RenamingRewritesEverySpotOrChangesNothing)
{
    // "river" is the older spelling, so that is the chip to look for even though the second spot
    // says "RIVER".
    homeSpot("One", {"river", "a"}, 3);
    homeSpot("Two", {"RIVER", "b"}, 2);
    homeSpot("Three", {"b"}, 1);
    openPane();

    // The unchanged name, an empty and a blank field change nothing.
    for (const QString& typed : {u"river"_s, QString(), u"   "_s}) {
        startRenaming(u"river"_s);
        typeRename(typed);
        QTest::keyClick(renameEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(manager()->renameField());
        // Even the unchanged name must not reach a save, so the counter is checked after every
        // round.
        EXPECT_EQ(saves, 0) << typed.toStdString();
    }
    // Escape, then the focus going elsewhere, writes nothing.
    startRenaming(u"river"_s);
    typeRename(u"Street"_s);
    QTest::keyClick(renameEditor(), Qt::Key_Escape);
    // The new-tag field is empty, so Add has nothing to store; the click is there to see that
    // leaving the cancelled editor does not commit "Street" after all.
    QTest::mouseClick(lineButton(u"Add"_s), Qt::LeftButton);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(chip(u"river"_s));

    startRenaming(u"river"_s);
    // A change of case alone is a real rename: both spellings become "River", and the tag keeps
    // its place within each spot.
    typeRename(u"River"_s);
    QTest::keyClick(renameEditor(), Qt::Key_Return);
    EXPECT_EQ(spotTags(), (std::vector<HomeTags>{{"River", "a"}, {"River", "b"}, {"b"}}));
    EXPECT_TRUE(chip(u"River"_s));

    // Onto another tag: one line counting the spots that wore either.
    startRenaming(u"a"_s);
    typeRename(u"b"_s);
    QTest::keyClick(renameEditor(), Qt::Key_Return);
    // The first spot's "a" became "b", and the other two wore "b" already, which makes 3. "b"
    // comes before "River" because case is ignored; by character code the capital would come
    // first.
    EXPECT_EQ(tagLines(), (QStringList{u"b | 3 spots | Archive b"_s, u"River | 2 spots | Archive River"_s}));
}

TEST_F(HomePaneTest, AFocusedChipShowsItsRingAndReturnStartsRenamingIt)
{
    homeSpot("One", {"turn"}, 1);
    openPane();
    TagNameChip* shown = chip(u"turn"_s);
    ASSERT_TRUE(shown);
    // StrongFocus lets the chip take the focus by Tab as well as by click.
    EXPECT_EQ(shown->focusPolicy(), Qt::StrongFocus);
    shown->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([shown] { return shown->hasFocus(); }));
    // Searched under the chip's parent: a child of the chip would be clipped to the chip's own
    // rectangle and could not surround it.
    auto* ring = shown->parentWidget()->findChild<FocusRingOverlay*>();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->geometry().contains(shown->geometry()));
    QTest::keyClick(shown, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(manager()->renameField());
    EXPECT_EQ(renameEditor()->text(), u"turn"_s);
    // The focus may arrive after the editor appears, hence the wait; the name must be ready to
    // type over without another click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return renameEditor()->hasFocus(); }));
    QTest::keyClick(renameEditor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(manager()->renameField());
    // Looked up again rather than through shown, since that pointer may belong to a line that has
    // been replaced.
    EXPECT_TRUE(chip(u"turn"_s));
}

TEST_F(HomePaneTest, ARenameWhoseSaveFailsLeavesSpotsListsAndLinesAsTheyWere)
{
    homeSpot("One", {"river"}, 2);
    defaults->setStringList(u"homeKnownTags"_s, {u"river"_s});
    openPane();
    const QStringList before = tagLines();
    // Switched on only after the spot was saved and the pane opened, so the rename is the save
    // that fails.
    failSaves = true;
    startRenaming(u"river"_s);
    typeRename(u"Street"_s);
    QTest::keyClick(renameEditor(), Qt::Key_Return);
    failSaves = false;
    // Refreshing after the failure shows that the old tag is what the store really holds, not just
    // what was left on screen.
    store->refresh();
    EXPECT_EQ(spotTags(), std::vector<HomeTags>{{"river"}});
    // The known list must not run ahead of the spots: had it been rewritten before the failed
    // save, it would say "Street" here.
    EXPECT_EQ(stored(HomeTagRegistry::knownTagsKey), QStringList{u"river"_s});
    EXPECT_EQ(tagLines(), before);
    // The error is still reported after the refresh, so the user can learn that the rename did not
    // happen.
    EXPECT_TRUE(store->saveError());
}

TEST_F(HomePaneTest, ArchivingAsksFirstAndCancelChangesNothing)
{
    // One spot wears "bluff" and three wear "flop", so the alert is checked with both its singular
    // and its plural wording.
    homeSpot("One", {"bluff"}, 3);
    homeSpot("Two", {"flop"}, 2);
    homeSpot("Three", {"flop"}, 1);
    homeSpot("Four", {"flop"}, 1);
    openPane();
    QTest::mouseClick(lineButton(u"Archive flop"_s), Qt::LeftButton);
    ASSERT_TRUE(view->context().archiveAlert().box());
    EXPECT_EQ(view->context().archiveAlert().box()->informativeText(),
              u"3 spots wear this tag. It will disappear from Home, search and the Tags… editor — the spots keep it, "
              u"and you can restore it from Archived tags."_s);
    QTest::mouseClick(alertButton(view->context().archiveAlert(), u"Cancel"_s), Qt::LeftButton);
    // Cancel has to clear the pending prompt as well as close the box.
    EXPECT_EQ(view->context().archivePrompt(), std::nullopt);
    EXPECT_TRUE(stored(HomeTagRegistry::archivedTagsKey).isEmpty());

    QTest::mouseClick(lineButton(u"Archive bluff"_s), Qt::LeftButton);
    ASSERT_TRUE(view->context().archiveAlert().box());
    EXPECT_EQ(view->context().archiveAlert().box()->text(), u"Archive “bluff”?"_s);
    EXPECT_TRUE(view->context().archiveAlert().box()->informativeText().startsWith(u"1 spot wears this tag."_s));
    // Return presses the box's default button, which has to be the archiving one.
    QTest::keyClick(view->context().archiveAlert().box(), Qt::Key_Return);
    EXPECT_EQ(stored(HomeTagRegistry::archivedTagsKey), QStringList{u"bluff"_s});
    EXPECT_EQ(tagLines(), QStringList{u"flop | 3 spots | Archive flop"_s});
    EXPECT_EQ(archivedLines(), QStringList{u"bluff | 1 spot | Restore bluff | Delete bluff for good"_s});
    // Archiving changes the stored list and leaves the spot alone. {"bluff"} sorts before
    // {"flop"}, so it is the first entry.
    EXPECT_EQ(spotTags().front(), HomeTags{"bluff"});
}

TEST_F(HomePaneTest, DeleteForGoodAsksThenRemovesTheTagFromEverySpotAndRestoreBringsOneBack)
{
    // Both spellings count as the one tag to delete, which gives the "2 spots" in the alert.
    homeSpot("One", {"bluff", "x"}, 2);
    homeSpot("Two", {"Bluff"}, 1);
    defaults->setStringList(u"homeArchivedTags"_s, {u"bluff"_s, u"Turn"_s});
    defaults->setStringList(u"homeKnownTags"_s, {u"unused"_s});
    openPane();
    QTest::mouseClick(lineButton(u"Delete bluff for good"_s), Qt::LeftButton);
    QMessageBox* box = view->context().deleteAlert().box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), u"Delete “bluff” permanently?"_s);
    EXPECT_EQ(box->informativeText(), u"2 spots will lose the tag. This can't be undone."_s);
    QStringList titles;
    for (QAbstractButton* button : view->context().deleteAlert().box()->buttons())
        titles << button->text();
    EXPECT_TRUE(titles.contains(u"Delete Tag"_s) && titles.contains(u"Cancel"_s));
    QTest::mouseClick(alertButton(view->context().deleteAlert(), u"Delete Tag"_s), Qt::LeftButton);
    // The first spot keeps "x" and the second has no tags left; the empty list sorts first.
    EXPECT_EQ(spotTags(), (std::vector<HomeTags>{{}, {"x"}}));
    EXPECT_EQ(stored(HomeTagRegistry::archivedTagsKey), QStringList{u"Turn"_s});

    QTest::mouseClick(lineButton(u"Restore Turn"_s), Qt::LeftButton);
    EXPECT_TRUE(stored(HomeTagRegistry::archivedTagsKey).isEmpty());
    EXPECT_TRUE(chip(u"Turn"_s));
    // "Turn" was the last archived tag, so the section has nothing more to show.
    EXPECT_TRUE(archivedLines().isEmpty());

    // An unused tag goes at once, with no alert.
    QTest::mouseClick(lineButton(u"Remove unused"_s), Qt::LeftButton);
    EXPECT_FALSE(view->context().deleteAlert().box());
    // "Turn" is in the known list because restoring put it there; no spot wears it, and without
    // that entry it would have vanished.
    EXPECT_EQ(stored(HomeTagRegistry::knownTagsKey), QStringList{u"Turn"_s});
}

TEST_F(HomePaneTest, TheOrderFollowsTheStoredChoiceAndTheSegments)
{
    // Uses per tag: "three" 3, "two a" and "two b" 2 each, "one" 1, and the two stored tags 0.
    homeSpot("A", {"three", "two a", "one"}, 4);
    homeSpot("B", {"three", "two b", "two a"}, 3);
    homeSpot("C", {"three", "two b"}, 2);
    defaults->setStringList(u"homeKnownTags"_s, {u"tag 10"_s, u"tag 2"_s});
    // Reads the manager's entries rather than the widgets, so the order is tested apart from the
    // layout.
    const auto names = [this] {
        QStringList shown;
        for (const HomeTagRegistry::Entry& entry : manager()->entries())
            shown << entry.name;
        return shown;
    };
    // The stored word is "count" in lower case. "Count" is not recognised, so the pane falls back
    // to the order by name, index 0.
    defaults->setString(u"homeTagSort"_s, u"Count"_s);
    openPane();
    EXPECT_EQ(manager()->order()->spec().chosen, std::vector<int>{0});
    // "tag 2" comes before "tag 10" because digits compare by value.
    EXPECT_EQ(names(), (QStringList{u"one"_s, u"tag 2"_s, u"tag 10"_s, u"three"_s, u"two a"_s, u"two b"_s}));
    EXPECT_EQ(manager()->usage()->text(), u"4 in use · 2 unused"_s);

    QAbstractButton* mostUsed = nullptr;
    for (QAbstractButton* segment : manager()->order()->findChildren<QAbstractButton*>())
        if (segment->text() == u"Most used"_s)
            mostUsed = segment;
    ASSERT_TRUE(mostUsed);
    QTest::mouseClick(mostUsed, Qt::LeftButton);
    EXPECT_EQ(defaults->string(u"homeTagSort"_s), u"count"_s);
    // Equal counts fall back to the order by name: "two a" before "two b" at 2, and "tag 2" before
    // "tag 10" at 0.
    EXPECT_EQ(names(), (QStringList{u"three"_s, u"two a"_s, u"two b"_s, u"one"_s, u"tag 2"_s, u"tag 10"_s}));
    EXPECT_EQ(tagLines().front(), u"three | 3 spots | Archive three"_s);
}

TEST_F(HomePaneTest, LinesAreMadeAgainOnlyWhenWhatTheyShowChanged)
{
    homeSpot("A", {"flop"}, 1);
    openPane();
    // Taken after opening, so the comparisons below count only what later changes cause.
    const int built = manager()->linesBuilt();
    store->refresh();
    view->hide();
    view->show();
    // An empty list shows the same tags as no list, so this write, like the refresh and the hiding
    // before it, must not rebuild anything.
    defaults->setStringList(u"homeKnownTags"_s, {});
    EXPECT_EQ(manager()->linesBuilt(), built);
    // A tag stored elsewhere shows.
    defaults->setStringList(u"homeKnownTags"_s, {u"turn"_s});
    // No events are run in between, so the manager has to follow the preference at once, and just
    // once.
    EXPECT_EQ(manager()->linesBuilt(), built + 1);
    EXPECT_TRUE(chip(u"turn"_s));
}

TEST_F(HomePaneTest, TheAutomaticTagsShowSevenDashedChipsWithTheirMeaningWhetherTheSwitchIsOnOrOff)
{
    openPane();
    const auto chips = view->paneFrame()->findChild<QWidget*>(u"AutoTagChips"_s);
    ASSERT_TRUE(chips);
    auto* toggle = view->paneFrame()->findChild<MacToggle*>();
    ASSERT_TRUE(toggle);
    // The click at the end of each pass flips the switch: the first pass sees it on, the second
    // off, and the last click turns it on again.
    for (bool on : {true, false}) {
        QCoreApplication::processEvents();
        std::vector<TagNameChip*> shown;
        for (TagNameChip* found : chips->findChildren<TagNameChip*>())
            if (found->isVisibleTo(view.get()))
                shown.push_back(found);
        ASSERT_EQ(shown.size(), 7u);
        // Sorted from left to right because the index is used below to pair each chip with its
        // entry in autoTagChips().
        std::ranges::sort(shown, [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList names;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            names << shown[i]->name();
            EXPECT_EQ(shown[i]->look(), TagNameChip::Look::automatic);
            EXPECT_EQ(shown[i]->accessibleDescription(), autoTagChips()[i].help);
            if (i > 0) {
                // QRect::right() is x + width - 1, hence the extra 1. A chip at x 0 with width 50
                // has right() 49, so the next one at 56 leaves 56 - 49 - 1 = 6 pixels.
                EXPECT_EQ(shown[i]->x() - shown[i - 1]->geometry().right() - 1, 6);
            }
        }
        EXPECT_EQ(names, (QStringList{u"preflop"_s, u"flop"_s, u"turn"_s, u"river"_s, u"imported"_s, u"tournament"_s,
                                      u"cash"_s}));
        EXPECT_EQ(autoTagChips()[4].help, u"Came from a hand history file."_s);
        EXPECT_EQ(view->context().values().showAutoTags(), on);
        QTest::mouseClick(toggle, Qt::LeftButton);
    }
    // Two clicks lead back to on, now as a stored value and not merely as the default.
    EXPECT_EQ(defaults->boolean(u"homeShowAutoTags"_s), true);
}

TEST_F(HomePaneTest, TagNamesShowLiterallyInChipsTooltipsAndAlerts)
{
    // Qt's automatic text format would take this for markup and show a bold x without the
    // brackets.
    const QString marked = u"<b>x</b>"_s;
    homeSpot("A", {marked.toStdString()}, 2);
    defaults->setStringList(u"homeArchivedTags"_s, {u"<i>y</i>"_s});
    openPane();
    TagNameChip* shown = chip(marked);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->accessibleDescription(), u"Double-click a tag to rename it; every spot follows."_s);
    auto* archiveButton = lineButton(u"Archive <b>x</b>"_s);
    ASSERT_TRUE(archiveButton);
    // The expected value goes through plainToolTip too, because Qt renders a tooltip that looks
    // like markup as rich text.
    EXPECT_EQ(archiveButton->toolTip(), plainToolTip(u"Archive “<b>x</b>”. Its spots keep it."_s));
    auto* restoreButton = lineButton(u"Restore <i>y</i>"_s);
    ASSERT_TRUE(restoreButton);
    EXPECT_EQ(restoreButton->toolTip(),
              plainToolTip(u"Restore “<i>y</i>”. It returns to Home, search and the Tags… editor."_s));
    auto* trash = lineButton(u"Delete <i>y</i> for good"_s);
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->toolTip(), plainToolTip(u"Delete “<i>y</i>” for good. Its spots lose it."_s));
    QTest::mouseClick(trash, Qt::LeftButton);
    ASSERT_TRUE(view->context().deleteAlert().box());
    // A QMessageBox starts with automatic text detection, so the plain format has to be set
    // explicitly for the name to appear as typed.
    EXPECT_EQ(view->context().deleteAlert().box()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view->context().deleteAlert().box()->text(), u"Delete “<i>y</i>” permanently?"_s);
    QTest::mouseClick(alertButton(view->context().deleteAlert(), u"Cancel"_s), Qt::LeftButton);
    EXPECT_EQ(stored(HomeTagRegistry::archivedTagsKey), QStringList{u"<i>y</i>"_s});
}

} // namespace
