/*
 * Drives the picker that turns parsed hands into spots in a folder. A test lands a parse, then
 * filters, searches, picks and names the folder through the real child widgets, and starts the
 * import with the button. The outcome comes back as a toast that the fixture collects, and it can
 * come after the click has returned, so tests wait for the list of toasts to grow. Landing again
 * under a used name brings up the duplicate marks and the question about the folder. Two tests run
 * the progress bar on its own, and the last one saves pictures.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HHImportHandDelegate.h"
#include "Corvane/views/hands/HHImportHandListModel.h"
#include "Corvane/views/hands/HHImportPicker.h"
#include "Corvane/views/hands/HHImportProgressBar.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "tests/Corvane/hands/ImportTestHands.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PaintRecorder.h"

#include <QAbstractButton>
#include <QAnimationDriver>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;
using importtest::importTestHand;

namespace hhimportpickertests {

const std::vector<std::string> pickerRiver{"2c", "7d", "Qh", "5s", "9h"};

// count hands with ids H0…; the first `preflop` of them ended before the flop.
SessionParse pickerParse(int count, int preflop = 0)
{
    // With (10, 3), H0 to H2 have an empty board and H3 to H9 have all five cards.
    SessionParse parse;
    for (int i = 0; i < count; ++i)
        parse.hands.push_back(
            importTestHand("H" + std::to_string(i), i < preflop ? std::vector<std::string>{} : pickerRiver));
    return parse;
}

// Holds one picker in a shown window over the store of the base fixture. Everything a test reads
// back comes from the picker, the store or the collected toasts.
class HHImportPickerTest : public spotstoretest::SpotStoreTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the import service takes the store by reference.
        SpotStoreTest::SetUp();
        imports = std::make_unique<HHImportService>(*store, executor);
        root = std::make_unique<QWidget>();
        new WorkspaceContext(root.get());
        auto* column = new QVBoxLayout(root.get());
        picker = new HHImportPicker(
            {*store, *imports, theme, [this](const ToastSpec& toast) { toasts.push_back(toast); }}, root.get());
        column->addWidget(picker);
        root->resize(560, 640);
        root->show();
        // Rows and segments are clicked at their laid-out places, which need a window that is
        // really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }
    void TearDown() override
    {
        // Taken down against the order of building: the picker uses the import service, and the
        // service uses the store.
        root.reset();
        imports.reset();
        SpotStoreTest::TearDown();
    }

    // Clicks the middle of a filter segment. Positions 0 to 3 are preflop, flop, turn and river,
    // and 4 is the showdown filter. The click goes to the child widget at that point, so the point
    // is mapped into the child's coordinates. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void clickSegment(int position)
    {
        SegmentedControl* segments = picker->segments();
        const QPoint at = segments->segmentRects()[std::size_t(position)].center().toPoint();
        QWidget* segment = segments->childAt(at);
        ASSERT_TRUE(segment);
        QTest::mouseClick(segment, Qt::LeftButton, {}, segment->mapFrom(segments, at));
    }
    // Replaces the field's text by real key presses, so the picker reacts as it does to a user. An
    // empty text leaves the field cleared.
    void type(MacTextField* field, const QString& text)
    {
        auto* line = static_cast<QLineEdit*>(field->editor());
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
    }
    int rows() const { return picker->listModel().rowCount(); }
    // Finds a button of the open folder question by its exact title; null when no question is open
    // or no button has that title.
    QAbstractButton* alertButton(const QString& title) const
    {
        if (QMessageBox* box = picker->collisionAlert().box())
            for (QAbstractButton* button : box->buttons())
                if (button->text() == title)
                    return button;
        return nullptr;
    }
    // Imports the picked hands under the field's name and waits for the report.
    void importAndWait()
    {
        // Toasts pile up over a whole test, so the wait is for one more than there were before the
        // click. Counting after the click could miss a report that came during it, and the wait
        // would then run into its 20 seconds.
        const std::size_t before = toasts.size();
        QTest::mouseClick(picker->importButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() > before; }, 20'000));
    }
    // The row counts among the rows shown now, not among the hands of the parse. With preflop
    // hands hidden, row 0 of pickerParse(10, 3) is H3.
    void clickRow(int row)
    {
        QListView* list = picker->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(picker->listModel().index(row)).center());
    }

    Theme theme{ThemeMode::light};
    InlineExecutor executor;
    std::unique_ptr<HHImportService> imports;
    std::unique_ptr<QWidget> root;
    // Belongs to root and goes with it, so it must not be used after root is reset.
    HHImportPicker* picker = nullptr;
    std::vector<ToastSpec> toasts;
};

TEST_F(HHImportPickerTest, PreflopHandsAreHiddenAtFirstAndStayPickedThroughTheFilter)
{
    picker->land(std::make_shared<const SessionParse>(pickerParse(10, 3)), "hands.txt", {});
    // Three of the ten hands ended preflop, which leaves seven rows. Only the shown hands are
    // picked on landing.
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(picker->countLabel()->text(), u"7 selected"_s);
    // The list is as tall as its rows, 34 pixels each at scale 1.
    EXPECT_EQ(picker->list()->height(), 7 * 34);
    clickSegment(0);
    EXPECT_EQ(rows(), 10);
    // Switching preflop on shows three more hands but does not pick them.
    EXPECT_EQ(picker->countLabel()->text(), u"7 selected"_s);
    QTest::mouseClick(picker->selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(picker->countLabel()->text(), u"10 selected"_s);
    // Only Flop left on: clicking it keeps it on.
    for (const int street : {0, 2, 3})
        clickSegment(street);
    EXPECT_EQ(picker->filter().streets, std::set{HHStreet::flop});
    clickSegment(1);
    EXPECT_EQ(picker->filter().streets, std::set{HHStreet::flop});
    // The test hands went to the river or ended preflop, so none of them matches the flop alone.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(picker->emptyNote()->isVisible());
    EXPECT_EQ(picker->emptyNote()->spec().text, u"No hands match — clear a filter."_s);
    // The count and the button's title follow the selection and not the rows, so they still say
    // ten with an empty list.
    EXPECT_EQ(picker->countLabel()->text(), u"10 selected"_s);
    EXPECT_EQ(picker->importButton()->spec().title, u"Import 10 hands"_s);
}

TEST_F(HHImportPickerTest, TheListLineSaysTheOrderTheRowsHave)
{
    struct Case {
        std::vector<int> hours;
        QString line;
        QString help;
    };
    // Equal times do not break an order: 21, 20, 20, 19 still counts as newest first. The hours
    // 20, 19, 21, 18 go both ways, so the line claims no time order.
    const Case cases[] = {
        {{21, 20, 20, 19},
         u"newest first · 4 of 4 shown · pot shown in chips and big blinds"_s,
         u"File order preserved — newest first, as GG exports"_s},
        {{19, 20, 20, 21},
         u"oldest first · 4 of 4 shown · pot shown in chips and big blinds"_s,
         u"File order preserved — oldest first"_s},
        {{20, 19, 21, 18},
         u"file order · 4 of 4 shown · pot shown in chips and big blinds"_s,
         u"File order preserved — not in time order"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        SessionParse parse = pickerParse(int(c.hours.size()));
        // Overwrites the times the test hands come with, so the order depends on the case's hours
        // alone.
        for (std::size_t i = 0; i < c.hours.size(); ++i)
            parse.hands[i].timestamp = importtest::importTestTime(2024, 3, 5, c.hours[i], 0);
        picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
        EXPECT_EQ(picker->listLine()->text(), c.line);
        EXPECT_EQ(picker->listLine()->accessibleDescription(), c.help);
    }
}

TEST_F(HHImportPickerTest, TheSearchFindsHeroCardsInEitherOrderAndIDs)
{
    SessionParse parse = pickerParse(4);
    parse.hands[0].heroCards = {"Kd", "Ah"};
    parse.hands[1].id = "991234";
    // This id starts with 1234 while the one before ends with it, so the query has to match
    // anywhere in an id to find both.
    parse.hands[2].id = "123400";
    parse.hands[3].heroCards = {"7c", "7d"};
    picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
    const struct {
        QString query;
        int rows;
    } cases[] = {{u"AhKd"_s, 1}, {u"  AhKd  "_s, 1}, {u"ah kd"_s, 1}, {u"kdah"_s, 0}, {u"1234"_s, 2}, {u""_s, 4}};
    // The hand dealt Kd Ah is found by AhKd, with spaces around it or between the cards and in
    // lower case, while kdah finds nothing. Each query replaces the one before, and the empty one
    // at the end brings back all four rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        type(picker->searchField(), c.query);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(picker->emptyNote()->isVisible(), c.rows == 0);
    }
}

TEST_F(HHImportPickerTest, RowsTellTheirPotsAndShowdownsAndTheLineTellsTheRest)
{
    struct Case {
        std::vector<std::string> board;
        HHMoneyUnit unit;
        std::int64_t pot;
        std::int64_t bigBlind;
        QString amount;
        QString inBigBlinds;
    };
    // Cents are written as dollars, so 1205 gives $12.05, and over a big blind of 10 that is 120.5
    // bb. Chips stay bare until they are shortened: 950 is written out and 12500 becomes 12.5k. A
    // pot of 0 gives a dash in both texts.
    const std::vector<Case> cases{
        {{}, HHMoneyUnit::chips, 500, 100, u"500"_s, u"5 bb"_s},
        {{}, HHMoneyUnit::chips, 0, 100, u"—"_s, u"—"_s},
        {pickerRiver, HHMoneyUnit::cents, 1205, 10, u"$12.05"_s, u"120.5 bb"_s},
        {pickerRiver, HHMoneyUnit::chips, 950, 100, u"950"_s, u"9.5 bb"_s},
        {pickerRiver, HHMoneyUnit::chips, 12500, 100, u"12.5k"_s, u"125 bb"_s},
    };
    for (const Case& c : cases) {
        ParsedHand hand = importTestHand("P", c.board);
        hand.moneyUnit = c.unit;
        hand.totalPot = c.pot;
        hand.bigBlind = c.bigBlind;
        EXPECT_EQ(HHImportHandListModel::potAmountText(hand), c.amount);
        EXPECT_EQ(HHPickerFilter::potText(hand), c.inBigBlinds);
    }

    SessionParse parse = pickerParse(10, 3);
    parse.hands[5].shows.push_back({"Ann", {"Qs", "Qd"}, std::nullopt});
    parse.skippedHands = 2;
    parse.notes = {"hand 11: four hole cards"};
    // Every hand gets the same pot, 950 over 100 = 9.5 bb, so the row text below is known
    // whichever hand comes first.
    for (ParsedHand& hand : parse.hands)
        hand.totalPot = 950, hand.bigBlind = 100;
    picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
    EXPECT_EQ(picker->listLine()->text(),
              u"newest first · 7 of 10 shown · pot shown in chips and big blinds · 2 skipped · 1 parser note"_s);
    // A parser note takes the place of the sentence about the file's order.
    EXPECT_EQ(picker->listLine()->accessibleDescription(), u"hand 11: four hole cards"_s);
    // This row is H3, the first hand that is not hidden by the preflop filter.
    EXPECT_EQ(picker->listModel().index(0).data(Qt::AccessibleTextRole).toString(),
              u"23:30, As Kd on 2c 7d Qh 5s 9h, 950 · 9.5 bb"_s);
    // Leaves just the hands in which cards were shown, and only H5 has such an entry.
    clickSegment(4);
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(picker->listModel().hands().front()->id, "H5");
    // The dot tells what it means.
    auto* delegate = static_cast<HHImportHandDelegate*>(picker->list()->itemDelegate());
    // The row's index is taken after the filter has changed, since the dot is worked out for the
    // row as it is now listed.
    const QModelIndex shown = picker->listModel().index(0);
    const QRectF dot = delegate->showdownDot(QRectF(picker->list()->visualRect(shown)), shown);
    ASSERT_FALSE(dot.isEmpty());
    QWidget* viewport = picker->list()->viewport();
    // The tooltip is asked for directly, without a hovering mouse and its delay. The event needs
    // the place twice, within the viewport and on the screen, where the tooltip opens.
    QHelpEvent help(QEvent::ToolTip, dot.center().toPoint(), viewport->mapToGlobal(dot.center().toPoint()));
    QCoreApplication::sendEvent(viewport, &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_TRUE(QToolTip::text().contains(u"went to showdown"_s)) << QToolTip::text().toStdString();
    // A tooltip belongs to the whole application, so one left open could show up in a later test.
    QToolTip::hideText();
}

TEST_F(HHImportPickerTest, HandsTheFolderHoldsAreMarkedUnpickedAndCountedButPickable)
{
    const SessionParse parse = pickerParse(5);
    picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
    // Landing proposes a folder name; it is kept to check that the same file proposes the same
    // name again.
    const QString folder = picker->folderName();
    // Import two of them into the landing's folder first.
    QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
    // No hand of this parse is preflop, so rows 0 and 1 are H0 and H1.
    clickRow(0);
    clickRow(1);
    importAndWait();
    EXPECT_TRUE(toasts.back().happened) << toasts.back().message.toStdString();

    picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
    EXPECT_EQ(picker->folderName(), folder);
    EXPECT_EQ(picker->duplicates(), (std::set<std::string>{"H0", "H1"}));
    // The hands already in the folder are left out of the first selection, unlike on the first
    // landing.
    EXPECT_EQ(picker->selection(), (std::set<std::string>{"H2", "H3", "H4"}));
    EXPECT_TRUE(picker->duplicateLine()->isVisible());
    EXPECT_EQ(picker->duplicateLine()->text(), u"2 already in a folder of this name — skipped there"_s);
    EXPECT_EQ(picker->listModel().index(0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(picker->listModel().index(0).data(HHImportHandListModel::DuplicateRole).toBool());
    EXPECT_EQ(HHImportHandDelegate::marker(false, true), u"✓"_s);
    EXPECT_EQ(HHImportHandDelegate::marker(true, true), u"●"_s);
    // Selecting all shown hands leaves the ones the folder holds; a click picks one.
    QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
    QTest::mouseClick(picker->selectAllButton(), Qt::LeftButton);
    EXPECT_EQ(picker->selection(), (std::set<std::string>{"H2", "H3", "H4"}));
    clickRow(0);
    EXPECT_EQ(picker->listModel().index(0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    QTest::mouseClick(picker->selectAllButton(), Qt::LeftButton);
    // Selecting all adds to what is picked: H0, picked by hand, stays in, while H1 is still passed
    // over.
    EXPECT_EQ(picker->selection(), (std::set<std::string>{"H0", "H2", "H3", "H4"}));

    // Another name holds none of them; back to the first, the picked ones stay picked and counted.
    type(picker->folderField(), u"Elsewhere"_s);
    // Duplicates belong to the name in the field, so they are worked out again as it is typed.
    EXPECT_TRUE(picker->duplicates().empty());
    EXPECT_FALSE(picker->duplicateLine()->isVisible());
    type(picker->folderField(), folder);
    // H0 is a duplicate again but keeps its pick; changing the name never took it out.
    EXPECT_EQ(picker->selection().size(), 4u);
    EXPECT_EQ(picker->duplicateLine()->text(), u"2 already in a folder of this name — skipped there"_s);
}

TEST_F(HHImportPickerTest, ABlankNameIsRefusedAndASpacedOneImportsTrimmed)
{
    // The title has a singular form and groups thousands. While an import runs it drops the
    // number.
    EXPECT_EQ(HHImportPicker::importTitle(1, false), u"Import 1 hand"_s);
    EXPECT_EQ(HHImportPicker::importTitle(12, false), u"Import 12 hands"_s);
    EXPECT_EQ(HHImportPicker::importTitle(12345, false), u"Import 12,345 hands"_s);
    EXPECT_EQ(HHImportPicker::importTitle(12, true), u"Importing…"_s);

    picker->land(std::make_shared<const SessionParse>(pickerParse(12)), "hands.txt", {});
    type(picker->folderField(), u"   "_s);
    // Spaces alone count as no name. The refusal shows as an error at the field and no import
    // starts, so no toast appears.
    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    EXPECT_EQ(picker->folderField()->spec().error,
              u"Name the folder — imported spots need a home, nothing lands loose."_s);
    EXPECT_TRUE(toasts.empty());
    QTest::keyClicks(picker->folderField()->editor(), u"x"_s);
    // The first key typed after the refusal takes the error away, without another press on the
    // button.
    EXPECT_EQ(picker->folderField()->spec().error, std::nullopt);

    type(picker->folderField(), u" Sunday "_s);
    importAndWait();
    // The name is trimmed before it is used, so the report and the stored folder both say Sunday.
    EXPECT_EQ(toasts.back(), (ToastSpec{u"12 spots created in Sunday"_s, true}));
    store->refresh();
    ASSERT_EQ(store->folders().size(), 1u);
    EXPECT_EQ(store->folders().front()->name(), "Sunday");
    // A successful import empties the selection, and with nothing picked the button is off.
    EXPECT_TRUE(picker->selection().empty());
    EXPECT_EQ(picker->importButton()->spec().title, u"Import 0 hands"_s);
    EXPECT_FALSE(picker->importButton()->spec().isEnabled);
}

TEST_F(HHImportPickerTest, FoldersOfTheNameAreAskedAboutAndCancelChangesNothing)
{
    picker->land(std::make_shared<const SessionParse>(pickerParse(3)), "hands.txt", {});
    type(picker->folderField(), u"Sunday"_s);
    importAndWait();
    // Landing again puts the proposed name back into the field. Under that name no folder holds
    // the hands, so all three start out picked.
    picker->land(std::make_shared<const SessionParse>(pickerParse(3)), "hands.txt", {});
    // Picked before the name pointed at the folder that holds them, they stay picked.
    type(picker->folderField(), u"Sunday"_s);
    ASSERT_EQ(picker->selection().size(), 3u);

    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    QMessageBox* box = picker->collisionAlert().box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), u"A folder named “Sunday” already exists."_s);
    EXPECT_EQ(box->informativeText(), u"Add these hands to it, or keep them in a separate folder?"_s);
    ASSERT_TRUE(alertButton(u"Add to existing"_s) && alertButton(u"Create separate folder"_s) &&
                alertButton(u"Cancel"_s));
    // Escape answers the question like Cancel: the alert closes, no collision is left and no
    // import starts.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(picker->collisionAlert().box());
    EXPECT_FALSE(picker->collision());
    EXPECT_FALSE(picker->isImporting());

    // The selection has outlived the cancelled question, so the same button brings the question up
    // again.
    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    const std::size_t before = toasts.size();
    QTest::mouseClick(alertButton(u"Create separate folder"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() > before; }, 20'000));
    EXPECT_EQ(toasts.back(), (ToastSpec{u"3 spots created in a separate folder “Sunday”"_s, true}));

    // Hands the folder holds are picked one by one; "Select all shown" leaves them.
    for (const int row : {0, 1, 2})
        clickRow(row);
    // Two folders named Sunday exist by now, so the question counts them and says that the first
    // one would be used.
    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    ASSERT_TRUE(picker->collisionAlert().box());
    EXPECT_EQ(picker->collisionAlert().box()->text(), u"2 folders named “Sunday” already exist."_s);
    EXPECT_EQ(
        picker->collisionAlert().box()->informativeText(),
        u"2 folders already have this name. Add these hands to the first one, or keep them in a separate folder?"_s);
    QTest::mouseClick(alertButton(u"Cancel"_s), Qt::LeftButton);
    EXPECT_FALSE(picker->isImporting());
    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    // Taken after the question is open and before it is answered, as the import starts with the
    // answer.
    const std::size_t again = toasts.size();
    QTest::mouseClick(alertButton(u"Add to existing"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() > again; }, 20'000));
    // The first Sunday folder holds all three hands, so nothing is written and the toast says that
    // nothing happened. The selection is emptied all the same.
    EXPECT_EQ(toasts.back(), (ToastSpec{u"Nothing to import — the selected hands are already in Sunday"_s, false}));
    EXPECT_TRUE(picker->selection().empty());
}

TEST_F(HHImportPickerTest, TheReportCountsWhatWasCreatedAttachedAndSkipped)
{
    using HHBulkImport::FolderTarget;
    // Builds an outcome by hand, so the wording can be checked for counts that would take long
    // imports to reach.
    const auto outcome = [](std::int64_t created, std::int64_t attached, std::int64_t skipped) {
        HHBulkImport::Outcome made;
        made.importedCount = created;
        made.attachedReplays = attached;
        made.skippedDuplicates = skipped;
        made.folderName = "Sunday";
        return made;
    };
    EXPECT_EQ(HHImportPicker::outcomeMessage(outcome(12, 0, 0), FolderTarget::named), u"12 spots created in Sunday"_s);
    EXPECT_EQ(HHImportPicker::outcomeMessage(outcome(1, 2, 3), FolderTarget::newFolder),
              u"1 spot created in a separate folder “Sunday” · 2 replays attached · 3 already there, skipped"_s);
    // A zero of created spots is left out when replays were attached. Without those it is told, so
    // the report still has a first part to hang the folder's name on.
    EXPECT_EQ(HHImportPicker::outcomeMessage(outcome(0, 2, 0), FolderTarget::named), u"2 replays attached in Sunday"_s);
    EXPECT_EQ(HHImportPicker::outcomeMessage(outcome(0, 0, 12000), FolderTarget::named),
              u"0 spots created in Sunday · 12,000 already there, skipped"_s);
}

// The animations' clock, moved on by the test alone.
class SteppedAnimationClock final : public QAnimationDriver {
public:
    // Qt's animations read their time from the installed driver, so they stand still until step()
    // is called.
    qint64 elapsed() const override { return mNow; }
    // Animations started since the last step join on the event loop's turn, then time moves.
    void step(qint64 milliseconds)
    {
        QCoreApplication::processEvents();
        // The time has to move before advance(), because advancing makes the animations read
        // elapsed().
        mNow += milliseconds;
        advance();
    }

private:
    qint64 mNow = 0;
};

using HHImportProgressBarTest = GuiTest;

TEST_F(HHImportProgressBarTest, AFillOnItsWayKeepsUpWithReportsThatComeFasterThanItMoves)
{
    SteppedAnimationClock clock;
    // Installed before the bar exists, so its very first move already runs on this clock.
    clock.install();
    Theme theme{ThemeMode::light};
    QWidget host;
    auto* bar = new HHImportProgressBar(u"Importing"_s, theme, &host);
    bar->setGeometry(0, 0, 300, 3);
    host.show();
    // A report every 50 ms, each a fortieth more written: the fill is never more than the
    // 400 ms of one move (and the report that starts the next) behind.
    for (int written = 1; written <= 40; ++written) {
        bar->setFraction(written / 40.0);
        clock.step(50);
        // After 20 reports the fill must have reached 10/40 = 0.25. For the first ten the bound is
        // zero or less and asks nothing of the bar. A fill that began a full new move with each
        // report would fall behind it.
        EXPECT_GE(bar->drawnFraction(), (written - 10) / 40.0) << written;
    }
    // No more reports come, so one whole move of 400 ms must bring the fill exactly to its end.
    clock.step(400);
    EXPECT_DOUBLE_EQ(bar->drawnFraction(), 1.0);
    clock.uninstall();
}

TEST_F(HHImportProgressBarTest, AReportIsPaintedInALaterTurnNotInsideTheCallThatMadeIt)
{
    Theme theme{ThemeMode::light};
    QWidget host;
    auto* bar = new HHImportProgressBar(u"Importing"_s, theme, &host);
    bar->setGeometry(0, 0, 300, 3);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Lets the paints of the first showing pass before the recorder listens, or they would be
    // taken for the bar's answer to a report.
    QCoreApplication::processEvents();
    PaintRecorder paints;
    bar->installEventFilter(&paints);
    // Three reports in a row without a turn of the event loop: each may only ask for a paint.
    // Painting inside the call would make the import wait for the screen.
    for (const double fraction : {0.1, 0.5, 1.0}) {
        bar->setFraction(fraction);
        EXPECT_TRUE(paints.painted.isEmpty()) << fraction;
    }
    EXPECT_TRUE(QTest::qWaitFor([&paints] { return !paints.painted.isEmpty(); }, 5'000));
}

TEST_F(HHImportPickerTest, SixtyHandsMoveTheBarInThreeStepsAndLockThePickWhileTheyRun)
{
    picker->land(std::make_shared<const SessionParse>(pickerParse(60)), "hands.txt", {});
    std::vector<double> steps;
    // The rows' marks cannot change while the hands import: a report leaves the list as it is.
    int marks = 0;
    std::vector<int> marksAtSteps;
    // Watches the model for changed rows. The connection is made after landing, so the marks set
    // by the landing are not counted.
    QObject::connect(&picker->listModel(), &QAbstractItemModel::dataChanged, picker, [&marks] { ++marks; });
    QObject::connect(picker->importBar(), &QProgressBar::valueChanged, picker, [&](int value) {
        // The bar counts in thousandths, so 25 of 60 hands arrive as 417.
        steps.push_back(value / 1000.0);
        marksAtSteps.push_back(marks);
    });
    QTest::mouseClick(picker->importButton(), Qt::LeftButton);
    // The click returns while the import is still under way, even though the executor runs its
    // work inline. That is what lets the locked state be looked at here.
    EXPECT_TRUE(picker->isImporting());
    EXPECT_EQ(picker->importButton()->spec().title, u"Importing…"_s);
    EXPECT_FALSE(picker->importButton()->spec().isEnabled);
    EXPECT_FALSE(picker->selectAllButton()->spec().isEnabled);
    EXPECT_FALSE(picker->clearButton()->spec().isEnabled);
    clickRow(0);
    // The click on row 0 would have unpicked a hand; during an import it changes nothing.
    EXPECT_EQ(picker->selection().size(), 60u);
    EXPECT_TRUE(picker->importBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_EQ(toasts.back(), (ToastSpec{u"60 spots created in "_s + picker->folderName(), true}));
    // The hands are written 25 at a time: 25/60 = 0.417, 50/60 = 0.833, then the last ten.
    EXPECT_EQ(steps, (std::vector{0.417, 0.833, 1.0}));
    ASSERT_EQ(marksAtSteps.size(), 3u);
    EXPECT_EQ(marksAtSteps.back(), marksAtSteps.front());
    // The full bar is still there when the report comes, and it goes only some time later.
    EXPECT_TRUE(picker->importBar()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->importBar()->isVisible(); }, 5'000));
    // The folder holds all sixty now, so they turn into duplicates without a new landing.
    EXPECT_EQ(picker->duplicates().size(), 60u);
    EXPECT_EQ(picker->importButton()->spec().title, u"Import 0 hands"_s);
    EXPECT_FALSE(picker->importButton()->spec().isEnabled);
}

TEST_F(HHImportPickerTest, ASaveThatFailsMidwayIsToldAndTheSelectionStays)
{
    picker->land(std::make_shared<const SessionParse>(pickerParse(60)), "hands.txt", {});
    const auto counted = store->calls.save;
    // Wraps the store's save hook. Once one save has been counted, failures are switched on before
    // the kept hook runs, so the import breaks after its first save and not at its start.
    store->calls.save = [this, counted](ModelContext& context) {
        if (saves >= 1)
            failSaves = true;
        counted(context);
    };
    importAndWait();
    const QString name = picker->folderName();
    EXPECT_EQ(
        toasts.back(),
        (ToastSpec{
            u"Some hands could not be written to “"_s + name +
                u"”; the alert under the header says why. Import again to add them — hands already there are skipped."_s,
            false}));
    // A successful import empties the selection; here it has to stay, so that the same hands can
    // be imported again.
    EXPECT_EQ(picker->selection().size(), 60u);
}

} // namespace hhimportpickertests

namespace hhimportpickertests {

// Saves two pictures for each theme and scale, eight in all: the rows with their marks, and the
// complaint about a blank folder name. The complaint's geometry is checked as well as drawn.
TEST_F(HHImportPickerTest, RendersPickedDuplicateAndShowdownRowsAndTheComplaintLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    SessionParse parse = pickerParse(10, 3);
    parse.hands[4].shows.push_back({"Ann", {"Qs", "Qd"}, std::nullopt});
    parse.hands[5].moneyUnit = HHMoneyUnit::chips;
    parse.hands[5].totalPot = 12500;
    parse.hands[5].bigBlind = 100;
    // Two of the hands are in the landing's folder already.
    picker->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
    QTest::mouseClick(picker->clearButton(), Qt::LeftButton);
    clickRow(0);
    clickRow(1);
    // The fixture's picker does this import. The pickers made below share its store and service,
    // so they find the two hands as duplicates.
    importAndWait();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        // Declared before the frame, so it is still there when the frame and its picker go.
        Theme shade(mode);
        for (const double ws : {1.0, 1.5}) {
            QWidget frame;
            auto* scale = new WorkspaceContext(&frame);
            scale->setScale(ws);
            QPalette background = frame.palette();
            background.setColor(QPalette::Window, mode == ThemeMode::light ? QColor(0xFFFFFF) : QColor(0x232A31));
            frame.setPalette(background);
            frame.setAutoFillBackground(true);
            auto* column = new QVBoxLayout(&frame);
            column->setContentsMargins(qRound(16 * ws), qRound(14 * ws), qRound(16 * ws), qRound(18 * ws));
            // The pickers for the pictures get an empty toast callback, as they never get as far
            // as a report.
            auto* shown = new HHImportPicker({*store, *imports, shade, {}}, &frame);
            column->addWidget(shown);
            shown->land(std::make_shared<const SessionParse>(parse), "hands.txt", {});
            // The 32 added to the height are the margins above and below, 14 + 18, at the same
            // scale.
            frame.resize(qRound(560 * ws), shown->sizeHint().height() + qRound(32 * ws));
            frame.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            const QString suffix =
                QStringLiteral("-%1@%2x.png")
                    .arg(mode == ThemeMode::light ? u"light"_s : u"dark"_s, ws == 1.0 ? u"1"_s : u"1.5"_s);
            QCoreApplication::processEvents();
            EXPECT_TRUE(frame.grab().save(folder.filePath(u"hh-import-pick"_s + suffix)));
            // Brings the preflop hands into the list, so the second picture has rows without a
            // board too.
            shown->toggleSegment(HHPickerFilter::Segment{HHStreet::preflop});
            type(shown->folderField(), u"  "_s);
            // Asks for the import without a click; the blank name stops it and leaves the
            // complaint.
            shown->requestImport();
            QCoreApplication::processEvents();
            EXPECT_TRUE(shown->folderComplaint().has_value());
            EXPECT_EQ(shown->kindChip()->text(), u"tournament"_s);
            // The whole complaint is read under the field, however narrow the field is.
            frame.resize(frame.width(), frame.layout()->totalHeightForWidth(frame.width()));
            // The new height takes effect through layout events, so they have to run before the
            // field is measured.
            QCoreApplication::processEvents();
            const MacTextField* field = shown->folderField();
            ASSERT_TRUE(field->errorRect());
            EXPECT_TRUE(QRectF(field->rect()).contains(*field->errorRect()));
            EXPECT_GE(field->height(), field->heightForWidth(field->width()));
            // Taller than one caption line at this scale, so the complaint really wraps and the
            // check that it fits inside the field means something.
            EXPECT_GT(field->errorRect()->height(), TypeStyle::caption.lineHeight * ws);
            EXPECT_TRUE(frame.grab().save(folder.filePath(u"hh-import-complaint"_s + suffix)));
        }
    }
}

} // namespace hhimportpickertests
