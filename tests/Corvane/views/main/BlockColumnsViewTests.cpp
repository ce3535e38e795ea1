#include "Corvane/components/design/Theme.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/HangGuard.h"
#include "tests/Corvane/support/IdleWork.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

const QString hand = u"blockHandVisible"_s;
const QString analysis = u"blockAnalysisVisible"_s;
const QString equity = u"blockEquityVisible"_s;
const QString filters = u"blockFiltersVisible"_s;
const QString notes = u"blockNotesVisible"_s;

// A block of a height the test sets, whatever its width; a new height asks for a new layout
// the way a real block does.
class SizedBlock final : public QWidget {
public:
    SizedBlock(int height, QWidget* parent) : QWidget(parent), mHeight(height) {}

    void setBlockHeight(int height)
    {
        mHeight = height;
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return mHeight; }
    QSize sizeHint() const override { return {100, mHeight}; }

private:
    int mHeight;
};

// A block taller at its full width than under a scroll bar, as the felt is where its seats
// take another row.
class WidthFollowingBlock final : public QWidget {
public:
    WidthFollowingBlock(int fullWidth, QWidget* parent) : QWidget(parent), mFullWidth(fullWidth) {}

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width >= mFullWidth ? 900 : 600; }
    QSize sizeHint() const override { return {100, 600}; }

private:
    int mFullWidth;
};

class BlockColumnsViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        view = std::make_unique<BlockColumnsView>(
            heights,
            [this](const QString& key, QWidget* parent) -> QWidget* {
                ++made[key];
                if (key == hand && handFollowsWidth)
                    return new WidthFollowingBlock(870, parent);
                return new SizedBlock(startHeights.contains(key) ? startHeights.at(key) : 100, parent);
            },
            [this](QWidget& block, bool fills) {
                told.push_back({&block, fills});
            },
            theme);
        // Wide enough for two columns of 429, and 800 high.
        view->resize(900, 800);
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        GuiTest::TearDown();
    }

    void show(QStringList keys, int columns = 2, bool boardShown = true)
    {
        view->setInputs({keys, columns, 900, 1, boardShown});
        settle();
    }

    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    SizedBlock& block(const QString& key) { return *static_cast<SizedBlock*>(view->block(key)); }

    using Columns = std::vector<std::vector<std::string>>;

    Theme theme{ThemeMode::light};
    SpotColumnHeights heights;
    std::map<QString, int> startHeights{{hand, 200}, {analysis, 400}, {equity, 150}};
    std::map<QString, int> made;
    bool handFollowsWidth = false;
    // Each time a block was told whether it fills.
    std::vector<std::pair<QWidget*, bool>> told;
    std::unique_ptr<BlockColumnsView> view;
};

TEST_F(BlockColumnsViewTest, ALastNotesBlockFillsTheFootOfTheShortestColumnAndNeverReports)
{
    show({hand, analysis, equity, notes});
    const SpotColumn::Plan& plan = view->plan();
    EXPECT_EQ(plan.spanning, (std::vector<std::string>{"blockHandVisible"}));
    EXPECT_EQ(plan.columns, (Columns{{"blockAnalysisVisible"}, {"blockEquityVisible", "blockNotesVisible"}}));
    EXPECT_EQ(plan.notesFill, 406);
    // Hand spans the content, the columns are 429 wide with a gap of 12.
    EXPECT_EQ(block(hand).geometry(), QRect(14, 6, 870, 200));
    EXPECT_EQ(block(analysis).geometry(), QRect(14, 218, 429, 400));
    EXPECT_EQ(block(equity).geometry(), QRect(455, 218, 429, 150));
    // It ends 14 above the foot of the scroll area.
    EXPECT_EQ(block(notes).geometry(), QRect(455, 380, 429, 406));
    EXPECT_EQ(view->canvas()->height(), 800);
    EXPECT_FALSE(heights.measured.contains("blockNotesVisible"));
    // Told once, however often it was placed.
    QWidget* notesBlock = &block(notes);
    EXPECT_EQ(told, (std::vector<std::pair<QWidget*, bool>>{{notesBlock, true}}));

    // One place up it is a block like any other.
    show({hand, analysis, notes, equity});
    EXPECT_EQ(view->plan().notesFill, std::nullopt);
    EXPECT_EQ(heights.measured.at("blockNotesVisible"), 100);
    EXPECT_EQ(block(notes).height(), 100);
    EXPECT_EQ(told, (std::vector<std::pair<QWidget*, bool>>{{notesBlock, true}, {notesBlock, false}}));

    // A Notes block made again is told afresh.
    show({hand, analysis, equity, notes});
    view->remake(notes);
    settle();
    ASSERT_EQ(told.size(), 4U);
    EXPECT_EQ(told.back(), (std::pair<QWidget*, bool>{&block(notes), true}));
}

TEST_F(BlockColumnsViewTest, ABlockShorterUnderTheScrollBarKeepsTheBarAndTheWindowSettles)
{
    // Before, the bar showed and hid itself for ever, and the turns below never ended.
    const test::HangGuard guard("laying out a block shorter under the scroll bar");
    handFollowsWidth = true;
    show({hand});
    test::LayoutRequestCounter requests;
    view->installEventFilter(&requests);
    view->viewport()->installEventFilter(&requests);
    view->canvas()->installEventFilter(&requests);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();

    // Too tall for the area at its full width, so the bar stays, and under it the block is the
    // shorter one; nothing asks for another layout.
    EXPECT_EQ(requests.requests, 0);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    EXPECT_LT(view->block(hand)->width(), 870);
    EXPECT_EQ(view->block(hand)->height(), 600);
    EXPECT_EQ(view->canvas()->width(), view->viewport()->width());
}

TEST_F(BlockColumnsViewTest, OneColumnStacksEveryBlockAtTheFullWidth)
{
    show({analysis, equity, notes}, 1);
    const SpotColumn::Plan& plan = view->plan();
    EXPECT_EQ(plan.spanning,
              (std::vector<std::string>{"blockAnalysisVisible", "blockEquityVisible", "blockNotesVisible"}));
    EXPECT_TRUE(plan.columns.empty());
    EXPECT_EQ(block(equity).geometry(), QRect(14, 418, 870, 150));
    // 800 − 6 − (412 + 162) − 14.
    EXPECT_EQ(block(notes).geometry(), QRect(14, 580, 870, 206));
}

TEST_F(BlockColumnsViewTest, ShowsTheNoteOnlyWhenTheBoardAndEveryBlockAreHidden)
{
    show({}, 2, false);
    ASSERT_NE(view->hiddenNote(), nullptr);
    EXPECT_EQ(view->hiddenNote()->spec().text,
              u"All blocks are hidden. Show one from ☰ or the View menu (Ctrl+1–9)."_s);
    EXPECT_EQ(view->hiddenNote()->dismissButton(), nullptr);
    // Padded 6 inside the insets of a page without the Board row.
    EXPECT_EQ(view->hiddenNote()->geometry().topLeft(), QPoint(20, 20));

    show({}, 2, true);
    EXPECT_EQ(view->hiddenNote(), nullptr);
    EXPECT_EQ(view->canvas()->height(), 6 + 14);

    show({notes}, 2, false);
    EXPECT_EQ(view->hiddenNote(), nullptr);
    EXPECT_EQ(block(notes).geometry(), QRect(14, 14, 870, 800 - 28));
}

TEST_F(BlockColumnsViewTest, AReportThatChangesTheArrangementCutsTheColumnsAgainWithTheSameBlocks)
{
    show({analysis, equity, filters});
    EXPECT_EQ(view->plan().columns, (Columns{{"blockAnalysisVisible"}, {"blockEquityVisible", "blockFiltersVisible"}}));
    const QPointer<QWidget> kept[] = {view->block(analysis), view->block(equity), view->block(filters)};
    const int replans = view->replans();

    // A new height that leaves the arrangement alone is taken up and plans nothing again.
    block(analysis).setBlockHeight(401);
    settle();
    EXPECT_EQ(view->replans(), replans);
    EXPECT_EQ(heights.heights.at("blockAnalysisVisible"), 401);

    block(analysis).setBlockHeight(60);
    settle();
    EXPECT_GT(view->replans(), replans);
    EXPECT_EQ(view->plan().columns, (Columns{{"blockAnalysisVisible", "blockEquityVisible"}, {"blockFiltersVisible"}}));
    EXPECT_EQ(view->block(analysis), kept[0]);
    EXPECT_EQ(view->block(equity), kept[1]);
    EXPECT_EQ(view->block(filters), kept[2]);
    EXPECT_EQ(made[analysis], 1);
    // Equity moved under Analysis in the first column.
    EXPECT_EQ(block(equity).geometry(), QRect(14, 6 + 60 + 12, 429, 150));
}

TEST_F(BlockColumnsViewTest, DuringALiveResizeTheDrawnColumnsHoldUntilItEnds)
{
    show({analysis, equity, filters});
    const Columns drawn{{"blockAnalysisVisible"}, {"blockEquityVisible", "blockFiltersVisible"}};
    ASSERT_EQ(view->plan().columns, drawn);
    heights.liveResizing = true;
    // Cut afresh, 400 | 150 + 12 + 400 would tie with 400 + 12 + 150 | 400, and the first wins.
    block(filters).setBlockHeight(100 + 300);
    settle();
    EXPECT_EQ(view->plan().columns, drawn);
    EXPECT_EQ(block(filters).geometry(), QRect(455, 6 + 150 + 12, 429, 400));

    ASSERT_TRUE(heights.endLiveResize());
    view->replan();
    settle();
    EXPECT_EQ(view->plan().columns, (Columns{{"blockAnalysisVisible", "blockEquityVisible"}, {"blockFiltersVisible"}}));
}

} // namespace
