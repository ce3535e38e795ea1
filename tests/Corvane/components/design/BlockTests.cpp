/*
 * Tests a foldable card with a title row, an optional tool, a hide cross and a content widget. The
 * fold state lives with the caller: the block reads it through a binding, writes it on a click,
 * and builds or drops the tool and content to match. Tool and content come from builder callbacks,
 * whose calls the fixture counts. Further tests cover the summary shown while folded, tab order,
 * the title row's context menu, scaling, and flags that keep fold and visibility in the
 * preferences.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class BlockTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(420, 300);
    }
    void TearDown() override
    {
        // The window and the blocks in it go before the base class tears down; the theme is a
        // member and outlives them.
        window.reset();
        GuiTest::TearDown();
    }

    // A block in the window, content and tool counted as they are built.
    Block* make(QString title, QString summary, bool& folded, std::optional<BlockMenu> menu = std::nullopt,
                std::optional<Block::Tag> tag = std::nullopt)
    {
        // The binding points at the caller's bool, so a click shows up in the test's own variable.
        // The tool builder comes before the content builder in the argument list, and each counts
        // its calls.
        auto* block = new Block(
            std::move(title), std::move(summary), std::move(tag), Binding<bool>::of(folded), [this] { ++hides; },
            std::move(menu),
            [this]() -> QWidget* {
                ++toolsBuilt;
                return new BlockTool(
                    Symbol::chevronDown, u"Sort"_s, [](QMenu& m) { m.addAction(u"By name"_s); }, theme);
            },
            [this]() -> QWidget* {
                ++contentsBuilt;
                auto* label = new QLabel(u"Body"_s);
                // A fixed 40 lets a test tell how much the open block has to grow.
                label->setFixedHeight(40);
                return label;
            },
            theme, window.get());
        block->setGeometry(10, 10, 400, block->heightForWidth(400));
        return block;
    }

    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    int hides = 0;
    int toolsBuilt = 0;
    int contentsBuilt = 0;
};

} // namespace

TEST(BlockSummary, ShowsOnlyWhileFoldedTrimmedAndUnlikeTheTitle)
{
    struct Case {
        QString title;
        QString summary;
        bool folded;
        std::optional<QString> shown;
    };
    // White space includes the no-break space and the line separator, so a summary of those alone
    // counts as empty. The match with the title ignores case and outer white space, so BOARD with
    // blanks around it repeats Board. Only the ends are trimmed; spaces inside stay.
    const Case cases[] = {
        {u"Notes"_s, u"   "_s, true, std::nullopt},
        {u"Notes"_s, u" \n\t\u00A0\u2028"_s, true, std::nullopt},
        {u"Board"_s, u"board"_s, true, std::nullopt},
        {u"Board"_s, u"  BOARD\n"_s, true, std::nullopt},
        {u"Board"_s, u"A\u2660 K\u2666 ?"_s, false, std::nullopt},
        {u"Board"_s, u"A\u2660 K\u2666 ?"_s, true, u"A\u2660 K\u2666 ?"_s},
        {u"Filters"_s, u"\n  2 active \u00B7 12.5 combos hit \t"_s, true, u"2 active \u00B7 12.5 combos hit"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        EXPECT_EQ(Block::shownSummary({c.title, c.summary, c.folded, std::nullopt}), c.shown);
    }
}

TEST(BlockTag, ColoursTheDotBySeatAndTheNameOnlyForHero)
{
    // Each seat has its own dot colour, but the villains share one name colour, so the dot is what
    // tells them apart.
    EXPECT_EQ(Block::tagDotColor(CastChipPlayer::hero), Palette::accent);
    EXPECT_EQ(Block::tagDotColor(CastChipPlayer::villain1), Palette::villain1);
    EXPECT_EQ(Block::tagDotColor(CastChipPlayer::villain2), Palette::villain2);
    EXPECT_EQ(Block::tagDotColor(CastChipPlayer::villain3), Palette::villain3);
    EXPECT_EQ(Block::tagNameColor(CastChipPlayer::hero), Palette::accentStrong);
    for (CastChipPlayer villain : {CastChipPlayer::villain1, CastChipPlayer::villain2, CastChipPlayer::villain3})
        EXPECT_EQ(Block::tagNameColor(villain), Palette::textSecondary);
}

TEST_F(BlockTest, AFoldedBlockBuildsNeitherContentNorToolUntilItOpens)
{
    bool folded = true;
    Block* block = make(u"Filters"_s, u"2 active"_s, folded);
    show();
    // Null pointers and zero counters together show that the builders were not run, as opposed to
    // run and hidden.
    EXPECT_FALSE(block->content());
    EXPECT_FALSE(block->tool());
    EXPECT_EQ(contentsBuilt, 0);
    EXPECT_EQ(toolsBuilt, 0);
    EXPECT_EQ(block->foldButton()->toolTip(), plainToolTip(u"Open this block"_s));
    EXPECT_EQ(block->drawnSummary(), u"2 active"_s);
    const int foldedHeight = block->heightForWidth(400);

    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    EXPECT_FALSE(folded); // the negation of what it was drawn with
    ASSERT_TRUE(block->content());
    ASSERT_TRUE(block->tool());
    EXPECT_TRUE(block->tool()->isVisible());
    EXPECT_EQ(contentsBuilt, 1);
    EXPECT_EQ(block->foldButton()->toolTip(), plainToolTip(u"Fold this block to one line"_s));
    EXPECT_FALSE(block->drawnSummary()); // an open block never shows its summary
    // The open block gains the 40 of the label plus the gap above it, hence more than 40.
    EXPECT_GT(block->heightForWidth(400), foldedHeight + 40);

    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    EXPECT_TRUE(folded);
    // Folding drops both widgets instead of hiding them, and the height returns to its first
    // value.
    EXPECT_FALSE(block->content());
    EXPECT_FALSE(block->tool());
    EXPECT_EQ(block->heightForWidth(400), foldedHeight);
}

TEST_F(BlockTest, TheCallerChangingTheFoldStateIsShownOnRefresh)
{
    bool folded = false;
    Block* block = make(u"Equity"_s, QString(), folded);
    ASSERT_TRUE(block->content());
    // Changed without telling the block: spec() reads the binding and sees it at once, while
    // refresh() brings the widgets into line.
    folded = true;
    EXPECT_TRUE(block->spec().isFolded);
    block->refresh();
    EXPECT_FALSE(block->content());
}

TEST_F(BlockTest, TheHideCrossNamesTheTitleAsPassedAndCallsOnHide)
{
    bool folded = false;
    Block* block = make(u"Equity"_s, QString(), folded);
    show();
    QAbstractButton* hide = block->hideButton();
    EXPECT_EQ(hide->accessibleName(), u"Hide Equity"_s);
    EXPECT_EQ(hide->toolTip(), plainToolTip(u"Hide this block (Customize Panel brings it back)"_s));
    QTest::mouseClick(hide, Qt::LeftButton);
    EXPECT_EQ(hides, 1);
    // The hide cross sits at the trailing edge, the tool just before it.
    const QRect row = block->titleRow()->geometry();
    // The row's geometry is in the block's coordinates and the cross sits inside the row, so its
    // corner is mapped before comparing.
    EXPECT_EQ(block->titleRow()->mapTo(block, hide->geometry().topRight()).x(), row.right());
    // The tool is the block's own child, over the row.
    const auto inBlock = [block](const QWidget* widget) {
        return QRect(widget->mapTo(block, QPoint(0, 0)), widget->size());
    };
    EXPECT_LT(inBlock(block->tool()).right(), inBlock(hide).left());
    EXPECT_LT(inBlock(block->foldButton()).right(), inBlock(block->tool()).left());
}

// The tool stands over the title row as the block's own child; Tab reads the row in order.
TEST_F(BlockTest, TabGoesThroughTheFoldButtonTheToolAndTheHideCross)
{
    bool folded = false;
    Block* block = make(u"Equity"_s, QString(), folded);
    show();
    ASSERT_TRUE(block->tool());
    std::vector<QWidget*> order;
    QWidget* at = block->foldButton();
    for (int step = 0; step < 3; ++step) {
        order.push_back(at);
        // The focus chain is a ring that also holds widgets Tab skips. Those with NoFocus are
        // passed over, and stopping at the fold button keeps the loop from going round forever if
        // no other widget takes focus.
        do
            at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus && at != block->foldButton());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{block->foldButton(), block->tool(), block->hideButton()}));
}

TEST_F(BlockTest, ALongSummaryIsCutAtItsTailWhileTheTitleIsNeverCut)
{
    bool folded = true;
    const QString longSummary = u"Top pair or better, flush draws, open-enders, backdoor flush draws and more"_s;
    Block* block = make(u"Range Adjustments"_s, longSummary, folded);
    block->setGeometry(10, 10, 260, block->heightForWidth(260));
    show();
    const std::optional<QString> drawn = block->drawnSummary();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->endsWith(QChar(0x2026)));
    EXPECT_LT(drawn->size(), longSummary.size());

    // Too narrow even for the title: the row keeps the whole title and goes past the card.
    const QFontMetricsF metrics(TypeStyle::eyebrow.font());
    // The title is passed in mixed case but measured in capitals, which need more room. In the sum
    // below, 16 on each side is the card's padding, and 12 + 8 is what the fold button needs
    // beside the title, as the last check repeats.
    const double title = metrics.horizontalAdvance(u"RANGE ADJUSTMENTS"_s);
    EXPECT_GE(block->minimumSizeHint().width(), 16 + 12 + 8 + title + 16);
    block->setGeometry(10, 10, 60, block->heightForWidth(60));
    EXPECT_GE(block->foldButton()->width(), int(12 + 8 + title));
}

TEST_F(BlockTest, SummaryLineBreaksEndTheShownLine)
{
    bool folded = true;
    Block* block = make(u"Notes"_s, u"First line\nsecond line"_s, folded);
    show();
    // The text after the break is dropped and the ellipsis marks that more follows.
    EXPECT_EQ(block->drawnSummary(), u"First line\u2026"_s);
}

TEST_F(BlockTest, TheTitleRowOffersTheBlockMenuAnywhereOnIt)
{
    bool folded = false;
    int customized = 0;
    // The empty second move callback means no move down; the menu keeps that entry but disables
    // it. The menu has its own hide callback, which raises the same counter as the cross.
    BlockMenu menu{u"Equity"_s, [] {}, {}, [this] { ++hides; }, [&customized] { ++customized; }};
    Block* block = make(u"Equity"_s, QString(), folded, menu);
    show();
    QWidget* row = block->titleRow();
    EXPECT_EQ(row->contextMenuPolicy(), Qt::CustomContextMenu);

    // Empty space between the fold button and the tool belongs to the row itself.
    const QPoint gap(block->foldButton()->geometry().right() + 2, row->height() / 2);
    // If a child covered this point, the event below would not test the row itself.
    ASSERT_EQ(row->childAt(gap), nullptr);
    QContextMenuEvent onRow(QContextMenuEvent::Mouse, gap, row->mapToGlobal(gap));
    QApplication::sendEvent(row, &onRow);
    QMenu* opened = block->contextMenu();
    ASSERT_TRUE(opened);
    QStringList titles;
    for (const QAction* action : opened->actions())
        titles.append(action->isSeparator() ? u"—"_s : action->text());
    EXPECT_EQ(titles, (QStringList{u"Move Up"_s, u"Move Down"_s, u"—"_s, u"Hide \u201CEquity\u201D"_s, u"—"_s,
                                   u"Customize Panel\u2026"_s}));
    EXPECT_TRUE(opened->actions()[0]->isEnabled());
    EXPECT_FALSE(opened->actions()[1]->isEnabled()); // no move down
    // Separators count as actions, so 3 is Hide and 5 is Customize Panel.
    opened->actions()[3]->trigger();
    opened->actions()[5]->trigger();
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(customized, 1);
    opened->close();

    // A click on the title itself opens it too.
    const QPoint onTitle = block->foldButton()->geometry().center();
    QContextMenuEvent onFold(QContextMenuEvent::Mouse, onTitle, row->mapToGlobal(onTitle));
    QApplication::sendEvent(block->foldButton(), &onFold);
    EXPECT_TRUE(block->contextMenu());
}

TEST_F(BlockTest, WithoutAMenuTheTitleRowHasNone)
{
    bool folded = false;
    Block* block = make(u"Notes"_s, QString(), folded);
    show();
    EXPECT_NE(block->titleRow()->contextMenuPolicy(), Qt::CustomContextMenu);
    const QPoint at(block->foldButton()->geometry().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, block->titleRow()->mapToGlobal(at));
    // The kind of event that opens a menu in the test above opens nothing here.
    QApplication::sendEvent(block->titleRow(), &event);
    EXPECT_FALSE(block->contextMenu());
}

TEST_F(BlockTest, LengthsFollowTheScaleWhileTextKeepsItsBaseSizeBelowOne)
{
    bool folded = false;
    Block* block = make(u"Board"_s, QString(), folded);
    struct Case {
        double scale;
        double side;
        double top;
        double radius;
        double eyebrowPixels;
    };
    // Padding is 16 and 12 times the scale, so 0.8 gives 12.8 and 9.6. The eyebrow type grows with
    // the scale but does not shrink below its base: 10 at 0.8, 12.5 at 1.25.
    for (const Case& c : {Case{0.8, 12.8, 9.6, 9.6, 10}, Case{1.0, 16, 12, 12, 10}, Case{1.25, 20, 15, 15, 12.5}}) {
        SCOPED_TRACE(c.scale);
        // The block already exists, so each change of scale has to reach it live.
        context->setScale(c.scale);
        EXPECT_DOUBLE_EQ(block->padding().left(), c.side);
        EXPECT_DOUBLE_EQ(block->padding().right(), c.side);
        EXPECT_DOUBLE_EQ(block->padding().top(), c.top);
        EXPECT_DOUBLE_EQ(block->padding().bottom(), c.top);
        EXPECT_DOUBLE_EQ(block->cornerRadius(), c.radius);
        EXPECT_DOUBLE_EQ(block->spacing(), 12 * c.scale);
        EXPECT_DOUBLE_EQ(TypeStyle::eyebrow.pixelSize(block->ws()), c.eyebrowPixels);
        block->setGeometry(0, 0, 400, block->heightForWidth(400));
        const QRect row = block->titleRow()->geometry();
        EXPECT_EQ(row.left(), int(std::lround(c.side)));
        EXPECT_EQ(row.top(), int(std::lround(c.top)));
        // The sum is rounded once, not its parts: at 0.8 the content starts at the row height plus
        // 19.2, rounded to 19, while rounding each 9.6 to 10 would add 20.
        EXPECT_EQ(block->content()->geometry().top(), int(std::lround(c.top + row.height() + 12 * c.scale)));
    }
}

TEST_F(BlockTest, TheBlockToolShowsItsHelpAndOpensItsMenu)
{
    // Made without a parent, as a block's tool builder makes it, then placed.
    BlockTool tool(
        Symbol::chevronDown, u"Sort the rows"_s, [](QMenu& menu) { menu.addAction(u"By name"_s); }, theme);
    // setParent leaves a widget hidden, so the tool is shown explicitly below.
    tool.setParent(window.get());
    show();
    tool.show();
    EXPECT_EQ(tool.toolTip(), plainToolTip(u"Sort the rows"_s));
    EXPECT_EQ(tool.accessibleName(), u"Sort the rows"_s);
    QTest::mouseClick(&tool, Qt::LeftButton);
    // The click has returned while the menu is still open, so the menu cannot have been run in a
    // blocking loop.
    ASSERT_TRUE(tool.menu());
    EXPECT_TRUE(tool.menu()->isVisible());
    ASSERT_EQ(tool.menu()->actions().size(), 1);
    EXPECT_EQ(tool.menu()->actions()[0]->text(), u"By name"_s);
    tool.menu()->close();
}

TEST_F(BlockTest, FoldingAndHidingAWorkspaceBlockWriteItsFlags)
{
    // Locals are destroyed in reverse order, so the visibility goes before the preferences it
    // refers to, and those go before their file.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    BlockVisibility visibility(*prefs);
    const QString key = u"blockEquityVisible"_s;
    auto* block = new Block(
        u"Equity"_s, QString(), std::nullopt, Block::foldedFlag(visibility, key), Block::hideFlag(visibility, key),
        std::nullopt, [] { return new QLabel(u"Body"_s); }, theme, window.get());
    block->setGeometry(10, 10, 400, block->heightForWidth(400));
    show();
    EXPECT_FALSE(block->spec().isFolded);
    ASSERT_TRUE(block->content());

    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    // The fold flag has its own key beside the visible one: blockEquityVisible leads to
    // blockEquityFolded. Hiding, further down, writes false to the visible key itself.
    EXPECT_EQ(prefs->boolean(u"blockEquityFolded"_s), true);
    EXPECT_TRUE(visibility.isFolded(key));
    EXPECT_FALSE(block->content());

    QTest::mouseClick(block->hideButton(), Qt::LeftButton);
    EXPECT_EQ(prefs->boolean(key), false);
    EXPECT_FALSE(visibility.isVisible(key));
}
