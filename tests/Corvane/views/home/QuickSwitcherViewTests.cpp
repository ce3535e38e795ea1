/*
 * Drives the quick switcher's palette inside its panel with made-up lists, and checks its layout,
 * keys, pointer, accessible texts and drawing. The fixture maps each query text to a list, and
 * open() builds a model that reads from this map and adds the actions it performs to a vector.
 * Tests then press keys, type or move the mouse, and compare the lit row, the geometry and the
 * recorded actions. Rows are counted without headers in the model and with them in the list
 * widget, so tests convert between the two. A test that opens several palettes deletes the anchor
 * and clears its pointer before the next open().
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/home/QuickSwitcherView.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PaintRecorder.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace quickswitcherviewtests {

using QuickSwitcher::Group;
using QuickSwitcher::List;
using QuickSwitcher::Row;
using QuickSwitcher::Section;
using Kind = QuickSwitcherAction::Kind;

// The same number gives the same id each time, so an expected action can be written without
// keeping the row it came from. The lists use 1 and up for spots, 10 and up for saved ranges and
// 20 for the folder.
Uuid switcherViewId(std::uint8_t last)
{
    Uuid::Bytes bytes{};
    bytes[15] = last;
    return Uuid(bytes);
}

// Every spot row gets the same three board cards, which leaves two of the five slots empty. The
// accessible texts checked below depend on that.
Row switcherSpotRow(std::uint8_t id, const QString& name, const QString& detail = u"Flop \u00B7 5m"_s)
{
    return {QuickSwitcherItem::spot(switcherViewId(id)), name, detail, {"As", "Kd", "7c"}, std::nullopt};
}

// The top corner of the grid: pairs, suited and offsuit hands.
QuickSwitcher::Grid switcherGrid()
{
    // Row 0 gets nine filled cells, row 1 eight, and so on down to one in row 8: 45 in all. Five
    // of them lie on the diagonal and weigh 1, the other 40 weigh 0.5.
    QuickSwitcher::Grid grid(13, std::vector<double>(13, 0));
    for (std::size_t row = 0; row < 13; ++row)
        for (std::size_t column = 0; column < 13; ++column)
            if (row + column < 9)
                grid[row][column] = row == column ? 1 : 0.5;
    return grid;
}

// Without weights the row has no grid at all, which is different from a grid of zeros, and its
// accessible text then leaves the grid out.
Row switcherRangeRow(std::uint8_t id, const QString& name, bool withWeights = true)
{
    return {QuickSwitcherItem::range(switcherViewId(id)),
            name,
            u"42 combos"_s,
            {},
            withWeights ? std::optional(switcherGrid()) : std::nullopt};
}

// A preset is identified by its name and has no id, so the name serves as both the item and the
// shown text.
Row switcherPresetRow(const QString& name)
{
    return {QuickSwitcherItem::preset(name), name, u"120 combos \u00B7 Corvane\u2019s"_s, {}, switcherGrid()};
}

Row switcherFolderRow(std::uint8_t id, const QString& name)
{
    return {QuickSwitcherItem::folder(switcherViewId(id)), name, u"3 spots"_s, {}, std::nullopt};
}

// The item carries the bare query, which is what the action returns, while the quotes belong to
// the shown name alone.
Row switcherHandsRow(const QString& query)
{
    return {QuickSwitcherItem::handHistories(query),
            u"Search 1,200 hands for \u201C"_s + query + u"\u201D"_s,
            {},
            {},
            std::nullopt};
}

// The ids run from 1 to count in one byte, so count must stay at 255 or below for them to be
// distinct.
List switcherRecents(int count)
{
    Group group{Section::recentSpots, {}};
    for (int index = 0; index < count; ++index)
        group.rows.push_back(switcherSpotRow(std::uint8_t(index + 1), u"Recent %1"_s.arg(index + 1)));
    return {{group}, std::nullopt};
}

// Spots, ranges, folders and hand histories, as a search for "btn" gives them.
List switcherEveryGroup()
{
    // Seven rows under four headers: rows 0 and 1 are spots, 2 to 4 ranges, 5 the folder and 6 the
    // hand histories. Tests use these numbers, so a row added in the middle shifts them. A spot
    // and a preset share the name "BTN open", so the name alone doesn't tell them apart.
    return {{{Section::spots, {switcherSpotRow(1, u"BTN open"_s), switcherSpotRow(2, u"BTN vs BB"_s, {})}},
             {Section::ranges,
              {switcherRangeRow(10, u"BTN 3bet"_s), switcherRangeRow(11, u"BTN empty"_s, false),
               switcherPresetRow(u"BTN open"_s)}},
             {Section::folders, {switcherFolderRow(20, u"BTN spots"_s)}},
             {Section::handHistories, {switcherHandsRow(u"btn"_s)}}},
            std::nullopt};
}

// The palette in its switcher panel over a window, its lists by query, recording what it performs.
class QuickSwitcherViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        window = std::make_unique<QWidget>();
        window->resize(1000, 900);
        context = new WorkspaceContext(window.get());
        // Qt gives keyboard focus within the active window, and the tests type into the palette's
        // field.
        activate(*window);
        // The keys are whole query texts. A test may add its own list, but must do so before it
        // opens the palette with that query.
        lists[u""_s] = switcherRecents(3);
        lists[u"btn"_s] = switcherEveryGroup();
        lists[u"zzz"_s] = {{}, u"No spots, ranges or folders match \u201Czzz\u201D."_s};
        lists[u"two"_s] = {
            {{Section::spots, {switcherSpotRow(1, u"One"_s), switcherSpotRow(2, u"Two"_s)}},
             {Section::ranges,
              {switcherRangeRow(10, u"R1"_s), switcherRangeRow(11, u"R2"_s), switcherRangeRow(12, u"R3"_s)}}},
            std::nullopt};
        lists[u"ten"_s] = switcherRecents(10);
    }

    void TearDown() override
    {
        // The anchor goes first because it was built on the window and the theme, which are
        // released after it. Tests that already deleted theirs set the pointer to null, and
        // deleting null does nothing.
        delete anchor;
        settle();
        window.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // Shows a palette for the query and returns it. The reference is good until the anchor is
    // deleted. The anchor pointer is overwritten here, so an earlier palette must be deleted
    // before a second call.
    QuickSwitcherView& open(const QString& query = {}, double ws = 1, const QString& editing = u"Hero"_s)
    {
        // Set before the palette is built, so that its first layout is already at this scale.
        context->setScale(ws);
        // The query and name are captured by value, so the builder doesn't depend on how long the
        // caller's arguments live.
        anchor = inWindowSwitcher(window.get(), u"Open"_s, *theme, [this, query, editing] {
            auto* model = new QuickSwitcherModel(
                [this](const QString& text) {
                    const auto found = lists.find(text);
                    // A query that isn't in the map gives a list with neither groups nor a note,
                    // the state in which the palette shows nothing between its rules.
                    return found == lists.end() ? List{} : found->second;
                },
                [this](const QuickSwitcherAction& action) { performed.push_back(action); });
            // Set before the view exists, so the palette opens with the results in place and no
            // typing is needed.
            model->setQuery(query);
            view = new QuickSwitcherView(model, editing, *theme, defaults.get());
            return view.data();
        });
        anchor->setPresented(true);
        // The view is used right after this, so the builder must have run by now.
        settle();
        return *view;
    }

    // Keys are sent to this inner widget, and it is the one that holds the focus.
    QWidget* editor() const { return view->field()->editor(); }

    // The palette's card at twice its size over the panel's colour, into the render folder.
    void saveRender(QuickSwitcherView& palette, ThemeMode mode, const QString& file) const
    {
        QWidget* card = anchor->panel().card();
        ASSERT_NE(card, nullptr);
        // Twice the pixels with a device pixel ratio of 2 gives a sharper picture at the same
        // logical size.
        QImage image(card->size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        // The render flags below leave out the widget's own background, so the panel's colour is
        // painted first.
        image.fill(mode == ThemeMode::light ? QColor(0xFFFFFF) : QColor(0x232A31));
        palette.render(&image, palette.mapTo(card, QPoint(0, 0)), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) + file)) << file.toStdString();
    }

    // Where the entry showing the model's row lies, in the list's viewport.
    QRect rowRect(int row) const
    {
        // Headers take up entries too. For "btn", row 2 is entry 4, after two headers and two
        // spots. The row must exist, as the optional is read without a check.
        return view->list()->visualRect(view->entries().index(*view->entries().entryOfRow(std::size_t(row))));
    }

    void hover(int row)
    {
        // Item views take mouse events on their viewport, and visualRect gives its coordinates.
        QTest::mouseMove(view->list()->viewport(), rowRect(row).center());
        settle();
    }

    std::unique_ptr<Theme> theme;
    preferencestest::PreferencesFile file;
    // Members are initialised in the order they are declared, so the file must stay above this
    // line, which opens it.
    std::unique_ptr<Preferences> defaults = file.open();
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    InWindowPanelAnchor* anchor = nullptr;
    // Becomes null by itself when the palette is destroyed with its panel.
    QPointer<QuickSwitcherView> view;
    std::map<QString, List> lists;
    // Grows over several palettes in one test, so loops clear it before each sample.
    std::vector<QuickSwitcherAction> performed;
};

// Counts the key presses that reach the field.
class SwitcherKeyTap : public QObject {
public:
    // Qt runs the newest event filter of an object first. A press that isn't counted here was
    // therefore taken before it came to the field's own filters.
    explicit SwitcherKeyTap(QWidget* target) { target->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // The event goes on to the field as if nobody had looked.
        return false;
    }
};

TEST_F(QuickSwitcherViewTest, LaysOutTheSearchRowRulesAndFooterAtTheScale)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        QuickSwitcherView& palette = open(u"two"_s, ws);
        // Two headers of 26, five rows of 40 and 2 more make 254. At 1.5 it is 381.
        const int list = int(std::lround(254 * ws));
        EXPECT_EQ(palette.width(), int(std::lround(640 * ws)));
        // The search row is 54 high and the rule under it stays one pixel at both scales, so the
        // list starts at 55 and, at 1.5, at 82.
        EXPECT_EQ(palette.list()->geometry(), QRect(0, int(std::lround(54 * ws)) + 1, palette.width(), list));
        // QRect::bottom() is the last pixel inside the rectangle, so the 1 moves to the first one
        // below the list.
        EXPECT_EQ(palette.footerRect().top(), palette.list()->geometry().bottom() + 1 + std::lround(8 * ws));
        EXPECT_EQ(palette.footerRect().height(), std::lround(36 * ws));
        // The 44 is the gap of 8 and the footer of 36. The sum is 353 at scale 1 and 529 at 1.5.
        EXPECT_EQ(palette.height(), int(std::lround(54 * ws)) + 1 + list + int(std::lround(44 * ws)));

        const QRect field = palette.field()->geometry();
        EXPECT_EQ(palette.field()->spec().label, u"Open a spot, range or folder"_s);
        EXPECT_EQ(palette.field()->spec().prompt, u"Open a spot, range or folder"_s);
        EXPECT_GE(field.top(), 0);
        EXPECT_LE(field.bottom(), 54 * ws);
        EXPECT_LT(field.right(), palette.keycapRect().left());
        EXPECT_NEAR(palette.keycapRect().right(), palette.width() - 18 * ws, 0.5);
        EXPECT_EQ(QuickSwitcherView::keycapText(), u"Ctrl+O"_s);
        EXPECT_TRUE(editor()->hasFocus());
        delete anchor;
        // Without this, TearDown would delete the same anchor a second time.
        anchor = nullptr;
        settle();
    }
}

TEST_F(QuickSwitcherViewTest, TheListIsAsHighAsItsHeadersAndRowsUpToACapThenScrolls)
{
    struct Case {
        QString query;
        double ws;
        int height;
        bool scrolls;
    };
    // Ten recents would need 26 + 400 + 2 = 428, more than the cap of 392, so they scroll. At 1.5
    // it is 642 against 588. The two short lists stay below the cap and get their full height.
    for (const Case& sample :
         {Case{u"two"_s, 1, 254, false}, Case{u"two"_s, 1.5, 381, false}, Case{u"ten"_s, 1, 392, true},
          Case{u"ten"_s, 1.5, 588, true}, Case{u""_s, 1, 26 + 3 * 40 + 2, false}}) {
        SCOPED_TRACE(sample.query.toStdString() + " at " + std::to_string(sample.ws));
        QuickSwitcherView& palette = open(sample.query, sample.ws);
        EXPECT_EQ(palette.list()->height(), sample.height);
        // A scroll bar's maximum is 0 when all the content fits.
        EXPECT_EQ(palette.list()->verticalScrollBar()->maximum() > 0, sample.scrolls);
        delete anchor;
        anchor = nullptr;
        settle();
    }
}

TEST_F(QuickSwitcherViewTest, HeadersAndRowsHaveTheirFixedHeightsAndReadAsTheirTitlesAndNames)
{
    QuickSwitcherView& palette = open(u"btn"_s, 1.5);
    const QuickSwitcherListModel& entries = palette.entries();
    std::vector<QString> headers;
    for (int entry = 0; entry < entries.rowCount(); ++entry) {
        const QModelIndex index = entries.index(entry);
        // An entry without a row is a header. At this scale headers are 39 high and rows 60, from
        // 26 and 40.
        const bool header = entries.row(entry) == nullptr;
        EXPECT_EQ(palette.list()->visualRect(index).height(), header ? 39 : 60) << entry;
        if (header)
            headers.push_back(index.data(Qt::AccessibleTextRole).toString());
    }
    EXPECT_EQ(headers, (std::vector<QString>{u"Spots"_s, u"Ranges"_s, u"Folders"_s, u"Hand Histories"_s}));
    EXPECT_EQ(QuickSwitcherListModel::title(Section::recentSpots), u"Recent spots"_s);

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(palette.list());
    ASSERT_NE(list, nullptr);
    QStringList read;
    // The children are filtered by role, so that only list items are compared.
    for (int child = 0; child < list->childCount(); ++child)
        if (QAccessibleInterface* item = list->child(child); item && item->role() == QAccessible::ListItem)
            read << item->text(QAccessible::Name);
    // The text joins name, detail and the five board slots. The row without a detail, further
    // down, goes straight from name to cards with no empty part between the commas.
    EXPECT_TRUE(read.contains(u"BTN open, Flop \u00B7 5m, A\u2660, K\u2666, 7\u2663, Empty slot, Empty slot"_s))
        << read.join(u" | "_s).toStdString();
    EXPECT_TRUE(read.contains(u"BTN 3bet, 42 combos, The range on the grid"_s));
    EXPECT_TRUE(read.contains(u"BTN empty, 42 combos"_s));
    EXPECT_TRUE(read.contains(u"BTN vs BB, A\u2660, K\u2666, 7\u2663, Empty slot, Empty slot"_s));
    EXPECT_EQ(accessibilitytest::accessibilityProblems(palette), std::vector<std::string>());
}

TEST_F(QuickSwitcherViewTest, ArrowsMoveTheLightWithinTheRowsAndAreConsumed)
{
    QuickSwitcherView& palette = open(u"two"_s);
    SwitcherKeyTap tap(editor());
    pressKey(Qt::Key_Up);
    EXPECT_EQ(palette.model().lit(), 0);
    // There are five rows, so the last two of the six presses have nowhere to go: the light stops
    // at row 4 and doesn't wrap round.
    for (int step = 1; step <= 6; ++step)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(palette.model().lit(), 4);
    pressKey(Qt::Key_Up);
    EXPECT_EQ(palette.model().lit(), 3);
    // Presses that couldn't move the light, at the top and the bottom, are kept from the field as
    // well.
    EXPECT_EQ(tap.presses, 0);
    EXPECT_TRUE(performed.empty());
}

TEST_F(QuickSwitcherViewTest, ReturnAndEnterOpenTheLitRowCtrlOpensInANewTabOtherModifiersReachTheField)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        // Empty when the palette must leave the key to the field.
        std::optional<Kind> performs;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Qt adds this modifier to keys of the number pad, so Enter there must count as a plain Enter,
    // and with Ctrl as a plain Ctrl+Enter.
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    for (const Case& sample : {
             Case{Qt::Key_Return, {}, Kind::openSpot},
             Case{Qt::Key_Enter, keypad, Kind::openSpot},
             Case{Qt::Key_Return, ctrl, Kind::openSpotInNewTab},
             Case{Qt::Key_Enter, ctrl | keypad, Kind::openSpotInNewTab},
             Case{Qt::Key_Return, Qt::ShiftModifier, std::nullopt},
             Case{Qt::Key_Return, Qt::AltModifier, std::nullopt},
             Case{Qt::Key_Return, Qt::MetaModifier, std::nullopt},
             Case{Qt::Key_Return, ctrl | Qt::ShiftModifier, std::nullopt},
             Case{Qt::Key_Down, Qt::ShiftModifier, std::nullopt},
             Case{Qt::Key_Down, ctrl, std::nullopt},
             Case{Qt::Key_Up, Qt::AltModifier, std::nullopt},
             Case{Qt::Key_Down, Qt::MetaModifier, std::nullopt},
         }) {
        SCOPED_TRACE(QKeySequence(sample.key | sample.modifiers.toInt()).toString().toStdString());
        performed.clear();
        QuickSwitcherView& palette = open(u"btn"_s);
        // The second row is lit in place of the first, so the action shows that the lit row was
        // opened. It also leaves the light room to move either way, which would reveal an arrow
        // key wrongly taken.
        palette.model().light(QuickSwitcherItem::spot(switcherViewId(2)));
        SwitcherKeyTap tap(editor());
        pressKey(sample.key, sample.modifiers);
        EXPECT_EQ(palette.model().lit(), 1);
        if (sample.performs) {
            ASSERT_EQ(performed.size(), 1U);
            // A spot's action carries its id and leaves the text empty.
            EXPECT_EQ(performed[0], (QuickSwitcherAction{*sample.performs, switcherViewId(2), {}}));
            EXPECT_EQ(tap.presses, 0);
        } else {
            EXPECT_TRUE(performed.empty());
            EXPECT_EQ(tap.presses, 1);
        }
        delete anchor;
        anchor = nullptr;
        settle();
    }
}

// The "zzz" list has a note but no rows, so nothing can be lit. Return is still taken, with and
// without Ctrl, and doesn't reach the field.
TEST_F(QuickSwitcherViewTest, ReturnWithoutALitRowIsConsumedAndDoesNothing)
{
    open(u"zzz"_s);
    SwitcherKeyTap tap(editor());
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(performed.empty());
    EXPECT_EQ(tap.presses, 0);
}

TEST_F(QuickSwitcherViewTest, TheKeyHandlerLeavesWithThePalette)
{
    QuickSwitcherView& palette = open(u"two"_s);
    QuickSwitcherModel* model = &palette.model();
    // Hiding keeps the palette and its model alive, so the light can be read while the keys are
    // off. The same key works again once the palette is shown.
    palette.hide();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(model->lit(), 0);
    palette.show();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(model->lit(), 1);
}

TEST_F(QuickSwitcherViewTest, ThePointerLightsTheRowItEntersAndLeavingChangesNothing)
{
    QuickSwitcherView& palette = open(u"btn"_s);
    const QuickSwitcherDelegate& delegate = palette.delegate();
    hover(3);
    EXPECT_EQ(palette.model().lit(), 3);
    const Row& range = *palette.model().litRow();
    // The hint is part of the lit row's layout only; the same call for an unlit row gives none.
    EXPECT_TRUE(delegate.rowParts(rowRect(3), range, true).hint.has_value());
    EXPECT_FALSE(delegate.rowParts(rowRect(0), *palette.model().list().row(0), false).hint.has_value());
    EXPECT_EQ(palette.list()->verticalScrollBar()->value(), 0);

    // Over a header, then out of the palette.
    QTest::mouseMove(palette.list()->viewport(), palette.list()->visualRect(palette.entries().index(0)).center());
    settle();
    // A point in the corner of the window, away from the palette. The light stays on row 3, so
    // Return would still have a target.
    QTest::mouseMove(window.get(), QPoint(2, 2));
    settle();
    EXPECT_EQ(palette.model().lit(), 3);
    EXPECT_TRUE(performed.empty());
}

TEST_F(QuickSwitcherViewTest, AClickPerformsTheRowAndACtrlClickOpensOnlyASpotInANewTab)
{
    struct Case {
        int row;
        Qt::KeyboardModifiers modifiers;
        QuickSwitcherAction action;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // With Ctrl held, only the spot's action changes. The range, preset, folder and hand search do
    // what a plain click does, and each identifies its target by id or by text, with the other
    // part left empty.
    for (const Case& sample : {
             Case{0, {}, {Kind::openSpot, switcherViewId(1), {}}},
             Case{0, ctrl, {Kind::openSpotInNewTab, switcherViewId(1), {}}},
             Case{2, ctrl, {Kind::loadRange, switcherViewId(10), {}}},
             Case{4, ctrl, {Kind::loadPreset, {}, u"BTN open"_s}},
             Case{5, ctrl, {Kind::showFolderOnHome, switcherViewId(20), {}}},
             Case{6, ctrl, {Kind::searchHome, {}, u"btn"_s}},
         }) {
        SCOPED_TRACE(sample.row);
        performed.clear();
        QuickSwitcherView& palette = open(u"btn"_s);
        // A click needs a point inside the viewport, so the row is brought into view before its
        // rectangle is read.
        palette.list()->scrollTo(palette.entries().index(*palette.entries().entryOfRow(std::size_t(sample.row))));
        QTest::mouseClick(palette.list()->viewport(), Qt::LeftButton, sample.modifiers, rowRect(sample.row).center());
        EXPECT_EQ(performed, std::vector{sample.action});
        delete anchor;
        anchor = nullptr;
        settle();
    }
}

TEST_F(QuickSwitcherViewTest, MovingTheLightScrollsItsRowIntoViewButShowingTheListDoesNot)
{
    QuickSwitcherView& palette = open(u"ten"_s);
    QScrollBar& bar = *palette.list()->verticalScrollBar();
    EXPECT_EQ(bar.value(), 0);
    // Nine steps lead from row 0 to row 9, the last one, so the list must have scrolled to its
    // end.
    for (int step = 0; step < 9; ++step)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(palette.model().lit(), 9);
    EXPECT_EQ(bar.value(), bar.maximum());
    EXPECT_TRUE(palette.list()->viewport()->rect().contains(rowRect(9)));
    // A fully shown row lit by the pointer keeps the list where it is.
    const int before = bar.value();
    // Row 7 is fully in view at the end of the list, so lighting it needs no scrolling. A list
    // that moved here would slide away under the pointer.
    hover(7);
    EXPECT_EQ(palette.model().lit(), 7);
    EXPECT_EQ(bar.value(), before);
    // One press here and six in the loop bring the light from row 7 back to row 0.
    pressKey(Qt::Key_Up);
    for (int step = 0; step < 6; ++step)
        pressKey(Qt::Key_Up);
    EXPECT_EQ(palette.model().lit(), 0);
    EXPECT_TRUE(palette.list()->viewport()->rect().contains(rowRect(0)));
}

TEST_F(QuickSwitcherViewTest, TheLitRowsHintSaysWhatReturnDoesAndOnlyTheNameIsCut)
{
    // Ranges and presets are loaded into the range being edited, so their hint names it. The other
    // kinds just open.
    for (const auto& [item, hint] : {std::pair{QuickSwitcherItem::range(switcherViewId(1)), u"\u21A9 Load into Hero"_s},
                                     std::pair{QuickSwitcherItem::preset(u"BTN"_s), u"\u21A9 Load into Hero"_s},
                                     std::pair{QuickSwitcherItem::spot(switcherViewId(1)), u"\u21A9 Open"_s},
                                     std::pair{QuickSwitcherItem::folder(switcherViewId(1)), u"\u21A9 Open"_s},
                                     std::pair{QuickSwitcherItem::handHistories(u"x"_s), u"\u21A9 Open"_s}})
        EXPECT_EQ(QuickSwitcherView::hint(item, u"Hero"_s), hint);
    EXPECT_EQ(QuickSwitcherView::hint(QuickSwitcherItem::range(switcherViewId(1)), u"Villain 2"_s),
              u"\u21A9 Load into Villain 2"_s);

    lists[u"long"_s] = {{{Section::ranges,
                          {switcherRangeRow(1, u"A very long saved range name that goes on and on and on and on "
                                               u"and on until it cannot fit in the palette at all"_s)}}},
                        std::nullopt};
    QuickSwitcherView& palette = open(u"long"_s);
    const QuickSwitcherDelegate& delegate = palette.delegate();
    const Row& row = *palette.model().litRow();
    const QRect rect = rowRect(0);
    const QuickSwitcherDelegate::RowParts parts = delegate.rowParts(rect, row, true);
    // The same fonts the row is expected to use, so the widths below show that detail and hint
    // have room for their whole text.
    const QFontMetricsF detail(TypeStyle::row.font(1, std::nullopt, true));
    const QFontMetricsF small(TypeStyle::caption.font(1));
    ASSERT_TRUE(parts.detail && parts.hint);
    EXPECT_NEAR(parts.detail->width(), detail.horizontalAdvance(row.detail), 0.01);
    EXPECT_NEAR(parts.hint->width(), small.horizontalAdvance(u"\u21A9 Load into Hero"_s), 0.01);
    EXPECT_NEAR(parts.hint->right(), parts.background.right() - 12, 0.01);
    // The name gives way first: detail and hint keep their full width with at least 12 between
    // them, and a name that is too long is cut to what is left.
    EXPECT_LE(parts.detail->right(), parts.hint->left() - 12 + 0.01);
    // From the left come 12 of padding, the icon column and another 12. The background itself is
    // set in by 6 on each side of the row.
    EXPECT_NEAR(parts.name.left(), parts.background.left() + 12 + QuickSwitcherView::iconColumnWidth(1) + 12, 0.01);
    const QString shown = delegate.shownName(row, parts.name.width());
    EXPECT_TRUE(shown.endsWith(u"\u2026"_s)) << shown.toStdString();
    // Without the ellipsis, the shown text must be the beginning of the name, so it is cut at the
    // end and not in the middle.
    EXPECT_TRUE(row.name.startsWith(shown.chopped(1)));
    EXPECT_EQ(parts.background, QRectF(rect.left() + 6, rect.top(), rect.width() - 12, 40));

    // No detail: no detail text, the name takes the room.
    const Row bare = switcherSpotRow(5, u"Bare"_s, {});
    EXPECT_FALSE(delegate.rowParts(rect, bare, false).detail.has_value());
    EXPECT_EQ(delegate.shownName(bare, 200), u"Bare"_s);
}

TEST_F(QuickSwitcherViewTest, NamesShowTheSearchTextBoldAndReadLiterally)
{
    struct Case {
        QString name;
        std::optional<QString> search;
        QString text;
        std::vector<std::pair<int, int>> bold;
    };
    // The pairs are start and length. The search "k" finds the K of "AKQ" in spite of its case, at
    // 1 for 1 character. "<b>" is found at 1 for 3, as plain text and not as markup. No search
    // means no bold part.
    for (const Case& sample :
         {Case{u"AKQ"_s, u"k"_s, u"AKQ"_s, {{1, 1}}}, Case{u"a<b>&c"_s, u"<b>"_s, u"a<b>&c"_s, {{1, 3}}},
          Case{u"a<b>&c"_s, std::nullopt, u"a<b>&c"_s, {}}}) {
        SCOPED_TRACE(sample.name.toStdString());
        QTextLayout layout;
        QuickSwitcherDelegate::layOutName(layout, QuickSwitcher::runs(sample.name, sample.search),
                                          TypeStyle::body.font(1));
        EXPECT_EQ(layout.text(), sample.text);
        std::vector<std::pair<int, int>> bold;
        for (const QTextLayout::FormatRange& range : layout.formats()) {
            EXPECT_EQ(range.format.fontWeight(), QFont::Bold);
            bold.emplace_back(range.start, range.length);
        }
        EXPECT_EQ(bold, sample.bold);
    }
}

TEST_F(QuickSwitcherViewTest, NoGroupShowsTheNoMatchNoteOrNothingBetweenTheRules)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        QuickSwitcherView& palette = open(u"zzz"_s, ws);
        ASSERT_NE(palette.note(), nullptr);
        EXPECT_FALSE(palette.list()->isVisible());
        EXPECT_EQ(palette.note()->spec(), (Note::Spec{u"No spots, ranges or folders match \u201Czzz\u201D."_s, false}));
        const QRect note = palette.note()->geometry();
        const int side = int(std::lround(18 * ws));
        EXPECT_EQ(note.left(), side);
        EXPECT_EQ(note.width(), palette.width() - 2 * side);
        // Search row, rule and a margin of 22 put the note at 77, or at 115 when the scale is 1.5.
        EXPECT_EQ(note.top(), std::lround(54 * ws) + 1 + std::lround(22 * ws));
        EXPECT_EQ(palette.footerRect().top(), note.bottom() + 1 + std::lround(20 * ws) + std::lround(8 * ws));

        // End puts the cursor behind the query, so the letter is added and the text becomes
        // "zzzq". No list has that key, so the note goes away too.
        QTest::keyClick(editor(), Qt::Key_End);
        QTest::keyClicks(editor(), u"q"_s);
        settle();
        EXPECT_EQ(palette.model().query(), u"zzzq"_s);
        EXPECT_EQ(palette.note(), nullptr);
        EXPECT_FALSE(palette.list()->isVisible());
        // Only search row, rule, gap and footer are left: 54 + 1 + 8 + 36 = 99, or 148 at 1.5.
        EXPECT_EQ(palette.height(), std::lround(54 * ws) + 1 + std::lround(8 * ws) + std::lround(36 * ws));
        delete anchor;
        anchor = nullptr;
        settle();
    }
}

TEST_F(QuickSwitcherViewTest, RowsFollowTheScaleWhileNamesKeepTheirSizeBelowOne)
{
    struct Case {
        double ws;
        int row;
        double nameSize;
    };
    // At 0.8 the row shrinks to 32 but the name stays at 13, so it remains readable. At 1.5 both
    // grow, the name to 19.5.
    for (const Case& sample : {Case{0.8, 32, 13}, Case{1, 40, 13}, Case{1.5, 60, 19.5}}) {
        SCOPED_TRACE(sample.ws);
        QuickSwitcherView& palette = open(u"two"_s, sample.ws);
        EXPECT_EQ(rowRect(0).height(), sample.row);
        // 13 points at scale 1, whatever the screen's points per pixel.
        EXPECT_NEAR(palette.delegate().nameFont().pointSizeF(),
                    TypeStyle::body.font(1).pointSizeF() * sample.nameSize / 13, 1e-9);
        delete anchor;
        anchor = nullptr;
        settle();
    }
}

TEST_F(QuickSwitcherViewTest, TypingReadsTheListAgainAndLightsItsFirstRow)
{
    QuickSwitcherView& palette = open();
    hover(2);
    EXPECT_EQ(palette.model().lit(), 2);
    // The letters arrive one by one, so the model also passes through "b" and "bt", which have no
    // list here, before it gets to "btn".
    QTest::keyClicks(editor(), u"btn"_s);
    settle();
    EXPECT_EQ(palette.model().lit(), 0);
    EXPECT_EQ(palette.entries().rowCount(), 4 + 7);
    // Four headers, seven rows and 2 more make 386, just below the cap of 392.
    EXPECT_EQ(palette.list()->height(), 26 * 4 + 40 * 7 + 2);
    // The panel's card grows with the palette.
    QWidget* card = anchor->panel().card();
    ASSERT_NE(card, nullptr);
    // The card may not have its new size at once, so the check is repeated for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return card->rect().contains(QRect(palette.mapTo(card, QPoint(0, 0)), palette.size())); }, 5000));
}

TEST_F(QuickSwitcherViewTest, TheBoardsFollowTheDeckAtOnce)
{
    QuickSwitcherView& palette = open();
    PaintRecorder recorder;
    // Installed once the palette has settled, so the paints of its opening aren't recorded.
    palette.list()->viewport()->installEventFilter(&recorder);
    // This is the preferences object the palette was built with, so the change reaches it while it
    // is open.
    defaults->setString(u"cardColorMode"_s, u"fourColor"_s);
    settle();
    // The open palette draws its boards again, in the new deck.
    EXPECT_TRUE(recorder.painted.contains(rowRect(0))) << "the first spot row was not painted again";
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme->setMode(mode);
            // The first pass deletes the palette opened above, so its reference must not be used
            // from here on. The last palette is left to TearDown.
            delete anchor;
            anchor = nullptr;
            settle();
            saveRender(open(u""_s, ws), mode, u"/quick-switcher-four-colour-%1x-%2.png"_s.arg(ws).arg(name));
        }
}

TEST_F(QuickSwitcherViewTest, RendersEveryStateInLightAndDarkAtTwoScales)
{
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    lists[u"spot"_s] = {{{Section::spots,
                          {switcherSpotRow(1, u"BTN vs BB single-raised pot, a name long enough to be cut short"_s),
                           switcherSpotRow(2, u"Spot without detail"_s, {})}}},
                        std::nullopt};
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5})
            for (const auto& [query, state, lit] :
                 {std::tuple{u""_s, u"recents"_s, 0}, std::tuple{u"btn"_s, u"groups"_s, 3},
                  std::tuple{u"spot"_s, u"spots"_s, 0}, std::tuple{u"zzz"_s, u"nomatch"_s, 0},
                  std::tuple{u"empty"_s, u"empty"_s, 0}, std::tuple{u"ten"_s, u"scrolled"_s, 9}}) {
                // The theme is set before the palette opens, so it is built in the right colours.
                theme->setMode(mode);
                QuickSwitcherView& palette = open(query, ws);
                for (int step = 0; step < lit; ++step)
                    pressKey(Qt::Key_Down);
                settle();
                saveRender(palette, mode, u"/quick-switcher-%1-%2x-%3.png"_s.arg(state).arg(ws).arg(name));
                delete anchor;
                anchor = nullptr;
                settle();
            }
}

} // namespace quickswitcherviewtests
