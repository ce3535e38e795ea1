/*
 * Puts the Save Spot and Save Range sheets through typing, clicks and keys in a live main window,
 * then checks what reached the store, the library, the toast and the message band. Tests post
 * saveSpot or saveRange on the command bus and look at the open sheet through spotView() or
 * rangeView(). The tab manager's saveSheets() records which sheet is up and for which tab, and
 * equals a default SaveSheetPresentation once the sheet has closed. The fixture wraps the
 * library's save call, so a test can make it fail by setting a flag at a moment of its choosing.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/home/SaveRangeSheet.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/SaveSheetFrame.h"
#include "Corvane/views/main/SaveSheetsOverWindow.h"
#include "Corvane/views/main/WindowCommands.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemError.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

// The main window's content with a Range Library whose saves can be made to fail; its
// messages reach the band as in the program.
class SaveSheetViewsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        RangeLibrary::StoreCalls calls = RangeLibrary::StoreCalls::live();
        // The live save is copied into the lambda before the assignment replaces it, so the
        // wrapper calls the original and not itself.
        calls.save = [this, save = calls.save](ModelContext& context) {
            // The flag is read at each save, not when the library is built, so a test can open a
            // sheet normally and make only the later save fail.
            if (failLibrarySaves)
                throw std::runtime_error("disk full");
            save(context);
        };
        // The calls are handed over at construction, so the wrapper has to be in place by now.
        library = std::make_unique<RangeLibrary>(*models.container, calls, *models.defaults, legacy);
        showLibraryErrors(*library, models.band);
        ContentView::Services services = models.services();
        services.library = library.get();
        content = std::make_unique<ContentView>(services);
        content->tabs().setStore(models.store.get());
        showSaveSheetsContent(QSize(1240, 860));
    }

    void TearDown() override
    {
        // The window holds a plain pointer to the library and so has to go before it.
        content.reset();
        library.reset();
        GuiTest::TearDown();
    }

    // Used by SetUp and again by the zoom test, which gives the same window another size. Focus
    // and key checks need the window to be active, hence the wait.
    void showSaveSheetsContent(QSize size)
    {
        content->resize(size);
        content->show();
        content->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    }

    TabManager& tabs() const { return content->tabs(); }
    SaveSheetsOverWindow& sheets() const { return content->commands().saveSheets(); }
    // Ask for the view again after each opening; a pointer kept from an earlier sheet may no
    // longer be the one on show.
    SaveSpotSheetView* spotView() const { return sheets().spotView(); }
    SaveRangeSheetView* rangeView() const { return sheets().rangeView(); }

    // Writes a spot straight to the main context, then refreshes the store so that tabs can open
    // it by id. A test that changes the record afterwards has to save and refresh again itself.
    std::shared_ptr<SpotModel> storeSaveSheetSpot(const std::string& name, bool isDraft,
                                                  std::vector<std::string> tags = {})
    {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        spot->setIsDraft(isDraft);
        spot->setTags(std::move(tags));
        models.container->mainContext().insert(spot);
        models.container->mainContext().save();
        models.store->refresh();
        return spot;
    }

    // static_cast checks nothing at run time, so this holds only while the field's editor is a
    // QLineEdit.
    static QLineEdit* lineOf(MacTextField* field) { return static_cast<QLineEdit*>(field->editor()); }

    // Replaces the field's text by typing, as the user does after selecting it all.
    static void retype(MacTextField* field, const QString& text)
    {
        // The text goes in as key events rather than through setText, because QLineEdit emits
        // textEdited only for edits made by the user.
        lineOf(field)->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QTest::keyClicks(field->editor(), text);
    }

    static QStringList chipTags(const SaveSpotSheetView& view)
    {
        QStringList tags;
        for (const TagToken* chip : view.chips())
            tags.push_back(chip->tag());
        return tags;
    }

    // Gives nothing both when there is no toast and when there is one that is hidden, so comparing
    // with nullopt means that no toast can be seen.
    std::optional<Toast::Spec> shownToast() const
    {
        const Toast* toast = content->toastHost()->toast();
        return toast && toast->isVisible() ? std::optional(toast->spec()) : std::nullopt;
    }

    WindowModels models;
    MemoryKeyValueStore legacy;
    // Declared before the library, so it outlives the save callback that reads it.
    bool failLibrarySaves = false;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<ContentView> content;
};

} // namespace

TEST_F(SaveSheetViewsTest, ADraftIsNamedByTypingAndABlankOrTakenNameIsRefusedUnderTheField)
{
    // Differs only in case from the name typed below, so that refusal shows that case is ignored
    // when names are compared.
    storeSaveSheetSpot("river BLUFF", false);
    SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::saveSpot);
    ASSERT_TRUE(sheets().spotSheet().isPresented());
    EXPECT_EQ(sheets().spotSheet().panel().kind(), InWindowPanel::Kind::sheet);
    EXPECT_EQ(sheets().spotSheet().panel().label(), u"Save Spot"_s);
    SaveSpotSheetView* view = spotView();
    ASSERT_TRUE(view);
    // Focus may arrive after the sheet is presented, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->nameField()->editor(); }));
    EXPECT_EQ(lineOf(view->nameField())->text(), draft.name());
    EXPECT_EQ(view->folderButton()->spec().title, u"None"_s);
    EXPECT_EQ(view->tagField()->spec().prompt, u"Add a tag"_s);
    PushButton* save = view->frame()->saveButton();

    // Three spaces count as no name at all.
    const struct {
        QString typed;
        QString problem;
    } refused[] = {{u"   "_s, u"Enter a name."_s}, {u"River bluff"_s, u"That name is taken."_s}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        retype(view->nameField(), c.typed);
        QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
        // A refusal shows in several places at once: under the field, as the button's reason and
        // in its tooltip. The button is also disabled.
        EXPECT_EQ(view->nameField()->spec().error, c.problem);
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(save->spec().whyDisabled, c.problem);
        EXPECT_TRUE(save->toolTip().contains(c.problem)) << save->toolTip().toStdString();
        // Return does nothing more until the name changes.
        QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
        EXPECT_TRUE(draft.isDraft());
        EXPECT_TRUE(sheets().spotSheet().isPresented());
        // One more letter makes either name acceptable, "   s" or "River bluffs", so the error has
        // to clear and Save has to come back.
        QTest::keyClicks(view->nameField()->editor(), u"s"_s);
        EXPECT_EQ(view->nameField()->spec().error, std::nullopt);
        EXPECT_TRUE(save->isEnabled());
    }

    // The spaces around the name are dropped on saving: " Name " is stored as "Name".
    retype(view->nameField(), u" Name "_s);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(draft.isDraft());
    EXPECT_EQ(draft.name(), u"Name"_s);
    // Read from the store, not the session, to prove that the name was written. The draft has a
    // spot id to look up by now because it has been saved.
    EXPECT_EQ(models.store->spotModel(*draft.spotID())->name(), "Name");
    EXPECT_FALSE(sheets().spotSheet().isPresented());
    EXPECT_EQ(tabs().saveSheets(), SaveSheetPresentation{});

    // Named and saved, Ctrl+S just writes it.
    models.bus.post(Command::saveSpot);
    // The sheet is for a spot that still needs a name; this one is no longer a draft, so the
    // command saves at once and shows only the toast.
    EXPECT_FALSE(sheets().spotSheet().isPresented());
    EXPECT_EQ(shownToast(), (Toast::Spec{u"Saved “Name”"_s, true}));
}

TEST_F(SaveSheetViewsTest, AStoredDraftKeepsItsOwnNameAndReturnInTheTagFieldMakesAChipBeforeItSaves)
{
    const auto stored = storeSaveSheetSpot("Draft river", true);
    tabs().open(stored->id());
    models.bus.post(Command::saveSpot);
    SaveSpotSheetView* view = spotView();
    ASSERT_TRUE(view);
    PushButton* save = view->frame()->saveButton();
    // Return goes to the default button, so Save gives up that role while tag text is waiting and
    // takes it back once the text has become a chip.
    EXPECT_TRUE(save->spec().isDefault);

    // The tag looks like markup on purpose, to show that it is kept and displayed letter for
    // letter.
    QTest::keyClicks(view->tagField()->editor(), u"<b>Bluff</b>"_s);
    EXPECT_FALSE(save->spec().isDefault) << "with a tag typed, Return enters it";
    QTest::keyClick(view->tagField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(sheets().spotSheet().isPresented());
    EXPECT_EQ(chipTags(*view), QStringList{u"<b>Bluff</b>"_s});
    EXPECT_EQ(lineOf(view->tagField())->text(), QString());
    QAbstractButton* remover = view->chips().front()->removeButton();
    EXPECT_EQ(remover->accessibleName(), u"Remove <b>Bluff</b>"_s);
    // Qt renders a tooltip that looks like markup as rich text, so the tag has to be escaped
    // there. The accessible name is plain text and carries it unchanged.
    EXPECT_TRUE(remover->toolTip().contains(u"&lt;b&gt;"_s)) << "a tag is shown as plain text";
    EXPECT_TRUE(save->spec().isDefault);

    // A second chip gives the Tab walk below two remove buttons to visit in order.
    QTest::keyClicks(view->tagField()->editor(), u"River"_s);
    QTest::keyClick(view->tagField()->editor(), Qt::Key_Return);

    EXPECT_EQ(accessibilitytest::accessibilityProblems(*view), std::vector<std::string>());
    // Tab walks the sheet in the order it reads, round to the start.
    view->nameField()->editor()->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked{QApplication::focusWidget()};
    // There are seven stops: name, folder, two chip removers, tag field, Cancel and Save. The
    // seventh Tab therefore lands on the name field again.
    for (int step = 0; step < 7; ++step) {
        // Each key goes to whichever widget has the focus at that moment, so one wrong step shows
        // in all that follows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, (std::vector<QWidget*>{view->nameField()->editor(), view->folderButton(),
                                             view->chips()[0]->removeButton(), view->chips()[1]->removeButton(),
                                             view->tagField()->editor(), view->frame()->cancelButton(), save,
                                             view->nameField()->editor()}));

    // The tag field is empty now, so Save is the default button again and Return reaches it.
    view->tagField()->editor()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->tagField()->editor(), Qt::Key_Return);
    EXPECT_FALSE(sheets().spotSheet().isPresented()) << "Return in the empty tag field saves";
    const auto record = models.store->spotModel(stored->id());
    // Nobody touched the name field, so the stored name has to come through unchanged.
    EXPECT_EQ(record->name(), "Draft river");
    EXPECT_FALSE(record->isDraft());
    EXPECT_EQ(record->tags(), (std::vector<std::string>{"<b>Bluff</b>", "River"}));
}

TEST_F(SaveSheetViewsTest, ChipsOnAWrappedLineGrowTheTagsRowAndStayAboveTheTagField)
{
    const std::vector<std::string> tags{"Single raised", "Button open", "Check raise", "Overbet river", "Delayed cbet"};
    const auto stored = storeSaveSheetSpot("Wrapped", true, tags);
    tabs().open(stored->id());
    models.bus.post(Command::saveSpot);
    SaveSpotSheetView* view = spotView();
    ASSERT_TRUE(view);
    // Lets the layout settle before positions are measured.
    QCoreApplication::processEvents();
    // The checks below index the chips by position, so the test stops here if the number is wrong.
    ASSERT_EQ(view->chips().size(), tags.size());
    QWidget* sheet = view->frame();
    // Chips and field are both mapped into the sheet's coordinates, so they can be compared
    // whatever their parents are. This rectangle is the state with two lines, kept for the
    // comparison at the end.
    const QRect field(view->tagField()->mapTo(sheet, QPoint(0, 0)), view->tagField()->size());
    const auto chipRect = [&](const TagToken* chip) { return QRect(chip->mapTo(sheet, QPoint(0, 0)), chip->size()); };
    // The first three share the first line; the last two wrap onto a second.
    const int firstLine = chipRect(view->chips().front()).top();
    for (std::size_t index = 0; index < view->chips().size(); ++index) {
        const TagToken* chip = view->chips()[index];
        SCOPED_TRACE(chip->tag().toStdString());
        EXPECT_TRUE(chip->isVisible());
        EXPECT_TRUE(sheet->rect().contains(chipRect(chip)));
        EXPECT_LE(chipRect(chip).bottom(), field.top()) << "a chip behind the tag field";
        // Both sides are booleans: chips 0 to 2 must not stand lower than the first line, and
        // chips 3 and 4 must.
        EXPECT_EQ(chipRect(chip).top() > firstLine, index >= 3);
    }
    // The wrapped chip's remover takes it away, and the field moves up to the one line left.
    QTest::mouseClick(view->chips().back()->removeButton(), Qt::LeftButton, {}, QPoint(1, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(chipTags(*view),
              (QStringList{u"Single raised"_s, u"Button open"_s, u"Check raise"_s, u"Overbet river"_s}));
    // One chip is still on the second line after the first removal, so only this one empties it.
    // chips() is read again because its last entry has changed.
    QTest::mouseClick(view->chips().back()->removeButton(), Qt::LeftButton, {}, QPoint(1, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(chipTags(*view), (QStringList{u"Single raised"_s, u"Button open"_s, u"Check raise"_s}));
    const int oneLine = chipRect(view->chips().front()).top();
    for (const TagToken* chip : view->chips())
        EXPECT_EQ(chipRect(chip).top(), oneLine) << chip->tag().toStdString();
    const int fieldTop = view->tagField()->mapTo(sheet, QPoint(0, 0)).y();
    // The distance from the chips to the field is compared, not the field's position, so moving
    // the whole row up or down could not pass for a row that shrank.
    EXPECT_LT(fieldTop - oneLine, field.top() - firstLine) << "the row keeps room for the removed line";
}

TEST_F(SaveSheetViewsTest, ARemovedChipAndAnotherFolderAreForgottenOnCancel)
{
    const auto folder = models.store->createFolder("Turns", false);
    // The spot is no draft but has an empty name, which is enough for the save command to open the
    // sheet instead of writing at once.
    const auto stored = storeSaveSheetSpot("", false, {"Bluff", "River"});
    stored->setFolderID(folder->id());
    // The folder was set after the helper had saved and refreshed, so both are done again before
    // the tab opens.
    models.container->mainContext().save();
    models.store->refresh();
    tabs().open(stored->id());
    models.bus.post(Command::saveSpot);
    SaveSpotSheetView* view = spotView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->folderButton()->spec().title, u"Turns"_s);
    EXPECT_EQ(view->folderButton()->spec().items, (QStringList{u"None"_s, u"Turns"_s}));
    EXPECT_EQ(chipTags(*view), (QStringList{u"Bluff"_s, u"River"_s}));
    QTest::mouseClick(view->chips().front()->removeButton(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(chipTags(*view), QStringList{u"River"_s});
    // Changes the folder in the sheet's model directly, without going through the pop-up's menu.
    view->model().setFolderID(std::nullopt);
    QTest::mouseClick(view->frame()->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(sheets().spotSheet().isPresented());
    EXPECT_EQ(tabs().saveSheets(), SaveSheetPresentation{});
    // The edits lived only in the sheet: the stored record still has both tags and its folder.
    const auto record = models.store->spotModel(stored->id());
    EXPECT_EQ(record->tags(), (std::vector<std::string>{"Bluff", "River"}));
    EXPECT_EQ(record->folderID(), folder->id());

    models.bus.post(Command::saveSpot);
    ASSERT_TRUE(spotView());
    // The sheet opened after a Cancel shows Bluff again, so nothing was carried over from the one
    // before.
    EXPECT_EQ(chipTags(*spotView()), (QStringList{u"Bluff"_s, u"River"_s})) << "a new sheet starts from the spot";
}

TEST_F(SaveSheetViewsTest, ATabSwitchClosesASheetForGoodAndSaveRangeTakesSaveSpotsPlace)
{
    SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::saveSpot);
    ASSERT_TRUE(sheets().spotSheet().isPresented());
    // Posted while Save Spot is still open. The tab manager holds one sheet at a time, so the new
    // request replaces the old one.
    models.bus.post(Command::saveRange);
    EXPECT_FALSE(sheets().spotSheet().isPresented());
    EXPECT_TRUE(sheets().rangeSheet().isPresented());
    EXPECT_EQ(tabs().saveSheets(), (SaveSheetPresentation{SaveSheetPresentation::Sheet::range, draft.id()}));

    // Going Home clears the request instead of setting it aside, which is why coming back to the
    // tab below opens neither sheet.
    tabs().setActiveID(std::nullopt);
    EXPECT_FALSE(sheets().rangeSheet().isPresented());
    EXPECT_EQ(tabs().saveSheets(), SaveSheetPresentation{});
    tabs().setActiveID(draft.id());
    EXPECT_FALSE(sheets().rangeSheet().isPresented());
    EXPECT_FALSE(sheets().spotSheet().isPresented());

    models.bus.post(Command::saveSpot);
    ASSERT_TRUE(sheets().spotSheet().isPresented());
    QTest::keyClick(spotView()->nameField()->editor(), Qt::Key_Escape);
    // Closing by Escape may take a turn of the event loop, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheets().spotSheet().isPresented(); }));
    EXPECT_EQ(tabs().saveSheets(), SaveSheetPresentation{});
}

TEST_F(SaveSheetViewsTest, SaveRangeOpensEmptyWithTheFocusInNameAndToastsItsSave)
{
    SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
    // Seat 0 is Hero's, and the line in the sheet speaks of the seat being edited.
    draft.setActiveCast(0);
    // Every combo at full weight: 52 × 51 / 2 = 1326, the number the sheet's line has to show.
    draft.heroModel().fillAll(1.0);
    models.bus.post(Command::saveRange);
    SaveRangeSheetView* view = rangeView();
    ASSERT_TRUE(view);
    EXPECT_EQ(sheets().rangeSheet().panel().label(), u"Save Range"_s);
    EXPECT_EQ(lineOf(view->nameField())->text(), QString());
    EXPECT_EQ(view->lineLabel()->text(), u"Hero’s range, 1326 combos, goes to the Range Library."_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view->nameField()->editor(); }));
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*view), std::vector<std::string>());
    // A fresh sheet shows no error by itself; it takes an attempt to save the empty name.
    QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
    EXPECT_EQ(view->nameField()->spec().error, u"Enter a name."_s);

    QTest::keyClicks(view->nameField()->editor(), u"BTN open"_s);
    QTest::keyClick(view->nameField()->editor(), Qt::Key_Return);
    EXPECT_FALSE(sheets().rangeSheet().isPresented());
    EXPECT_EQ(shownToast(), (Toast::Spec{u"Saved “BTN open”"_s, true}));
    // Reloads from the store, so the range found next is one that was really written.
    library->reloadSavedRanges();
    ASSERT_EQ(library->savedRanges().size(), 1u);
    EXPECT_EQ(library->savedRanges().front()->name(), "BTN open");

    // The next sheet checks against the library as it is now.
    models.bus.post(Command::saveRange);
    ASSERT_TRUE(rangeView());
    // Differs from the saved name only in case, so it has to be refused.
    QTest::keyClicks(rangeView()->nameField()->editor(), u"btn OPEN"_s);
    QTest::keyClick(rangeView()->nameField()->editor(), Qt::Key_Return);
    EXPECT_EQ(rangeView()->nameField()->spec().error, u"That name is taken."_s);
}

TEST_F(SaveSheetViewsTest, AFailedLibrarySaveKeepsTheRangeSheetOpenAndTheBandSaysWhy)
{
    tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::saveRange);
    ASSERT_TRUE(rangeView());
    // Set once the sheet is open, so the failure hits the save that Return starts and not the
    // setup.
    failLibrarySaves = true;
    QTest::keyClicks(rangeView()->nameField()->editor(), u"BTN open"_s);
    QTest::keyClick(rangeView()->nameField()->editor(), Qt::Key_Return);
    EXPECT_TRUE(sheets().rangeSheet().isPresented());
    EXPECT_EQ(shownToast(), std::nullopt);
    // The checks below dereference the error, so the test has to stop here if there is none.
    ASSERT_TRUE(library->storeError());
    EXPECT_TRUE(library->storeError()->contains(u"“BTN open”"_s));
    // The message may reach the band later than the library, so it is waited for. The band has to
    // carry the same text the library reports.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::ranges::any_of(models.band.alerts(), [&](const StoreAlert& alert) {
            return QString::fromStdString(alert.message) == *library->storeError();
        });
    }));
}

TEST_F(SaveSheetViewsTest, BothSheetsKeepTheirSizeWhenTheWorkspaceIsZoomed)
{
    // The larger size comes last because the scale is checked once more after the loop, with the
    // window still at that size.
    for (const QSize size : {QSize(1240, 860), QSize(1860, 1575)}) {
        showSaveSheetsContent(size);
        QCoreApplication::processEvents();
        // Each round works on a draft of its own and closes it at the end, so no sheet or tab is
        // carried into the next size.
        SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
        SCOPED_TRACE(WorkspaceContext::scaleOf(content->page()));
        models.bus.post(Command::saveSpot);
        ASSERT_TRUE(spotView());
        // The same pixel widths are expected at both sizes: a sheet belongs to the window and does
        // not grow with the page behind it.
        EXPECT_EQ(spotView()->frame()->width(), 420);
        for (SaveSheetRow* row : {spotView()->nameRow(), spotView()->folderRow(), spotView()->tagsRow()}) {
            EXPECT_EQ(row->label()->width(), 72);
            // The control starts 84 pixels from the label's left edge: 72 for the label and 12
            // between them.
            EXPECT_EQ(row->control()->x() - row->label()->x(), 84);
        }
        EXPECT_DOUBLE_EQ(spotView()->nameField()->ws(), 1);
        // This replaces the Save Spot sheet, so everything about that one has to be checked
        // before.
        models.bus.post(Command::saveRange);
        ASSERT_TRUE(rangeView());
        QCoreApplication::processEvents();
        EXPECT_EQ(rangeView()->frame()->width(), 420);
        EXPECT_EQ(rangeView()->nameRow()->label()->width(), 72);
        // This line has no label in front of it; a left margin of 84 lines it up with the controls
        // of the rows.
        EXPECT_EQ(rangeView()->lineLabel()->contentsMargins().left(), 84);
        tabs().close(draft, false);
    }
    // Proves that the page really was zoomed at the second size. Without this, sheets of constant
    // size would show nothing.
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content->page()), 1.5);
}
