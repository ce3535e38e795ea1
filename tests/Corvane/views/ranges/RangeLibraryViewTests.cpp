/*
 * Drives the range library view as a user would, with mouse and key events, and checks what it
 * lists, how tall it is and what it changes. The fixture builds a library over an in-memory
 * container, add() stores ranges in it, and open() builds the view inside an in-window sheet.
 * Results are read from the view's model and sheet state, from the library, and from two records:
 * performed for the actions the view hands out, and saves for the writes the library makes. open()
 * has to run before the helpers that read the view, while add() works before or after it.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/ranges/RangeLibraryView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using LibraryKind = RangeLibraryListModel::Kind;

// The Range Library in its sheet over a window at workspace scale 1.5, over a library in
// memory, recording what it performs.
class RangeLibraryViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        window = std::make_unique<QWidget>();
        window->resize(900, 760);
        (new WorkspaceContext(window.get()))->setScale(1.5);
        activate(*window);
        // The library gets its fetch and save through calls(), which is how the fixture can count
        // the writes.
        library = std::make_unique<RangeLibrary>(*container, calls(), *defaults, legacy);
    }

    void TearDown() override
    {
        // The view was built on *library and *theme, so the sheet and the window go before them.
        // anchor may be null here, when open() was not called or the test has already deleted it,
        // and deleting null does nothing.
        delete anchor;
        settle();
        window.reset();
        library.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // The fetch passes straight through, while the save adds one to saves before it writes. add()
    // saves on the context itself, so storing a test range leaves the count alone and saves
    // reflects what the library did.
    RangeLibrary::StoreCalls calls()
    {
        return {[](ModelContext& context) { return context.fetch<RangeModel>(); },
                [this](ModelContext& context) {
                    ++saves;
                    context.save();
                }};
    }

    std::shared_ptr<RangeModel> add(const char* name, std::vector<std::string> tags = {})
    {
        // The stamps differ and rise in the order of adding: the first range is made at 00:01 on 1
        // January 2024, the second at 00:02. Two ranges added in the same instant therefore still
        // have a definite age order.
        const StoreDate made = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + std::chrono::minutes{++added};
        auto range = std::make_shared<RangeModel>(Uuid::random(), name, std::move(tags),
                                                  RangeModel::ComboWeights{{"AsKs", 1}, {"AhKh", 0.5}}, std::nullopt,
                                                  "", made, made, 1);
        container->mainContext().insert(range);
        container->mainContext().save();
        // The range went into the context without the library taking part, so the library has to
        // read its ranges again. An open view picks up the new row this way too.
        library->reloadSavedRanges();
        return range;
    }

    // Presents the sheet and returns the view that the builder made. The view does not exist
    // before the sheet is presented, so the dereference at the end relies on setPresented and
    // settle having run. A second call replaces anchor without deleting the old one, so the caller
    // has to delete that first.
    RangeLibraryView& open(bool extraPreset = true)
    {
        // The extra preset has a name written differently from its row: "X 3bet ~12.5%" is listed
        // as "X 3-Bet". Tests that count the matches of a search for 3-bet can leave it out.
        std::vector<SavedRange> defense = RangeStore::defenseRanges();
        if (extraPreset)
            defense.push_back({Uuid::random(), "X 3bet ~12.5%", RangeStore::defenseRanges().front().weights});
        // defense is captured by value because it is a local of open(), and the anchor that
        // receives the builder outlives this call.
        anchor = inWindowSheet(window.get(), false, u"Range Library"_s, *theme, [this, defense] {
            view = new RangeLibraryView(
                *library, RangeStore::openRaises(), defense,
                [this](const QuickSwitcherAction& action) { performed.push_back(action); }, *theme);
            view->setDoubleClickInterval(interval);
            return view;
        });
        anchor->setPresented(true);
        settle();
        return *view;
    }

    std::vector<QString> names() const
    {
        std::vector<QString> result;
        // row() gives null for section headers and for the line of an empty library, so the result
        // holds range and preset names in list order and its positions are not model entries.
        for (int entry = 0; entry < view->model().rowCount(); ++entry)
            if (const RangeLibraryList::Row* row = view->model().row(entry))
                result.push_back(row->name);
        return result;
    }

    // Returns the model entry, which counts headers as well, and takes the first row with that
    // name. A missing name fails the test but still returns 0, so the caller carries on with the
    // first entry.
    int entryOf(const QString& name) const
    {
        for (int entry = 0; entry < view->model().rowCount(); ++entry)
            if (const RangeLibraryList::Row* row = view->model().row(entry); row && row->name == name)
                return entry;
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }

    QPoint rowPoint(const QString& name) const
    {
        const int entry = entryOf(name);
        // Scrolling comes first because the rectangle depends on the scroll position; a row out of
        // view would otherwise give a point that cannot be clicked. The point is meant for events
        // sent to the list's viewport.
        view->list()->scrollTo(view->model().index(entry));
        return view->list()->contentRect(entry).center();
    }

    void search(const QString& text)
    {
        // The old text is removed by selecting it and pressing Backspace, so the view sees the
        // same key events as from a user. With an empty text nothing is typed afterwards and the
        // search is simply cleared.
        auto* field = static_cast<QLineEdit*>(view->searchField()->editor());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Null while no rename is open. The field comes and goes with the rename, so tests ask for the
    // editor again instead of keeping the pointer.
    QLineEdit* renameEditor() const
    {
        return view->renameField() ? static_cast<QLineEdit*>(view->renameField()->editor()) : nullptr;
    }

    void typeRename(const QString& text)
    {
        QLineEdit* editor = renameEditor();
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // after the failure is recorded.
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
    }

    // The list shows all it holds: its last entry ends 4 above its bottom, and it does not scroll.
    void expectWholeList() const
    {
        const QListView& list = *view->list();
        const int last = view->model().rowCount() - 1;
        ASSERT_GE(last, 0);
        EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
        // QRect::bottom() is the last pixel inside the rectangle, so 1 is added to get the edge.
        // An entry at 100 with a height of 30 has its bottom at 129 and ends at 130, and the list
        // must then be 134 high.
        EXPECT_EQ(list.visualRect(view->model().index(last)).bottom() + 1 + 4, list.height());
    }

    LogCapture log;
    std::unique_ptr<ModelContainer> container = PersistenceController::container(true);
    PreferencesFile preferencesFile;
    // Opened from preferencesFile, which has to be declared above it: members are initialised in
    // the order of declaration and destroyed in reverse.
    std::unique_ptr<Preferences> defaults = preferencesFile.open();
    MemoryKeyValueStore legacy;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<Theme> theme;
    std::unique_ptr<QWidget> window;
    InWindowPanelAnchor* anchor = nullptr;
    // A QPointer, so it turns null when the sheet destroys the view instead of dangling.
    QPointer<RangeLibraryView> view;
    std::vector<QuickSwitcherAction> performed;
    int saves = 0;
    int added = 0;
    // In milliseconds, and short on purpose of speed: a wait of 4 * interval takes 160 ms and is
    // long enough for a delayed click to have fired.
    int interval = 40;
};

} // namespace

TEST_F(RangeLibraryViewTest, AnEmptyLibraryShowsItsLineAboveThePresetsInPlainPoints)
{
    RangeLibraryView& shown = open();
    ASSERT_TRUE(anchor->panel().isShown());
    EXPECT_EQ(anchor->panel().kind(), InWindowPanel::Kind::sheet);
    EXPECT_EQ(anchor->panel().card()->accessibleName(), u"Range Library"_s);
    // The window keeps its points at workspace scale 1.5.
    EXPECT_EQ(shown.width(), 480);
    EXPECT_EQ(shown.searchField()->ws(), 1.0);
    EXPECT_EQ(shown.searchField()->spec().prompt, u"Search ranges"_s);
    EXPECT_EQ(shown.searchField()->spec().label, u"Search ranges"_s);
    EXPECT_EQ(shown.doneButton()->text(), u"Done"_s);
    EXPECT_TRUE(shown.doneButton()->spec().isDefault);

    std::vector<QString> headers;
    // Collects the text of whatever is not a range row, so the line for the empty library turns up
    // between the section headers, at the place where the saved ranges would be.
    for (int entry = 0; entry < shown.model().rowCount(); ++entry)
        if (shown.model().entry(entry).kind != LibraryKind::row)
            headers.push_back(shown.model().entry(entry).text);
    EXPECT_EQ(headers,
              (std::vector<QString>{u"Your ranges"_s, RangeLibrarySheet::emptyLibraryLine(),
                                    u"Corvane\u2019s \u00B7 Open Raises"_s, u"Corvane\u2019s \u00B7 Defense"_s}));
    EXPECT_EQ(RangeLibrarySheet::emptyLibraryLine(),
              u"Ranges you save show here. Save one from a spot's Ranges menu."_s);
    // The line's card lies above the first preset card.
    const std::vector<QRect> cards = shown.list()->cardRects();
    // One card holds the line of the empty library and the other two hold the open raises and the
    // defense presets.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_LT(cards[0].bottom(), cards[1].top());
    EXPECT_EQ(cards[0].width(), shown.list()->viewport()->width() - 36);
    EXPECT_FALSE(shown.noMatchNote()->isVisible());
}

TEST_F(RangeLibraryViewTest, TypingSearchesNamesTagsAndPresetLabels)
{
    add("Wide", {"late position", "steal"});
    add("Tight");
    RangeLibraryView& shown = open();
    EXPECT_TRUE(std::find(names().begin(), names().end(), u"X 3-Bet"_s) != names().end());
    struct Case {
        QString typed;
        std::vector<QString> rows;
    };
    // Case is ignored, and tags are searched as one text: "late position" and "steal" join up so
    // that "position ste" matches. "12.5" finds nothing although the stored preset name contains
    // it, because presets are searched by the label they show.
    const Case cases[] = {
        {u"stea"_s, {u"Wide"_s}},         // part of a tag
        {u"position ste"_s, {u"Wide"_s}}, // across two tags
        {u"3-bet"_s, {u"BTN vs CO 3-Bet Call"_s, u"X 3-Bet"_s}},
        {u"12.5"_s, {}},
        {u"TIGHT"_s, {u"Tight"_s}},
    };
    for (const Case& c : cases) {
        search(c.typed);
        EXPECT_EQ(shown.sheet().query(), c.typed);
        EXPECT_EQ(names(), c.rows) << c.typed.toStdString();
    }
}

TEST_F(RangeLibraryViewTest, ASearchThatFindsNothingShowsOnlyTheNote)
{
    add("Wide");
    RangeLibraryView& shown = open();
    search(u"  Zz "_s);
    EXPECT_EQ(shown.model().rowCount(), 0);
    ASSERT_TRUE(shown.noMatchNote()->isVisible());
    // The note quotes the search without its outer spaces but with its case kept, so "  Zz " reads
    // as "Zz".
    EXPECT_EQ(shown.noMatchNote()->spec().text, u"No ranges match \u201CZz\u201D. Clear the search to see them all."_s);
    EXPECT_FALSE(shown.noMatchNote()->dismissButton());
    EXPECT_EQ(shown.list()->height(), 50);
    search(QString());
    EXPECT_FALSE(shown.noMatchNote()->isVisible());
}

TEST_F(RangeLibraryViewTest, TheListHeightFollowsItsRowsUpToItsLimit)
{
    add("Wide one");
    add("Wide two");
    RangeLibraryView& shown = open();
    search(u"wide"_s);
    expectWholeList();
    // Taken before the refused rename, so that the later height can be compared with that of the
    // same two rows without a message.
    const int twoRows = shown.list()->height();

    // A refused rename adds its message line.
    QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, rowPoint(u"Wide two"_s));
    typeRename(u"WIDE ONE"_s);
    QTest::keyClick(renameEditor(), Qt::Key_Return);
    EXPECT_EQ(shown.sheet().renameError(), u"That name is taken."_s);
    EXPECT_GT(shown.list()->height(), twoRows);
    expectWholeList();

    std::vector<std::shared_ptr<RangeModel>> made;
    for (int index = 0; index < 12; ++index)
        made.push_back(add(QStringLiteral("Range %1").arg(index).toUtf8().constData()));
    // Clearing the search brings back the presets and lists the twelve new ranges beside the first
    // two, which is more than the limit can show.
    search(QString());
    EXPECT_EQ(shown.list()->height(), RangeLibraryView::maxListHeight);
    QScrollBar* scroll = shown.list()->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    // The oldest range's delete button shows once it is scrolled into view.
    SymbolButton* oldest = shown.deleteButton(made.front()->id());
    ASSERT_TRUE(oldest);
    EXPECT_FALSE(oldest->isVisible());
    shown.list()->scrollTo(shown.model().index(entryOf(u"Range 0"_s)));
    EXPECT_GT(scroll->value(), 0);
    EXPECT_TRUE(oldest->isVisible());
    EXPECT_TRUE(shown.list()->viewport()->rect().contains(oldest->geometry()));
}

// Rows with their pictures are taller than the least a row may be; the list counts them as laid
// out, so a short result never scrolls, and a long one stops at the limit.
TEST_F(RangeLibraryViewTest, AShortResultShowsWholeAndALongOneScrollsBelowTheLimit)
{
    // Opened without the extra preset, which would also match 3-bet and make two rows where one is
    // expected.
    RangeLibraryView& shown = open(false);
    for (const auto& [text, rows] : {std::pair{u"3-bet"_s, 1}, std::pair{u"BTN"_s, 3}}) {
        SCOPED_TRACE(text.toStdString());
        search(text);
        EXPECT_EQ(int(names().size()), rows);
        expectWholeList();
    }
    for (int index = 0; index < 40; ++index)
        add(QStringLiteral("Range %1").arg(index).toUtf8().constData());
    search(QString());
    // With no search the rows are the 40 new ranges plus both preset lists.
    EXPECT_EQ(names().size(), 40u + RangeStore::openRaises().size() + RangeStore::defenseRanges().size());
    EXPECT_EQ(shown.list()->height(), RangeLibraryView::maxListHeight);
    EXPECT_GT(shown.list()->verticalScrollBar()->maximum(), 0);
}

TEST_F(RangeLibraryViewTest, ClicksLoadOnceAndADoubleClickOnASavedRangeRenamesIt)
{
    const auto wide = add("Wide");
    RangeLibraryView& shown = open();
    QWidget* rows = shown.list()->viewport();

    // A single click waits out the double-click interval.
    QTest::mouseClick(rows, Qt::LeftButton, {}, rowPoint(u"CO Open"_s));
    EXPECT_TRUE(performed.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return performed.size() == 1u; }));
    // The row reads "CO Open", but the action carries the full stored name with its share, which
    // is what identifies the preset to whoever loads it.
    EXPECT_EQ(performed.back(), (QuickSwitcherAction{QuickSwitcherAction::Kind::loadPreset, {}, u"CO Open ~28%"_s}));

    QTest::mouseDClick(rows, Qt::LeftButton, {}, rowPoint(u"BTN Open"_s));
    // The wait outlasts the double-click interval, so a second load from the same double click
    // would have arrived and made the count 3.
    QTest::qWait(4 * interval);
    ASSERT_EQ(performed.size(), 2u);
    EXPECT_EQ(performed.back().kind, QuickSwitcherAction::Kind::loadPreset);

    QTest::mouseDClick(rows, Qt::LeftButton, {}, rowPoint(u"Wide"_s));
    QTest::qWait(4 * interval);
    // Still 2: on a saved range the double click opens the rename and the pending single click is
    // dropped, so nothing loads.
    EXPECT_EQ(performed.size(), 2u);
    ASSERT_TRUE(renameEditor());
    EXPECT_EQ(renameEditor()->text(), u"Wide"_s);
    EXPECT_TRUE(renameEditor()->hasFocus());
    EXPECT_EQ(shown.renameField()->spec().label, u"Range name"_s);
    EXPECT_EQ(shown.sheet().renaming(), QuickSwitcherItem::range(wide->id()));
    // The field takes the name line of its row.
    EXPECT_TRUE(shown.list()->contentRect(entryOf(u"Wide"_s)).contains(shown.renameField()->geometry()));
}

TEST_F(RangeLibraryViewTest, RenameRefusalsClearWhenTypingAndTheSameNameWritesNothing)
{
    add("Tight");
    const auto wide = add("Wide");
    RangeLibraryView& shown = open();
    struct Case {
        QString typed;
        std::optional<QString> error;
    };
    // "tIGHT" clashes with "Tight" because names are compared without case, and two spaces count
    // as an empty name once trimmed. The rename stays open after either refusal, so the next case
    // types into the same field.
    const Case cases[] = {{u"tIGHT"_s, u"That name is taken."_s}, {u"  "_s, u"Enter a name."_s}};
    QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, rowPoint(u"Wide"_s));
    for (const Case& c : cases) {
        typeRename(c.typed);
        QTest::keyClick(renameEditor(), Qt::Key_Return);
        EXPECT_EQ(shown.sheet().renameError(), c.error) << c.typed.toStdString();
        EXPECT_EQ(shown.renameField()->spec().error, c.error);
        QTest::keyClicks(renameEditor(), u"x"_s);
        EXPECT_FALSE(shown.sheet().renameError());
    }

    // The count is taken after the refusals, just before the accepted name. " Wide " trims to the
    // present name, so the rename ends without a save.
    const int before = saves;
    typeRename(u" Wide "_s);
    QTest::keyClick(renameEditor(), Qt::Key_Return);
    EXPECT_FALSE(shown.sheet().renaming());
    EXPECT_FALSE(shown.renameField());
    EXPECT_EQ(saves, before);
    EXPECT_EQ(wide->name(), "Wide");
    EXPECT_TRUE(performed.empty());
}

TEST_F(RangeLibraryViewTest, EscapeEndsARenameThenClosesTheWindow)
{
    add("Wide");
    RangeLibraryView& shown = open();
    QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, rowPoint(u"Wide"_s));
    ASSERT_TRUE(renameEditor());
    // Done gives up being the default button while a name is edited and takes it back once the
    // rename has ended, as checked further down.
    EXPECT_FALSE(shown.doneButton()->spec().isDefault);
    QTest::keyClicks(renameEditor(), u"r"_s);

    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    settle();
    EXPECT_TRUE(anchor->panel().isShown());
    EXPECT_FALSE(view->sheet().renaming());
    EXPECT_FALSE(view->renameField());
    EXPECT_TRUE(view->doneButton()->spec().isDefault);
    // The typed "r" is discarded with the rename. The next Escape finds no rename open and so
    // reaches the sheet.
    EXPECT_EQ(library->savedRanges().front()->name(), "Wide");

    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_FALSE(anchor->panel().isShown());
    EXPECT_FALSE(anchor->isPresented());
}

TEST_F(RangeLibraryViewTest, DoneClosesTheWindow)
{
    RangeLibraryView& shown = open();
    QTest::mouseClick(shown.doneButton(), Qt::LeftButton);
    EXPECT_FALSE(anchor->isPresented());
    EXPECT_TRUE(performed.empty());
}

TEST_F(RangeLibraryViewTest, DeletingASavedRangeAsksFirst)
{
    const auto wide = add("Wide");
    add("Tight");
    RangeLibraryView& shown = open();
    int buttons = 0;
    // The search covers the viewport's children, where hidden buttons may also be found, so just
    // the visible ones are counted.
    for (auto* button : shown.list()->viewport()->findChildren<SymbolButton*>())
        buttons += button->isVisible() ? 1 : 0;
    // Presets have none.
    EXPECT_EQ(buttons, 2);
    SymbolButton* trash = shown.deleteButton(wide->id());
    ASSERT_TRUE(trash);
    EXPECT_EQ(trash->accessibleName(), u"Delete \u201CWide\u201D\u2026"_s);
    EXPECT_EQ(trash->size(), QSize(22, 22));

    enum class Way { cancel, escape, confirm };
    // Confirming has to come last, since it removes the range that the two other ways still need.
    for (const Way way : {Way::cancel, Way::escape, Way::confirm}) {
        QTest::mouseClick(shown.deleteButton(wide->id()), Qt::LeftButton);
        // The click returns while the box is still open, so the test can inspect it and answer it
        // from here.
        QMessageBox* box = shown.deleteAlert().box();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), u"Delete \u201CWide\u201D?"_s);
        EXPECT_EQ(box->informativeText(), u"The range goes for good. Spots that used it keep their hands."_s);
        EXPECT_TRUE(shown.sheet().asking());
        EXPECT_EQ(shown.sheet().deleting(), wide->id());
        QStringList titles;
        for (QAbstractButton* answer : box->buttons())
            titles.push_back(answer->text());
        EXPECT_TRUE(titles.contains(u"Delete"_s) && titles.contains(u"Cancel"_s));
        const auto answer = [box](const QString& title) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == title)
                    return button;
            // The cast gives both returns the same type; a bare nullptr would break the deduction
            // of the lambda's return type.
            return static_cast<QAbstractButton*>(nullptr);
        };
        switch (way) {
        case Way::cancel: QTest::mouseClick(answer(u"Cancel"_s), Qt::LeftButton); break;
        case Way::escape: QTest::keyClick(box, Qt::Key_Escape); break;
        case Way::confirm: QTest::mouseClick(answer(u"Delete"_s), Qt::LeftButton); break;
        }
        settle();
        EXPECT_FALSE(shown.sheet().asking());
        EXPECT_FALSE(shown.sheet().deleting());
        EXPECT_EQ(library->savedRanges().size(), way == Way::confirm ? 1u : 2u);
    }
    EXPECT_FALSE(shown.deleteButton(wide->id()));
    EXPECT_EQ(names().front(), u"Tight"_s);
}

TEST_F(RangeLibraryViewTest, AnInjectedPresenterAsksAndADismissalWritesNothing)
{
    const auto wide = add("Wide");
    RangeLibraryView& shown = open();
    std::vector<Confirmation> asked;
    std::function<void(std::optional<Confirmation::Answer>)> answer;
    // The presenter stands in for the message box and keeps the callback, so the test decides when
    // and how to answer. It refers to locals of this test, so no question may be asked after the
    // body ends, although the view lives on until TearDown.
    shown.setDeletePresenter([&](const Confirmation& question, auto answered) {
        asked.push_back(question);
        answer = std::move(answered);
    });
    QTest::mouseClick(shown.deleteButton(wide->id()), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], RangeLibraryView::deleteQuestion(u"Wide"_s));
    EXPECT_FALSE(shown.deleteAlert().box());
    // No answer means dismissed: the question closes and the range stays.
    answer(std::nullopt);
    EXPECT_FALSE(shown.sheet().asking());
    EXPECT_FALSE(shown.sheet().deleting());
    EXPECT_EQ(library->savedRanges().size(), 1u);

    QTest::mouseClick(shown.deleteButton(wide->id()), Qt::LeftButton);
    answer(asked.back().answers.front());
    EXPECT_TRUE(library->savedRanges().empty());
    // One save for the confirmed deletion; neither the dismissal nor add() is counted.
    EXPECT_EQ(saves, 1);
}

TEST_F(RangeLibraryViewTest, EveryControlHasANameAndRole)
{
    add("Wide");
    RangeLibraryView& shown = open();
    EXPECT_EQ(accessibilitytest::accessibilityProblems(shown), std::vector<std::string>());
    // The audit runs again because the rename field exists only while a name is being edited.
    QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, rowPoint(u"Wide"_s));
    ASSERT_TRUE(renameEditor());
    EXPECT_EQ(accessibilitytest::accessibilityProblems(shown), std::vector<std::string>());
}

TEST_F(RangeLibraryViewTest, Renders)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const auto render = [&](const QString& name) {
        settle();
        // The surface is drawn when the panel has one and the card is then drawn over it at its
        // offset inside the surface. Without a surface both are the card and the offset is (0, 0).
        QWidget* card = anchor->panel().surface() ? anchor->panel().surface() : anchor->panel().card();
        for (const double ratio : {1.0, 1.5}) {
            // The pixel size grows with the ratio while the layout keeps its points: a card 480
            // wide gives an image of 720 pixels at 1.5.
            QImage image(card->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, so it is cleared before drawing.
            image.fill(Qt::transparent);
            card->render(&image);
            anchor->panel().card()->render(&image,
                                           anchor->panel().card()->geometry().topLeft() - card->geometry().topLeft());
            const QString path = folder.filePath(
                u"range-library-%1-%2@%3.png"_s.arg(name, theme->isDark() ? u"dark"_s : u"light"_s).arg(ratio));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme->setMode(mode);
        // The application palette of the appearance, as the app sets it.
        QPalette palette;
        palette.setColor(QPalette::Window, Palette::windowBackground.resolve(theme->appearance()));
        palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(theme->appearance()));
        palette.setColor(QPalette::Base, Palette::surface.resolve(theme->appearance()));
        palette.setColor(QPalette::Text, Palette::textPrimary.resolve(theme->appearance()));
        palette.setColor(QPalette::Button, Palette::surface.resolve(theme->appearance()));
        palette.setColor(QPalette::ButtonText, Palette::textPrimary.resolve(theme->appearance()));
        QApplication::setPalette(palette);
        // Loops over a copy, because remove() changes the library's own list. The dark pass finds
        // the two ranges of the light pass here and has to drop them before it renders the empty
        // library.
        for (const auto& range : std::vector(library->savedRanges()))
            library->remove(*range);
        RangeLibraryView& shown = open();
        render(u"empty"_s);
        add("Wide", {"steal"});
        add("BTN vs BB single raised, a long name that does not fit on the row");
        render(u"full"_s);
        search(u"wide"_s);
        render(u"searching"_s);
        QTest::mouseDClick(shown.list()->viewport(), Qt::LeftButton, {}, rowPoint(u"Wide"_s));
        // The long name in lower case, typed for the other range, is refused as taken, which puts
        // the message in the picture.
        typeRename(u"btn vs bb single raised, a long name that does not fit on the row"_s);
        QTest::keyClick(renameEditor(), Qt::Key_Return);
        EXPECT_TRUE(shown.sheet().renameError());
        render(u"renaming-error"_s);
        pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
        QTest::mouseClick(shown.deleteButton(library->savedRanges().back()->id()), Qt::LeftButton);
        QMessageBox* box = shown.deleteAlert().box();
        ASSERT_TRUE(box);
        settle();
        for (const double ratio : {1.0, 1.5}) {
            QImage image(box->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            box->render(&image);
            const QString path = folder.filePath(
                u"range-library-delete-alert-%1@%2.png"_s.arg(theme->isDark() ? u"dark"_s : u"light"_s).arg(ratio));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
        // Escape cancels the question, so both ranges survive until the next pass removes them.
        QTest::keyClick(box, Qt::Key_Escape);
        anchor->setPresented(false);
        settle();
        delete anchor;
        // Cleared so that TearDown does not delete the anchor a second time.
        anchor = nullptr;
    }
}
