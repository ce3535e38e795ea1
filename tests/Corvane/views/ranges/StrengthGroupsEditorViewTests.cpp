/*
 * Exercises the strength groups editor's view on top of a real editor and a preferences file:
 * painting tiles, the group rows, dragging rows, and the ways out through Save, Cancel and Delete.
 * open stores a document, builds an editor from the preferences and shows a view over it; results
 * are then read from the editor's state, the grid's tones or the stored text. Edits stay in the
 * editor until a save or a deletion writes the preferences. Closing is reported through a callback
 * that just counts, so the view can still be examined afterwards.
 */
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/ranges/StrengthGroupsEditorView.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace strengtheditorviewtest {

using Target = StrengthGroupsBrush::Target;

constexpr int gridSide = 13;

// Row-major: row 1, column 2 is 1 * 13 + 2 = 15.
int cellOf(int row, int column)
{
    return row * gridSide + column;
}

// The user's preset "Mine": three groups over the top pairs, the middle of the grid in Trash.
StrengthGroupsState mineEditorDocument(int groups = 3)
{
    StrengthGroupsState state;
    // groups may run from 1 to 7, the length of this list; tests use 7 for the upper limit and 1
    // for the lower.
    const std::vector<StrengthGroupsState::Bucket> all = {
        {u"Top"_s, u"AA"_s},  {u"Mid"_s, u"KK"_s}, {u"Low"_s, u"QQ"_s},  {u"Four"_s, u"JJ"_s},
        {u"Five"_s, u"TT"_s}, {u"Six"_s, u"99"_s}, {u"Seven"_s, u"88"_s}};
    state.buckets.assign(all.begin(), all.begin() + groups);
    state.remainderName = u"Trash"_s;
    state.activePreset = u"Mine"_s;
    // Mine holds the same buckets as the document, so the two agree; Other is there for a name
    // that is already taken.
    state.userPresets = {{u"Mine"_s, state.buckets, u"Trash"_s}, {u"Other"_s, {{u"Only"_s, u"AA"_s}}, u"Trash"_s}};
    return state;
}

class StrengthGroupsEditorViewTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The view refers to the editor, so it goes first.
        view.reset();
        editor.reset();
        GuiTest::TearDown();
    }

    void open(const std::optional<StrengthGroupsState>& document = mineEditorDocument())
    {
        // Saved before the editor is built, because the editor loads from these preferences; with
        // nullopt it would open on whatever they hold already.
        if (document)
            document->save(*prefs);
        editor = std::make_unique<StrengthGroupsEditor>(*prefs);
        closed = 0;
        view = std::make_unique<StrengthGroupsEditorView>(
            *editor, [this] { ++closed; }, theme);
        view->resize(940, 530);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    StrengthGroupsGridView& grid() const { return *view->grid(); }
    // The middle of a tile in the view's coordinates, where the brush watches.
    QPoint tileAt(int cell) const { return grid().mapTo(view.get(), grid().tileRect(cell).center().toPoint()); }
    int toneOf(int cell) const { return grid().cells()[std::size_t(cell)].tone.index; }
    // QUndoStack counts undone commands too, so this does not drop after an undo.
    int steps() const { return editor->undoManager().stack()->count(); }
    std::optional<QString> storedText() const { return prefs->string(StrengthGroupsState::storageKey); }

    // Press, moves with their own Shift state, release.
    void stroke(const std::vector<std::pair<QPoint, bool>>& path)
    {
        // The path needs at least one point, and a single point makes a click. The first entry's
        // flag is for the press; the release carries no Shift and lands on the last point.
        QTest::mousePress(view.get(), Qt::LeftButton, path.front().second ? Qt::ShiftModifier : Qt::NoModifier,
                          path.front().first);
        // QTest::mouseMove takes no modifiers, so the moves go through mouseEvent to carry their
        // own Shift state.
        for (std::size_t i = 1; i < path.size(); ++i)
            QTest::mouseEvent(QTest::MouseMove, view.get(), Qt::NoButton,
                              path[i].second ? Qt::ShiftModifier : Qt::NoModifier, path[i].first);
        QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, path.back().first);
    }

    PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    LogCapture log;
    Theme theme{ThemeMode::light};
    std::unique_ptr<StrengthGroupsEditor> editor;
    std::unique_ptr<StrengthGroupsEditorView> view;
    int closed = 0;
};

TEST_F(StrengthGroupsEditorViewTest, APressOnATilePaintsItsCellAndAStrokeIsOneStep)
{
    open();
    EXPECT_EQ(grid().size(), QSize(466, 414));
    // Tiles stand 36 apart across and 32 down, so column 2, row 1 starts at (72, 32). The grid's
    // size fits the same pitch less 2 at the end: 13 * 36 - 2 = 466 and 13 * 32 - 2 = 414.
    EXPECT_EQ(grid().tileRect(cellOf(1, 2)).topLeft(), QPointF(72, 32));
    editor->setBrushPick(Target::group(1));
    const int trash = toneOf(cellOf(1, 2));
    // One pixel inside the tile's corner at (72, 32), so the press tests the edge of the tile and
    // not just its middle.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, grid().mapTo(view.get(), QPoint(73, 33)));
    EXPECT_EQ(editor->brush().startCell(), 15);
    // The press alone has painted already; the stroke is not held back until release.
    EXPECT_EQ(toneOf(15), 1);
    QTest::mouseMove(view.get(), tileAt(cellOf(1, 3)));
    QTest::mouseMove(view.get(), tileAt(cellOf(1, 4)));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, tileAt(cellOf(1, 4)));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(editor->undoManager().undoActionName(), u"Paint Groups"_s);
    for (const int cell : {cellOf(1, 2), cellOf(1, 3), cellOf(1, 4)})
        EXPECT_EQ(toneOf(cell), 1) << cell;

    editor->undoManager().undo();
    for (const int cell : {cellOf(1, 2), cellOf(1, 3), cellOf(1, 4)})
        EXPECT_EQ(toneOf(cell), trash) << cell;
}

TEST_F(StrengthGroupsEditorViewTest, ShiftLocksTheAxisFromTheFirstCellThatLiesOnOne)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::pair<int, int>, bool>> path;
        std::vector<std::pair<int, int>> painted;
        std::vector<std::pair<int, int>> skipped;
    };
    // In the first case (6, 8) shares row 6 with the start, so the row locks and (8, 8) is
    // skipped. Without Shift (9, 9) is painted. With Shift again, (7, 5) is off row 6 and skipped,
    // while (6, 10) is on it. In the third, (7, 8) is 1 down and 2 across from the start, on no
    // line, so it is painted and nothing locks; (8, 8) is 2 and 2, the diagonal, after which (9,
    // 10) is off.
    const Case cases[] = {
        {"Shift from the second cell locks the row; released it paints freely; pressed again the row holds",
         {{{6, 6}, false}, {{6, 8}, true}, {{8, 8}, true}, {{9, 9}, false}, {{7, 5}, true}, {{6, 10}, true}},
         {{6, 6}, {6, 8}, {9, 9}, {6, 10}},
         {{8, 8}, {7, 5}}},
        {"a column and a diagonal lock alike",
         {{{5, 5}, false}, {{8, 5}, true}, {{8, 8}, true}, {{9, 5}, true}},
         {{5, 5}, {8, 5}, {9, 5}},
         {{8, 8}}},
        {"a second cell off all three lines locks nothing yet; the next one does",
         {{{6, 6}, false}, {{7, 8}, true}, {{8, 8}, true}, {{9, 9}, true}, {{9, 10}, true}},
         {{6, 6}, {7, 8}, {8, 8}, {9, 9}},
         {{9, 10}}},
    };
    // Each case opens again, which stores the document afresh and starts with no steps.
    for (const Case& c : cases) {
        open();
        editor->setBrushPick(Target::group(1));
        std::vector<std::pair<QPoint, bool>> path;
        for (const auto& [at, shift] : c.path)
            path.emplace_back(tileAt(cellOf(at.first, at.second)), shift);
        stroke(path);
        for (const auto& [row, column] : c.painted)
            EXPECT_EQ(toneOf(cellOf(row, column)), 1) << c.what << " " << row << "," << column;
        // The skipped cells began in Trash, so a tone other than 1 means the brush passed them
        // over.
        for (const auto& [row, column] : c.skipped)
            EXPECT_NE(toneOf(cellOf(row, column)), 1) << c.what << " " << row << "," << column;
        EXPECT_EQ(steps(), 1) << c.what;
    }
}

TEST_F(StrengthGroupsEditorViewTest, ADragFromBesideTheGridStartsAtTheFirstTileItReaches)
{
    open();
    editor->setBrushPick(Target::group(1));
    // Beside (1, 0), in the panel's margin: nothing yet.
    const QPoint beside = grid().mapTo(view.get(), QPoint(-10, 40));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, beside);
    EXPECT_FALSE(editor->brush().isStroking());
    // KK belongs to the brush, so starting on it takes hands out.
    QTest::mouseMove(view.get(), tileAt(cellOf(1, 1)));
    EXPECT_EQ(editor->brush().startCell(), cellOf(1, 1));
    // The first tile reached settles the mode: a cell already in the brush's group makes the
    // stroke erase.
    EXPECT_EQ(editor->brush().mode(), StrengthGroupsBrush::Mode::erase);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, tileAt(cellOf(1, 1)));
    EXPECT_NE(toneOf(cellOf(1, 1)), 1);
    EXPECT_EQ(steps(), 1);
}

TEST_F(StrengthGroupsEditorViewTest, OnlyTheBrushRowShowsItsFieldsAndBadge)
{
    open();
    editor->setBrushPick(Target::group(1));
    const auto& rows = view->rows();
    ASSERT_EQ(rows.size(), 3U);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool brush = i == 1;
        EXPECT_EQ(rows[i]->nameField()->isVisible(), brush) << i;
        EXPECT_EQ(rows[i]->rangeField()->isVisible(), brush) << i;
        EXPECT_EQ(rows[i]->badge()->isVisible(), brush) << i;
        EXPECT_EQ(rows[i]->removeButton()->isVisible(), brush) << i;
        EXPECT_EQ(rows[i]->nameLabel()->isVisible(), !brush) << i;
        EXPECT_EQ(rows[i]->swatch()->isSelectedLook(), brush) << i;
    }
    EXPECT_FALSE(view->trashRow()->badge()->isVisible());

    // A click on a row, away from its controls, moves the brush.
    QTest::mouseClick(rows[2], Qt::LeftButton, {}, QPoint(rows[2]->width() - 4, 4));
    EXPECT_EQ(editor->brushTarget(), Target::group(2));
    QTest::mouseClick(view->trashRow(), Qt::LeftButton, {}, QPoint(view->trashRow()->width() - 4, 4));
    EXPECT_EQ(editor->brushTarget(), Target::remainder());
    EXPECT_TRUE(view->trashRow()->nameField()->isVisible());
    EXPECT_TRUE(view->trashRow()->badge()->isVisible());
    EXPECT_FALSE(rows[2]->nameField()->isVisible());

    // Trash's name field renames the remainder.
    auto* trashName = qobject_cast<QLineEdit*>(view->trashRow()->nameField()->editor());
    ASSERT_TRUE(trashName);
    trashName->setFocus();
    trashName->selectAll();
    // The typing reaches the state without Return, and the field must keep its text while the
    // state it edits changes.
    QTest::keyClicks(trashName, u"Rest"_s);
    EXPECT_EQ(editor->state().remainderName, u"Rest"_s);
    EXPECT_EQ(trashName->text(), u"Rest"_s);
}

TEST_F(StrengthGroupsEditorViewTest, GroupLimitsSwitchAddAndRemove)
{
    // Seven groups is the most allowed, so Add is off until one is removed; at the other end, a
    // single group cannot be removed.
    open(mineEditorDocument(7));
    EXPECT_FALSE(view->addGroupButton()->isEnabled());
    QTest::mouseClick(view->rows()[0]->removeButton(), Qt::LeftButton);
    EXPECT_EQ(editor->state().buckets.size(), 6U);
    EXPECT_TRUE(view->addGroupButton()->isEnabled());
    EXPECT_EQ(view->rows().size(), 6U);

    open(mineEditorDocument(1));
    EXPECT_FALSE(view->rows()[0]->removeButton()->isEnabled());
}

TEST_F(StrengthGroupsEditorViewTest, AddGroupAppendsAnEmptyBrushWithItsNameFocused)
{
    open();
    QTest::mouseClick(view->addGroupButton(), Qt::LeftButton);
    ASSERT_EQ(view->rows().size(), 4U);
    StrengthGroupsRowView* added = view->rows()[3];
    EXPECT_EQ(editor->state().buckets[3].name, u"Group 4"_s);
    EXPECT_TRUE(editor->state().buckets[3].range.isEmpty());
    EXPECT_EQ(editor->brushTarget(), Target::group(3));
    EXPECT_TRUE(added->nameField()->isVisible());
    EXPECT_TRUE(added->badge()->isVisible());
    // Focus may arrive on a later turn of the event loop, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return added->nameField()->hasFieldFocus(); }));
    EXPECT_EQ(qobject_cast<QLineEdit*>(added->nameField()->editor())->text(), u"Group 4"_s);
}

TEST_F(StrengthGroupsEditorViewTest, DraggingTheSecondRowOverTheFirstSwapsThemAndEmptiesTheHistory)
{
    open();
    editor->setBrushPick(Target::group(0));
    // Puts one step in the history first; otherwise the count of 0 after the swap would prove
    // nothing.
    stroke({{tileAt(cellOf(6, 6)), false}});
    ASSERT_EQ(steps(), 1);
    QWidget* handle = view->rows()[1]->handle();
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    EXPECT_EQ(view->draggingIndex(), 1);
    // The handle receives the whole drag, so the target has to be given in the handle's
    // coordinates.
    const QPoint overFirst = handle->mapFromGlobal(view->rows()[0]->mapToGlobal(view->rows()[0]->rect().center()));
    QTest::mouseMove(handle, overFirst);
    // The swap happens during the move, before the button is let go.
    EXPECT_EQ(editor->state().buckets[0].name, u"Mid"_s);
    EXPECT_EQ(editor->state().buckets[1].name, u"Top"_s);
    // The dragged row is now first, and the index follows it there.
    EXPECT_EQ(view->draggingIndex(), 0);
    EXPECT_EQ(steps(), 0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, overFirst);
    EXPECT_FALSE(view->draggingIndex());
    EXPECT_EQ(editor->state().buckets[0].name, u"Mid"_s);
    EXPECT_EQ(view->rows()[0]->nameLabel()->text(), u"Mid"_s);
}

TEST_F(StrengthGroupsEditorViewTest, RefusedNamesAndRangesShowTheirErrorsAndKeepThePanelOpen)
{
    open();
    editor->setBrushPick(Target::group(0));
    MacTextField* range = view->rows()[0]->rangeField();
    auto* rangeEditor = qobject_cast<QPlainTextEdit*>(range->editor());
    ASSERT_TRUE(rangeEditor);
    rangeEditor->setFocus();
    rangeEditor->selectAll();
    QTest::keyClicks(rangeEditor, u"x"_s);
    // The editor is multi-line, yet Return commits the range rather than starting a new line.
    QTest::keyClick(rangeEditor, Qt::Key_Return);
    EXPECT_EQ(range->spec().error, u"Corvane can’t read “x”. The group keeps its hands."_s);
    EXPECT_EQ(editor->state().buckets[0].range, u"AA"_s);
    // The refused row keeps its fields when the brush moves on.
    editor->setBrushPick(Target::group(1));
    EXPECT_TRUE(range->isVisible());
    // The standing error on group 0 blocks Save, even with the brush on group 1.
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 0);

    struct Case {
        QString name;
        QString error;
    };
    // Two spaces count as no name; Other is the second preset in mineEditorDocument.
    for (const Case& c : {Case{u"  "_s, u"Enter a name."_s}, Case{u"Other"_s, u"That name is taken."_s}}) {
        open();
        auto* name = qobject_cast<QLineEdit*>(view->presetNameField()->editor());
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, c.name);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        EXPECT_EQ(view->presetNameField()->spec().error, c.error) << c.name.toStdString();
        EXPECT_EQ(closed, 0);
    }
}

TEST_F(StrengthGroupsEditorViewTest, ReturnSavesThePresetUnderItsNewNameAndCloses)
{
    open();
    editor->setBrushPick(Target::group(1));
    stroke({{tileAt(cellOf(6, 6)), false}});
    auto* name = qobject_cast<QLineEdit*>(view->presetNameField()->editor());
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Fresh"_s);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(closed, 1);
    // Reads the stored text back rather than the editor's state, so it shows what Save wrote.
    const StrengthGroupsState stored = StrengthGroupsState::read(storedText().value()).state.value();
    EXPECT_EQ(stored.activePreset, u"Fresh"_s);
    ASSERT_EQ(stored.buckets.size(), 3U);
    // Cell (6, 6) is 88, painted into group 1. The check is that the range contains it, so how KK
    // and 88 are written together is left open.
    EXPECT_TRUE(stored.buckets[1].range.contains(u"88"_s)) << stored.buckets[1].range.toStdString();
}

TEST_F(StrengthGroupsEditorViewTest, CancelAfterPaintingLeavesTheStoredGroupsAsTheyWere)
{
    open();
    const std::optional<QString> before = storedText();
    ASSERT_TRUE(before);
    stroke({{tileAt(cellOf(6, 6)), false}, {tileAt(cellOf(6, 7)), false}});
    ASSERT_EQ(steps(), 1);
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(storedText(), before);

    // Stores the same document again, so the text taken before the first round is still what
    // Escape must leave.
    open();
    stroke({{tileAt(cellOf(6, 6)), false}});
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(storedText(), before);
}

TEST_F(StrengthGroupsEditorViewTest, DeletePresetIsOfferedOnlyForTheUsersOwnPresets)
{
    StrengthGroupsState builtIn;
    const StrengthGroupsState::Preset first = StrengthGroupsState::builtInPresets().front();
    builtIn.buckets = first.buckets;
    builtIn.remainderName = first.remainderName;
    builtIn.activePreset = first.name;
    open(builtIn);
    // For a built-in preset the button is absent, not merely hidden or disabled.
    EXPECT_EQ(view->deletePresetButton(), nullptr);

    // Groups that follow no preset open as "Custom", the user's own.
    StrengthGroupsState loose = mineEditorDocument();
    // Both are cleared: no active preset, and no user preset left that these buckets could match.
    loose.activePreset.reset();
    loose.userPresets.clear();
    open(loose);
    EXPECT_EQ(editor->presetName(), u"Custom"_s);
    ASSERT_NE(view->deletePresetButton(), nullptr);
    EXPECT_EQ(view->deletePresetButton()->spec().title, u"Delete Preset…"_s);
    QTest::mouseClick(view->deletePresetButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->deleteAlert()->box() && view->deleteAlert()->box()->isVisible(); }));
    QAbstractButton* confirm = nullptr;
    // Looked up by text, because a message box orders its buttons by platform.
    for (QAbstractButton* button : view->deleteAlert()->box()->buttons())
        if (button->text() == u"Delete"_s)
            confirm = button;
    ASSERT_TRUE(confirm);
    confirm->click();
    EXPECT_EQ(closed, 1);
    const StrengthGroupsState stored = StrengthGroupsState::read(storedText().value()).state.value();
    // With the deleted preset gone, the stored document follows the built-in default.
    EXPECT_EQ(stored.activePreset, u"Corvane 5-tier (default)"_s);
}

TEST_F(StrengthGroupsEditorViewTest, RendersWithABrushAndARangeErrorForALook)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    open();
    // A row with a refused range keeps its fields after the brush moves to group 1, so the picture
    // shows an error row and a brush row together.
    editor->setDraft(u"AKs, zz"_s, 2);
    editor->commitRange(2);
    editor->setBrushPick(Target::group(1));
    stroke({{tileAt(cellOf(4, 4)), false}, {tileAt(cellOf(4, 6)), false}});
    // The rows' new counts lay out on the next turn of the event loop, as they would on screen.
    QCoreApplication::processEvents();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            QImage image((QSizeF(view->size()) * ws).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ws);
            image.fill(Palette::windowBackground.resolve(theme.appearance()));
            view->render(&image, {}, {}, QWidget::DrawChildren);
            EXPECT_TRUE(image.save(folder.filePath(
                u"strength-groups-editor-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws)))));
        }
    }
}

} // namespace strengtheditorviewtest

namespace strengtheditorviewtest {

// The brush row, with its fields, is far taller than a plain row: once the two swap, the pointer
// on the brush row's lower half may lie over either, and moving on inside moves nothing more.
TEST_F(StrengthGroupsEditorViewTest, APointerMovingInsideTheTallBrushRowMovesTheDraggedRowOnce)
{
    struct Case {
        const char* name;
        int dragged;
        int brush;
    };
    for (const Case& test : {Case{"down onto the brush row", 0, 1}, Case{"up onto the brush row", 2, 1}}) {
        SCOPED_TRACE(test.name);
        open();
        editor->setBrushPick(Target::group(test.brush));
        // Lets the brush row's fields lay out, so the heights and the pointer below are taken from
        // settled rows.
        QCoreApplication::processEvents();
        StrengthGroupsRowView* brushRow = view->rows()[std::size_t(test.brush)];
        // Take a brush row 100 high, gaps aside, with a plain row dragged down onto it: the
        // pointer is at 75. After the swap the dragged row covers the bottom of that span. If it
        // is 30 high it covers 70 to 100 and lies under the pointer; if it is 20 high it covers 80
        // to 100, and the pointer is still over the brush row, where a further move must not swap
        // them back.
        ASSERT_GT(brushRow->height(), view->rows()[std::size_t(test.dragged)]->height() * 3 / 2);

        auto names = [this] {
            std::vector<QString> shown;
            for (const StrengthGroupsState::Bucket& bucket : editor->state().buckets)
                shown.push_back(bucket.name);
            return shown;
        };
        std::vector<QString> seen = names();
        int changes = 0;
        QWidget* handle = view->rows()[std::size_t(test.dragged)]->handle();
        // Taken once in global coordinates, before any row moves.
        const QPoint pointer = brushRow->mapToGlobal(QPoint(brushRow->width() / 2, brushRow->height() * 3 / 4));
        QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
        for (int step = 0; step <= 5; ++step) {
            // The handle that got the press keeps the pointer; the rows move under it.
            QTest::mouseMove(handle, handle->mapFromGlobal(pointer + QPoint(0, step)));
            QCoreApplication::processEvents();
            // Swapping on one move and back on a later one would count as two changes.
            if (names() != seen) {
                ++changes;
                seen = names();
            }
        }
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(pointer + QPoint(0, 5)));
        EXPECT_EQ(changes, 1);
        EXPECT_FALSE(view->draggingIndex());
    }
}

} // namespace strengtheditorviewtest
