/*
 * Puts block cards and summary blocks into a real window, drives them mostly with mouse clicks and
 * checks what follows: the saved preference, the context menu, the scaled lengths and the summary
 * line. A card's visibility flag comes from a BlockVisibility over a preferences file, so a click
 * on the card can be followed to the stored value. Cards are made and sized before show(), and
 * clicks come after it, because they are sent to the exposed window. The summary tests reuse that
 * fixture and add a spot session whose changes the line has to follow.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/analysis/SummaryBlock.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class BlockCardTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(460, 400);
    }
    void TearDown() override
    {
        // Deletes the cards while everything they were given still exists. This matters most for
        // the summary tests, whose spot session belongs to the derived fixture and would otherwise
        // be destroyed before the window.
        window.reset();
        GuiTest::TearDown();
    }

    // The key must be one that Blocks knows, since its entry is dereferenced unchecked. The window
    // has no layout, so the card is placed by hand at the height it asks for at width 420.
    BlockCard* card(const QString& key, BlockCard::Actions actions)
    {
        auto* label = new QLabel(u"Body"_s);
        label->setFixedHeight(40);
        auto* made = new BlockCard(Blocks::entry(key)->title, Block::visibleFlag(visibility, key), std::move(actions),
                                   nullptr, label, theme, window.get());
        made->setGeometry(10, 10, 420, made->heightForWidth(420));
        return made;
    }

    void show()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    Theme theme{ThemeMode::light};
    // The order of these members matters: the file is opened into prefs, and visibility is built
    // over prefs.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    BlockVisibility visibility{*prefs};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

TEST_F(BlockCardTest, TheTitleRowReadsUpperCaseWhileItsMenuNamesTheTitleAsGiven)
{
    int customized = 0;
    // The first action is left empty and the second is not, which is why Move Up is disabled below
    // and Move Down is enabled.
    BlockCard* notes = card(u"blockNotesVisible"_s, {{}, [] {}, [&customized] { ++customized; }});
    show();
    EXPECT_EQ(notes->titleText().text(), u"NOTES"_s);
    EXPECT_TRUE(notes->hideButton()->toolTip().contains(
        u"Hide this block (restore via Customize Panel, ☰, or the View menu)"_s));

    // A real right click on the row, through the window.
    const QPoint onRow = notes->titleRow()->mapTo(window.get(), QPoint(notes->titleRow()->width() / 2, 4));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, onRow);
    QMenu* menu = notes->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    // Separators are written as dashes so that they keep their places: Hide is at index 3 and
    // Customize at 5.
    for (const QAction* action : menu->actions())
        entries.push_back(action->isSeparator() ? u"—"_s : action->text());
    EXPECT_EQ(entries,
              (QStringList{u"Move Up"_s, u"Move Down"_s, u"—"_s, u"Hide “Notes”"_s, u"—"_s, u"Customize Panel…"_s}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[5]->trigger();
    EXPECT_EQ(customized, 1);
    menu->actions()[3]->trigger();
    EXPECT_EQ(prefs->boolean(u"blockNotesVisible"_s), false);
}

TEST_F(BlockCardTest, WithoutCustomizeThereIsNoMenuAnywhereButTheCrossStillHides)
{
    BlockCard* hand = card(u"blockHandVisible"_s, {});
    show();
    EXPECT_EQ(hand->menu(), std::nullopt);
    // Qt passes a right click on a widget with this policy to its parent, so the card behind the
    // row must refuse it too.
    EXPECT_EQ(hand->titleRow()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(hand->contextMenuPolicy(), Qt::NoContextMenu);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, hand->titleRow()->mapTo(window.get(), QPoint(4, 4)));
    EXPECT_EQ(hand->contextMenu(), nullptr);
    QTest::mouseClick(hand->hideButton(), Qt::LeftButton);
    EXPECT_EQ(prefs->boolean(u"blockHandVisible"_s), false);
    EXPECT_FALSE(visibility.isVisible(u"blockHandVisible"_s));
}

TEST_F(BlockCardTest, LengthsFollowTheScaleAndTheBorderStaysOnePoint)
{
    BlockCard* notes = card(u"blockNotesVisible"_s, {});
    show();
    // The same card is rescaled in place, once below one and once above.
    for (const double ws : {0.8, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        EXPECT_DOUBLE_EQ(notes->padding(), 12 * ws);
        EXPECT_DOUBLE_EQ(notes->spacing(), 8 * ws);
        EXPECT_DOUBLE_EQ(notes->cornerRadius(), 10 * ws);
        // Layout margins are whole pixels, so the padding is rounded: at 0.8 it is 9.6 and the
        // margin is 10, not 9.
        EXPECT_EQ(notes->layout()->contentsMargins().left(), int(std::lround(12 * ws)));
        EXPECT_EQ(BlockCard::borderWidth, 1);
    }
}

TEST(BlockFlags, FoldedKeysComeFromTheVisibleKeyAndUnknownKeysReadShownAndOpen)
{
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    BlockVisibility visibility(*prefs);
    // The ending Visible is replaced by Folded; a key without that ending, such as custom, has
    // Folded appended.
    Block::foldedFlag(visibility, u"blockNotesVisible"_s).set(true);
    EXPECT_EQ(prefs->boolean(u"blockNotesFolded"_s), true);
    Block::foldedFlag(visibility, u"custom"_s).set(true);
    EXPECT_EQ(prefs->boolean(u"customFolded"_s), true);
    EXPECT_TRUE(Block::visibleFlag(visibility, u"notABlock"_s).get());
    EXPECT_FALSE(Block::foldedFlag(visibility, u"notABlock"_s).get());
}

class SummaryBlockTest : public BlockCardTest {
protected:
    // Only sizes the block. Whether it is folded comes from the binding it was built with.
    SummaryBlock* folded(SummaryBlock* block)
    {
        block->setGeometry(10, 10, 420, block->heightForWidth(420));
        return block;
    }

    // Declared before spot, which is constructed from it.
    InlineExecutor executor;
    SpotSession spot{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
};

TEST_F(SummaryBlockTest, AnOpenBlockNeverWorksOutItsLine)
{
    bool isFolded = false;
    int asked = 0;
    auto* block = folded(new SummaryBlock(
        u"Notes"_s, std::nullopt, Binding<bool>::of(isFolded), [] {}, BlockMenu{}, {}, [] { return new QLabel; },
        [&asked] {
            ++asked;
            return u"Raised pre"_s;
        },
        theme, window.get()));
    block->watch(&spot, &SpotSession::notesChanged);
    show();
    // The block watches this signal, yet while it is open the change must not call the summary
    // function. The first call comes with the click that folds it.
    spot.setNotes(u"Raised pre"_s);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(block->spec().summary, QString());

    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(block->spec().summary, u"Raised pre"_s);
}

TEST_F(SummaryBlockTest, TheGroupsLineFollowsTheDeadCardsAtOnce)
{
    bool isFolded = true;
    MatrixModel& hero = spot.heroModel();
    auto* block = folded(SummaryBlock::groups(
        u"Range Adjustments"_s, {u"Hero"_s, CastChipPlayer::hero}, Binding<bool>::of(isFolded), [] {}, BlockMenu{}, {},
        [] { return new QLabel; }, hero, spot, theme, window.get()));
    show();
    EXPECT_EQ(block->spec().summary, u"no groups yet"_s);

    // AA's cell: six combinations.
    hero.createGroup({0});
    const QString before = block->spec().summary;
    EXPECT_TRUE(before.startsWith(u"1 group · 6 combo"_s)) << before.toStdString();
    // With one ace dead, three are left to pair, which gives three combinations. No event loop
    // turn runs before the check, so the line must be current when the setter returns.
    spot.setDeadCards({"As"});
    EXPECT_TRUE(block->spec().summary.startsWith(u"1 group · 3 combo"_s)) << block->spec().summary.toStdString();
}

} // namespace
