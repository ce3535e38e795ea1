/*
 * Drives the customize panel with mouse events in an exposed window and checks what the user sees
 * against what is stored. The fixture plays the workspace: when a dragged row passes over another,
 * the panel calls back, the callback writes the new order to the preferences and then hands it to
 * the panel. Switches go through a BlockVisibility built on the same preferences, so a test can
 * read a result from the row, from the visibility or from the stored value. The last test lays the
 * panel out with two cards and saves pictures of them.
 */
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/analysis/CustomizePanelView.h"
#include "Corvane/views/analysis/SummaryBlock.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The movable keys in their starting order. The Board key is left out on purpose: the panel adds
// that row itself and pins it first, so eight keys here give nine rows.
const QStringList stored{u"blockHandVisible"_s,   u"blockAnalysisVisible"_s, u"blockFiltersVisible"_s,
                         u"blockGroupsVisible"_s, u"blockEquityVisible"_s,   u"blockNextCardVisible"_s,
                         u"blockDeadVisible"_s,   u"blockNotesVisible"_s};

// Owns the window, and through it the panel and the context; the two raw pointers are valid until
// TearDown resets the window.
class CustomizePanelViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(460, 560);
        // Stored before the panel is built from the same string, so that preferences and panel
        // start from one order.
        prefs->setString(Blocks::orderKey, stored.join(u','));
        panel = new CustomizePanelView(
            Blocks::movableKeys(stored.join(u',')), visibility,
            // The workspace's part: store the move and hand the panel the new order.
            [this](const QString& dragged, const QString& target) {
                // Counts requests to move, which lets a test prove that a drag asked for nothing,
                // not just that the order came out the same.
                ++moves;
                QStringList order = panel->order();
                // The dragged key takes the target's index and the keys between shift by one:
                // Notes at 7 over Dead Cards at 6 ends at 6, with Dead Cards at 7. Both keys must
                // be in the list, since indexOf gives -1 for a missing one and move needs valid
                // indexes.
                order.move(order.indexOf(dragged), order.indexOf(target));
                prefs->setString(Blocks::orderKey, order.join(u','));
                panel->setOrder(order);
            },
            [this] { ++done; }, theme, window.get());
        panel->setGeometry(0, 0, 460, 560);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // Goes first, while the theme and visibility that the panel was built on still exist.
        window.reset();
        GuiTest::TearDown();
    }

    QStringList titles() const
    {
        QStringList out;
        for (const CustomizeRow* row : panel->rows())
            out.push_back(row->title().text());
        return out;
    }

    // A real drag: press on one row's handle, move over the other rows, release.
    void drag(const QString& from, const QStringList& over)
    {
        // This pointer is used for the whole drag, across the setOrder calls that the moves cause,
        // so the row object has to survive a reorder.
        CustomizeRow* source = panel->row(from);
        const QPoint grip = source->handle().geometry().center();
        QTest::mousePress(source, Qt::LeftButton, {}, grip);
        for (const QString& key : over) {
            CustomizeRow* target = panel->row(key);
            // The press was on the source, so the moves go there too, with the target's centre
            // mapped through global coordinates. It is worked out anew for each key, because the
            // move before may have shifted the rows.
            QTest::mouseMove(source, source->mapFromGlobal(target->mapToGlobal(target->rect().center())));
        }
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFromGlobal(QCursor::pos()));
    }

    // Declaration order matters from here on: the preferences are opened from the file, and the
    // visibility is built on the preferences.
    Theme theme{ThemeMode::light};
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    BlockVisibility visibility{*prefs};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    CustomizePanelView* panel = nullptr;
    int moves = 0;
    int done = 0;
};

TEST_F(CustomizePanelViewTest, ShowsTheBoardPinnedFirstThenTheStoredOrder)
{
    EXPECT_EQ(titles(), (QStringList{u"Board"_s, u"Hand"_s, u"Analysis"_s, u"Filters"_s, u"Range Adjustments"_s,
                                     u"Equity"_s, u"Next Card"_s, u"Dead Cards"_s, u"Notes"_s}));
    EXPECT_EQ(panel->rows()[0]->handle().accessibleName(), u"Pinned"_s);
    EXPECT_EQ(panel->rows()[1]->handle().toolTip(), u"Drag to reorder"_s);
    // The title is drawn in capitals, while the accessible name keeps normal case.
    EXPECT_EQ(panel->titleText().text(), u"CUSTOMIZE PANEL"_s);
    EXPECT_EQ(panel->titleText().accessibleName(), u"Customize Panel"_s);
    EXPECT_EQ(panel->doneButton().accessibleName(), u"Done Customizing"_s);
    QTest::mouseClick(&panel->doneButton(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
}

TEST_F(CustomizePanelViewTest, ADraggedRowTakesThePlaceOfTheRowItPassesOver)
{
    // Notes starts at index 7 and passes six rows one at a time, so six moves take it to index 1,
    // right behind Hand. The other rows keep their order among themselves.
    drag(u"blockNotesVisible"_s, {u"blockDeadVisible"_s, u"blockNextCardVisible"_s, u"blockEquityVisible"_s,
                                  u"blockGroupsVisible"_s, u"blockFiltersVisible"_s, u"blockAnalysisVisible"_s});
    EXPECT_EQ(Blocks::movableKeys(prefs->string(Blocks::orderKey).value_or(QString())),
              (QStringList{u"blockHandVisible"_s, u"blockNotesVisible"_s, u"blockAnalysisVisible"_s,
                           u"blockFiltersVisible"_s, u"blockGroupsVisible"_s, u"blockEquityVisible"_s,
                           u"blockNextCardVisible"_s, u"blockDeadVisible"_s}));
    EXPECT_EQ(panel->dragging(), std::nullopt);

    // Over itself nothing moves; the Board row is no target.
    const int before = moves;
    drag(u"blockHandVisible"_s, {u"blockHandVisible"_s, u"blockBoardVisible"_s});
    EXPECT_EQ(moves, before);
    EXPECT_EQ(titles().front(), u"Board"_s);
    // The Board row does not drag.
    drag(u"blockBoardVisible"_s, {u"blockNotesVisible"_s});
    EXPECT_EQ(moves, before);
}

TEST_F(CustomizePanelViewTest, ASwitchHidesTheBlockAtOnceAndDimsItsRow)
{
    CustomizeRow* dead = panel->row(u"blockDeadVisible"_s);
    // Dead Cards starts hidden.
    EXPECT_DOUBLE_EQ(dead->opacity(), CustomizeRow::hiddenOpacity);
    QTest::mouseClick(&dead->toggle(), Qt::LeftButton);
    EXPECT_TRUE(visibility.isVisible(u"blockDeadVisible"_s));
    EXPECT_DOUBLE_EQ(dead->opacity(), 1);
    QTest::mouseClick(&dead->toggle(), Qt::LeftButton);
    EXPECT_EQ(prefs->boolean(u"blockDeadVisible"_s), false);
    // The same hidden state was compared with hiddenOpacity above; the bare number here pins the
    // value of that constant.
    EXPECT_DOUBLE_EQ(dead->opacity(), 0.55);

    CustomizeRow* board = panel->row(u"blockBoardVisible"_s);
    QTest::mouseClick(&board->toggle(), Qt::LeftButton);
    EXPECT_FALSE(visibility.isVisible(Blocks::boardKey));
    EXPECT_DOUBLE_EQ(board->opacity(), 0.55);
    // Hiding the Board dims its row but does not unpin it.
    EXPECT_EQ(panel->rows().front(), board);
}

TEST_F(CustomizePanelViewTest, RendersACardAFoldedSummaryBlockAndThePanel)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself when it is absent and also succeeds when it exists.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    auto* hand = new BlockCard(u"Hand"_s, Block::visibleFlag(visibility, u"blockHandVisible"_s), {}, nullptr,
                               new QLabel(u"A played hand is on record"_s), theme, window.get());
    bool folded = true;
    auto* notes = new SummaryBlock(
        u"Notes"_s, std::nullopt, Binding<bool>::of(folded), [] {}, BlockMenu{}, {}, [] { return new QLabel; },
        [] { return u"Villain 1 called the flop"_s; }, theme, window.get());
    hand->show();
    notes->show();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // The widgets are built once and share this theme, so changing its mode restyles them for
        // the next pictures.
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            window->resize(QSize(460, 760) * ws);
            panel->setGeometry(0, 0, window->width(), int(520 * ws));
            // QRect::bottom is the last row inside the rectangle, so one more gives the first free
            // one. At scale 1.5 the panel is 780 high, and the hand card starts at y 780.
            const int below = panel->geometry().bottom() + 1;
            hand->setGeometry(int(14 * ws), below, int(420 * ws), hand->heightForWidth(int(420 * ws)));
            notes->setGeometry(int(14 * ws), hand->geometry().bottom() + int(12 * ws), int(420 * ws),
                               notes->heightForWidth(int(420 * ws)));
            // Lets pending layout and style changes settle before the window is drawn.
            QCoreApplication::processEvents();
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            window->render(&image);
            const QString path = folder.filePath(u"customize-panel-%1@%2.png"_s.arg(QString::fromLatin1(name)).arg(ws));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
            EXPECT_EQ(notes->spec().summary, u"Villain 1 called the flop"_s);
        }
    }
}

} // namespace
