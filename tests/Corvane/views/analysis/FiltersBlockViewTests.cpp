/*
 * Checks the Filters block on two levels. The first tests need no window: they ask static
 * functions which parts a filter state gives, how pills are ordered and what a pill looks like.
 * The others build the view in an exposed window and measure the widgets, at more than one
 * workspace scale where sizes matter. One helper brings a FilterModel into a chosen state for both
 * levels, so their expectations rest on the same two filters. In the window tests the view must be
 * laid out again after its content changes, as its height follows from its width and what it
 * shows.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "tests/Corvane/components/poker/ValueComponentTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace filters_block_tests {

using State = FilterModel::BlockState;
using Part = FiltersBlockView::Part;

// The notes are compared word for word, in the parts and again in the widgets.
const QString noneNote = u"No filters. Click a row in Analysis to keep its hands, click again to drop them."_s;
const QString unknownNote = u"Filters and highlights are unavailable while the board has a ? card."_s;
const QString flopNote = u"These filters need a flop."_s;

// Top Pair kept and Flush dropped, over a context of four combinations of weight 2.5.
void filtersIn(FilterModel& filter, State state)
{
    if (state == State::empty)
        return;
    // The modes alone leave the model waiting, so that state needs no further step; the other two
    // each add one below.
    filter.setModes({{"topPair", StatFilterMode::keep}, {"flush", StatFilterMode::delete_}});
    if (state == State::unavailable)
        filter.setFilterAvailable(false);
    // Top Pair keeps AsAh, AdAc and KsQs, and Flush then takes KsQs away, since a drop wins over a
    // keep. What is left weighs 1.0 + 0.5 = 1.5 of 2.5, which is the 60.0% the tests expect.
    if (state == State::active)
        filter.update(
            FilterContext({{combo("AsAh"), 1.0}, {combo("AdAc"), 0.5}, {combo("KsQs"), 0.5}, {combo("KhQh"), 0.5}},
                          FilterContext::Members{{"topPair", setOf({"AsAh", "AdAc", "KsQs"})},
                                                 {"flush", setOf({"KsQs", "KhQh"})}}),
            true);
}

TEST(FiltersBlockParts, EachStateShowsItsLinesInOrder)
{
    // Flush comes first although filtersIn names Top Pair first: the pills follow the catalogue
    // and not the order in which the modes were set.
    const FiltersBlockView::Pills pills{{"flush", "topPair"}};
    struct Case {
        State state;
        std::vector<Part> parts;
        double opacity;
    };
    FilterModel activeModel;
    filtersIn(activeModel, State::active);
    // Built from a model of its own and later compared with the part of another one, so equality
    // has to go by content.
    const HitLine hit(activeModel);
    EXPECT_EQ(hit.percentText, u"60.0%"_s);
    // The order inside the parts counts: dimmed states put the note below the pills, and the
    // active state puts the hit line above them. Where filters are set but have no effect, the
    // pills are faded to 0.45.
    const std::vector<Case> cases{
        {State::empty, {FiltersBlockView::NoteLine{noneNote}}, 1},
        {State::unavailable, {pills, FiltersBlockView::NoteLine{unknownNote}}, 0.45},
        {State::waiting, {pills, FiltersBlockView::NoteLine{flopNote}}, 0.45},
        {State::active, {hit, pills}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        FilterModel filter;
        filtersIn(filter, c.state);
        // Makes sure that filtersIn reached the state it was asked for; otherwise the comparisons
        // below would test a different row of the table.
        ASSERT_EQ(filter.blockState(), c.state);
        EXPECT_EQ(FiltersBlockView::parts(filter), c.parts);
        EXPECT_DOUBLE_EQ(FiltersBlockView::pillsOpacity(c.state), c.opacity);
    }
}

TEST(FiltersBlockParts, PillsSortByCatalogueThenByTextWithUnknownKeysLast)
{
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> ordered;
    };
    const std::vector<Case> cases{
        // Two unknown keys after every known row, in text order.
        {{"zzUnknown", "topPair", "aaUnknown", "flush"}, {"flush", "topPair", "aaUnknown", "zzUnknown"}},
        // "ExBoard" sorts at its base row; two keys of one position by their text.
        {{"topPair", "twoPairExBoard", "flush", "twoPair"}, {"flush", "twoPair", "twoPairExBoard", "topPair"}},
        // Code points, not the locale: upper case before lower case.
        {{"b", "B", "a"}, {"B", "a", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Each key gets the same mode, so only the key itself can decide the order.
        FilterModel::Modes modes;
        for (const std::string& key : c.keys)
            modes.emplace(key, StatFilterMode::keep);
        EXPECT_EQ(FiltersBlockView::orderedKeys(modes), c.ordered);
    }
}

TEST(FiltersBlockParts, AKeptPillAndADroppedOneHaveTheirWashInkSymbolAndWord)
{
    const FilterPill kept = FilterPill::make("topPair", StatFilterMode::keep);
    EXPECT_EQ(kept.name, u"Top Pair"_s);
    // The wash is optional and is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(kept.wash);
    EXPECT_EQ(hexes(*kept.wash), std::pair(0xE1EBE8u, 0x22332Fu));
    EXPECT_EQ(hexes(kept.ink), std::pair(0x3D6159u, 0x8DBDB2u));
    EXPECT_EQ(kept.symbol, Symbol::checkmark);
    EXPECT_FALSE(kept.isStruck);
    EXPECT_EQ(kept.spokenLabel(), u"Top Pair, kept"_s);

    const FilterPill dropped = FilterPill::make("flush", StatFilterMode::delete_);
    ASSERT_TRUE(dropped.wash);
    EXPECT_EQ(hexes(*dropped.wash), std::pair(0xFBE9E7u, 0x3A2224u));
    EXPECT_EQ(hexes(dropped.ink), std::pair(0xC42A21u, 0xF47067u));
    EXPECT_EQ(dropped.symbol, Symbol::xmark);
    EXPECT_TRUE(dropped.isStruck);
    EXPECT_EQ(dropped.spokenLabel(), u"Flush, dropped"_s);

    // A key outside the catalogue still gives a pill, with the key itself as its name. With no
    // mode set there is neither wash nor symbol.
    const FilterPill unknown = FilterPill::make("noSuchRow", StatFilterMode::none);
    EXPECT_EQ(unknown.name, u"noSuchRow"_s);
    EXPECT_FALSE(unknown.wash);
    EXPECT_FALSE(unknown.symbol);
}

// A Filters block in a window whose workspace scale the test sets.
class FiltersBlockViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(600, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Also deletes the context and any view that the test left in the window.
        window.reset();
        GuiTest::TearDown();
    }

    // The window owns the new view. A test that builds several in a loop deletes each one itself.
    FiltersBlockView& show(FilterModel& filter, int width = 320)
    {
        auto* view = new FiltersBlockView(filter, theme, window.get());
        view->show();
        layOut(*view, width);
        return *view;
    }
    // Handling events can change what the view shows and so the height it asks for. Three rounds
    // of events and resizing let the two settle; after a single one the height could still belong
    // to the old content.
    static void layOut(QWidget& view, int width)
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            view.setGeometry(view.x(), view.y(), width, view.heightForWidth(width));
        }
    }
    // Gives positions in the view's coordinates even for a widget nested deeper. The view must be
    // an ancestor of the child, as mapTo requires.
    static QRect inView(const FiltersBlockView& view, const QWidget& child)
    {
        return QRect(child.mapTo(&view, QPoint(0, 0)), child.size());
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

TEST_F(FiltersBlockViewTest, WithoutFiltersOnlyTheNoteShows)
{
    FilterModel filter;
    FiltersBlockView& view = show(filter);
    ASSERT_NE(view.note(), nullptr);
    EXPECT_EQ(view.note()->spec().text, noneNote);
    EXPECT_FALSE(view.note()->spec().showsInfo);
    EXPECT_EQ(view.note()->dismissButton(), nullptr);
    EXPECT_TRUE(view.pills().empty());
    EXPECT_FALSE(view.hitLine().isVisible());
    EXPECT_FALSE(view.pillsRow().isVisible());
    // The hidden hit line and pills row must take up no space, or the note would not start at the
    // top.
    EXPECT_EQ(inView(view, *view.note()).top(), 0);
}

TEST_F(FiltersBlockViewTest, DimmedStatesShowThePillsAboveTheirNoteAndNoHitLine)
{
    for (const auto& [state, text] :
         {std::pair{State::unavailable, unknownNote}, std::pair{State::waiting, flopNote}}) {
        SCOPED_TRACE(int(state));
        FilterModel filter;
        filtersIn(filter, state);
        FiltersBlockView& view = show(filter);
        EXPECT_FALSE(view.hitLine().isVisible());
        ASSERT_EQ(view.pills().size(), 2U);
        for (FilterPillView* pill : view.pills())
            EXPECT_DOUBLE_EQ(pill->opacity(), 0.45);
        ASSERT_NE(view.note(), nullptr);
        EXPECT_EQ(view.note()->spec().text, text);
        EXPECT_EQ(inView(view, view.pillsRow()).top(), 0);
        // QRect::bottom lies inside the rectangle, so one is added to reach the first free row; 6
        // is the gap between pills and note.
        EXPECT_EQ(inView(view, *view.note()).top(), inView(view, view.pillsRow()).bottom() + 1 + 6);
        // The filter ends with this round, and the next round puts its own view into the same
        // window.
        delete &view;
    }
}

TEST_F(FiltersBlockViewTest, ActiveFiltersShowTheHitLineThenThePillsTenBelow)
{
    // Sizes must follow the workspace scale. At 1.5 the view is 480 wide, the hit line at least 36
    // high, the gap below it 15, a pill 33 high and the space between pills 6.
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        FilterModel filter;
        filtersIn(filter, State::active);
        FiltersBlockView& view = show(filter, int(320 * ws));
        EXPECT_EQ(view.note(), nullptr);
        ASSERT_TRUE(view.hitLine().isVisible());
        EXPECT_EQ(inView(view, view.hitLine()).top(), 0);
        // A lower bound, as the line may grow with what it holds. The gap below is therefore
        // measured from its real bottom edge.
        EXPECT_GE(view.hitLine().height(), qRound(24 * ws));
        EXPECT_EQ(view.hitLine().shownTexts(), (QStringList{u"Hit:"_s, u"60.0%"_s, u"· 1.5 / 2.5 combos"_s}));
        EXPECT_EQ(inView(view, view.pillsRow()).top(), inView(view, view.hitLine()).bottom() + 1 + qRound(10 * ws));
        const std::vector<FilterPillView*> pills = view.pills();
        ASSERT_EQ(pills.size(), 2U);
        EXPECT_EQ(pills[0]->pill().name, u"Flush"_s);
        EXPECT_EQ(pills[1]->pill().name, u"Top Pair"_s);
        // The strike marks the dropped filter, so Flush has it and the kept Top Pair does not.
        EXPECT_TRUE(pills[0]->nameFont().strikeOut());
        EXPECT_FALSE(pills[1]->nameFont().strikeOut());
        for (FilterPillView* pill : pills) {
            EXPECT_DOUBLE_EQ(pill->opacity(), 1);
            EXPECT_EQ(pill->height(), qRound(22 * ws));
        }
        // Pills sit in one row, 4 apart.
        EXPECT_EQ(pills[1]->x(), pills[0]->geometry().right() + 1 + qRound(4 * ws));
        EXPECT_EQ(pills[1]->y(), pills[0]->y());

        // A screen reader must get a pill as one piece of static text that names the filter and
        // says what it does. A child element would make it read parts of the pill separately.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(pills[1]);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), u"Top Pair, kept"_s);
        EXPECT_EQ(spoken->role(), QAccessible::StaticText);
        EXPECT_EQ(spoken->childCount(), 0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(pills[0])->text(QAccessible::Name), u"Flush, dropped"_s);
        delete &view;
    }
}

TEST_F(FiltersBlockViewTest, ClearFiltersEmptiesEveryModeAndShowsTheNoFiltersNote)
{
    FilterModel filter;
    filtersIn(filter, State::active);
    FiltersBlockView& view = show(filter);
    int modeChanges = 0;
    QObject::connect(&filter, &FilterModel::modesChanged, [&] { ++modeChanges; });
    PushButton& clear = view.hitLine().clearButton();
    EXPECT_EQ(clear.spec().title, u"Clear Filters"_s);
    EXPECT_EQ(clear.spec().size, MacControlSize::small);
    QTest::mouseClick(&clear, Qt::LeftButton, {}, clear.rect().center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(filter.modes().empty());
    // Two filters are cleared but listeners hear one change, so the modes must be emptied in one
    // step.
    EXPECT_EQ(modeChanges, 1);
    // The note has replaced the hit line and the pills, so the view needs a new height before it
    // is looked at.
    layOut(view, 320);
    ASSERT_NE(view.note(), nullptr);
    EXPECT_EQ(view.note()->spec().text, noneNote);
    EXPECT_FALSE(view.hitLine().isVisible());
    EXPECT_TRUE(view.pills().empty());
}

TEST_F(FiltersBlockViewTest, InANarrowBlockClearFiltersStaysTrailingAndTheHitTextsAreCut)
{
    FilterModel filter;
    filtersIn(filter, State::active);
    FiltersBlockView& view = show(filter, 400);
    // Taken while there is room, to show later that a narrow block cuts the texts and does not
    // wrap them into a taller line.
    const int wideHeight = view.hitLine().height();
    layOut(view, 170);
    const PushButton& clear = view.hitLine().clearButton();
    // QRect::right is the last column inside, so a button flush with the edge ends at the width
    // minus one.
    EXPECT_EQ(inView(view, clear).right(), view.width() - 1);
    EXPECT_EQ(view.hitLine().height(), wideHeight);
    const QStringList shown = view.hitLine().shownTexts();
    // Reading the last entry of an empty list is not allowed, so this has to stop the test first.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.join(u'|').toStdString();
    EXPECT_LE(view.hitLine().texts().geometry().right(), clear.geometry().left());
}

TEST_F(FiltersBlockViewTest, RendersItsFourStates)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // The models are held by pointer because a QObject can be neither copied nor moved. They are
    // made once, before the loops, and outlive each sheet that shows them.
    std::vector<std::unique_ptr<FilterModel>> models;
    for (const State state : {State::empty, State::unavailable, State::waiting, State::active}) {
        models.push_back(std::make_unique<FilterModel>());
        filtersIn(*models.back(), state);
    }
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            // Lives for one round; its destructor deletes the four blocks and takes the sheet out
            // of the window.
            QWidget sheet(window.get());
            sheet.setAutoFillBackground(true);
            QPalette palette = sheet.palette();
            // Resolved inside the mode loop, so that the background belongs to the mode being
            // drawn.
            palette.setColor(QPalette::Window, Palette::surface.resolve(theme.appearance()));
            sheet.setPalette(palette);
            auto* column = new QVBoxLayout(&sheet);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(int(24 * ws));
            for (const std::unique_ptr<FilterModel>& model : models)
                column->addWidget(new FiltersBlockView(*model, theme, &sheet));
            sheet.setFixedWidth(int(340 * ws));
            sheet.show();
            // The blocks settle their own heights while events are handled, so the sheet's height
            // is asked for again after each turn.
            for (int turn = 0; turn < 3; ++turn) {
                QCoreApplication::processEvents();
                sheet.setFixedHeight(column->heightForWidth(sheet.width()));
            }
            // Twice the pixels with a ratio of 2 draws the sheet at its normal size but sharper:
            // 340 wide at scale 1 becomes 680 pixels.
            QImage image(sheet.size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            sheet.render(&image);
            // One picture for each mode and scale, such as filters-block-dark-ws1.5.png.
            EXPECT_TRUE(image.save(folder.filePath(u"filters-block-%1-ws%2.png"_s.arg(
                mode == ThemeMode::dark ? u"dark"_s : u"light"_s, QString::number(ws)))));
        }
    }
}

} // namespace filters_block_tests
