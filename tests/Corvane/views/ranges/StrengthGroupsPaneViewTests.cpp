/*
 * Drives the strength groups settings pane against a preferences store of its own. A test that
 * needs special groups loads the stored state, edits it and saves it before show() builds a window
 * around a new pane; clicks on the preset pop-up then change both the pane and the store. The
 * layout test needs no window and pins down the arithmetic that the pane test later meets in real
 * widgets. The last test writes screenshots and checks that the workspace scale leaves the pane's
 * sizes alone.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"
#include "Corvane/views/ranges/StrengthGroupsPaneView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace strengthgroupspanetest {

class StrengthGroupsPaneViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Has to run before the test bodies, which load the stored state at once; the first pane
        // test expects it to name Corvane 5-tier as the preset.
        StrengthGroupsState::prepareAtLaunch(*prefs);
    }
    void TearDown() override
    {
        // The widgets go first, while the preferences, the theme and whatever GuiTest set up still
        // exist.
        window.reset();
        GuiTest::TearDown();
    }

    // Can be called again within a test: the assignment deletes the earlier window with its pane
    // and context, and both raw pointers are set anew. A failed ASSERT in here leaves only this
    // helper, so the calling test goes on.
    void show(int width)
    {
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        auto* column = new QVBoxLayout(window.get());
        // Without margins the pane gets the window's full width, which the width checks rely on.
        column->setContentsMargins(0, 0, 0, 0);
        pane = new StrengthGroupsPaneView(
            *prefs, [this] { ++edits; }, theme, std::nullopt, window.get());
        column->addWidget(pane);
        window->resize(width, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }
    // Opens the menu with a click and reads it from top to bottom. Section headings are separators
    // that carry text, so they come back with a dash in front, as in "— Yours". An empty list can
    // mean that the pop-up had no menu.
    QStringList menuEntries()
    {
        QTest::mouseClick(pane->presetPopUp(), Qt::LeftButton);
        QMenu* menu = pane->presetPopUp()->menu();
        QStringList entries;
        if (!menu)
            return entries;
        for (QAction* action : menu->actions())
            entries << (action->isSeparator() ? u"— "_s + action->text() : action->text());
        // Hidden again so that a following choose() starts from a closed pop-up.
        menu->hide();
        return entries;
    }
    void choose(const QString& title)
    {
        QTest::mouseClick(pane->presetPopUp(), Qt::LeftButton);
        QMenu* menu = pane->presetPopUp()->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        // The click lands in the middle of the entry, so the choice takes the same path as a
        // user's instead of calling trigger(). Separators are passed over, since a heading could
        // bear the same text as an entry.
        for (QAction* action : menu->actions())
            if (action->text() == title && !action->isSeparator()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // The order of these members matters: prefs is opened from file, so file must be declared
    // first, and window comes after prefs and theme so that it is destroyed before them.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    StrengthGroupsPaneView* pane = nullptr;
    int edits = 0;
};

TEST(StrengthGroupsCardLayoutTest, TheListStandsBesideTheGridOnlyWhenItFits)
{
    struct Case {
        int ideal;
        int width;
        QRect list;
        int height;
    };
    // Answers for the list's height at a given width; a fixed 400 keeps text wrapping out of the
    // sums.
    const auto tall = [](int) { return 400; };
    // Beside the grid the list starts at 349 + 14 = 363 and takes the rest, 800 - 363 = 437, so an
    // ideal of 437 fits and 438 doesn't. Under the grid the height is 363 + 400 = 763, and the
    // width is the ideal held between the grid's 349 and the full width: 238 becomes 349, and 700
    // becomes 600.
    const Case cases[] = {
        {437, 800, {363, 0, 437, 400}, 400}, {300, 800, {363, 0, 437, 400}, 400}, {438, 800, {0, 363, 438, 400}, 763},
        {238, 600, {0, 363, 349, 400}, 763}, {500, 600, {0, 363, 500, 400}, 763}, {700, 600, {0, 363, 600, 400}, 763},
    };
    for (const Case& c : cases) {
        const auto placement = StrengthGroupsCardLayout::place({349, 349}, c.ideal, c.width, tall);
        EXPECT_EQ(placement.list, c.list) << c.ideal << " at " << c.width;
        EXPECT_EQ(placement.height, c.height) << c.ideal << " at " << c.width;
    }
    // A short list beside the grid: the grid's height counts.
    EXPECT_EQ(StrengthGroupsCardLayout::place({349, 349}, 200, 800, [](int) { return 100; }).height, 349);
}

TEST_F(StrengthGroupsPaneViewTest, ChoosingAPresetRewritesTheGroupsAndKeepsTheUserPresets)
{
    StrengthGroupsState state = StrengthGroupsState::load(*prefs);
    // Gives the store something that choosing a built-in preset must leave alone while it replaces
    // the buckets.
    state.userPresets.push_back({u"Mine"_s, state.buckets, state.remainderName});
    state.save(*prefs);
    show(800);
    EXPECT_EQ(pane->presetPopUp()->spec().title, u"Corvane 5-tier"_s);
    EXPECT_EQ(menuEntries(),
              (QStringList{u"— Corvane"_s, u"Corvane 5-tier"_s, u"Classic 3-tier"_s, u"— Yours"_s, u"Mine"_s}));
    const auto cellsBefore = pane->grid()->cells();
    const std::size_t linesBefore = pane->list()->lines().size();

    choose(u"Classic 3-tier"_s);
    // Read back from the preferences rather than the pane, to show that the choice was saved and
    // not just displayed.
    const StrengthGroupsState stored = StrengthGroupsState::load(*prefs);
    EXPECT_EQ(stored.activePreset, u"Classic 3-tier"_s);
    ASSERT_EQ(stored.userPresets.size(), 1u);
    EXPECT_EQ(stored.userPresets.front().name, u"Mine"_s);
    EXPECT_EQ(pane->presetPopUp()->spec().title, u"Classic 3-tier"_s);
    EXPECT_NE(pane->grid()->cells(), cellsBefore);
    EXPECT_NE(pane->list()->lines().size(), linesBefore);
    EXPECT_EQ(pane->list()->lines().size(), pane->content().rows.size());

    QTest::mouseClick(pane->editButton(), Qt::LeftButton);
    EXPECT_EQ(edits, 1);
}

TEST_F(StrengthGroupsPaneViewTest, OnlyUserPresetsBringTheirSectionAndLooseGroupsReadCustom)
{
    StrengthGroupsState state = StrengthGroupsState::load(*prefs);
    state.userPresets.clear();
    // The buckets stay as loaded; it is the missing preset name alone that makes the pop-up read
    // Custom.
    state.activePreset.reset();
    state.save(*prefs);
    show(800);
    EXPECT_EQ(menuEntries(), (QStringList{u"— Corvane"_s, u"Corvane 5-tier"_s, u"Classic 3-tier"_s}));
    EXPECT_EQ(pane->presetPopUp()->spec().title, u"Custom"_s);
}

TEST_F(StrengthGroupsPaneViewTest, TheListGoesBesideOrUnderTheGridAndEndsWithTheRemainder)
{
    // The pane keeps 28 pixels of the width for itself, which leaves the card the 800 and 600 of
    // the layout test. The wide pass has to come first, as the long name saved in the narrow one
    // stays in the preferences.
    for (const int width : {800 + 28, 600 + 28}) {
        if (width == 628) {
            // A long group name makes the list too wide to stand beside the grid.
            StrengthGroupsState state = StrengthGroupsState::load(*prefs);
            state.buckets.front().name = u"Premium hands that open from every seat at the table"_s;
            state.save(*prefs);
        }
        show(width);
        const QRect grid = pane->grid()->geometry();
        const QRect list = pane->listColumn()->geometry();
        const int ideal = pane->listColumn()->sizeHint().width();
        if (width == 828) {
            // A precondition, not the result: the list must fit into 800 - 363 = 437, or the pane
            // would rightly put it under the grid.
            ASSERT_LE(ideal, 437);
            EXPECT_EQ(list.x() - grid.x(), 363);
            EXPECT_EQ(list.width(), 437);
            EXPECT_EQ(list.y(), grid.y());
        } else {
            ASSERT_GT(ideal, 237);
            EXPECT_EQ(list.x(), grid.x());
            EXPECT_EQ(list.y() - grid.y(), 363);
            // The same limits as in the layout test: at least the grid's 349, at most the card's
            // 600.
            EXPECT_EQ(list.width(), std::min(std::max(ideal, 349), 600));
        }
        EXPECT_EQ(grid.size(), QSize(349, 349));
        // The remainder is recognised by its tooltip, so the check holds whatever name it was
        // given.
        QWidget* last = pane->list()->lines().back();
        EXPECT_TRUE(last->toolTip().contains(u"every other hand"_s));
        EXPECT_TRUE(pane->findChild<QLabel*>() != nullptr);
        bool footer = false;
        for (QLabel* label : pane->findChildren<QLabel*>())
            footer |= label->text() == u"Corvane’s presets stay as they are: editing one makes a copy that is yours."_s;
        EXPECT_TRUE(footer);
    }
}

TEST_F(StrengthGroupsPaneViewTest, Renders)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const int width : {800, 600}) {
        show(width);
        // Measured before the scale is touched. The comparisons below hold the grid and the button
        // to the same size at 1.0 and 1.5, as the pane must not follow the workspace scale.
        const QSize editHint = pane->editButton()->sizeHint();
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            theme.setMode(mode);
            // The settings window's background, which frames the pane.
            QPalette palette = window->palette();
            palette.setColor(QPalette::Window, Palette::windowBackground.resolve(theme.appearance()));
            window->setPalette(palette);
            window->setAutoFillBackground(true);
            for (const double ws : {1.0, 1.5}) {
                context->setScale(ws);
                QCoreApplication::processEvents();
                EXPECT_EQ(pane->grid()->size(), QSize(349, 349));
                EXPECT_EQ(pane->editButton()->sizeHint(), editHint);
                const QImage shot = window->grab().toImage();
                EXPECT_TRUE(shot.save(folder.filePath(u"strength-groups-pane-%1-%2-ws%3.png"_s.arg(
                    QString::number(width), mode == ThemeMode::light ? u"light"_s : u"dark"_s, QString::number(ws)))));
            }
        }
    }
}

} // namespace strengthgroupspanetest
