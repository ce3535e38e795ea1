/*
 * Checks the gear that picks a strength preset for one spot, together with the stats view that
 * shows the result. A choice in the popup only writes to the spot's override map; the strength
 * rows change once a result is published with the groups in force. Tests therefore choose, publish
 * again and compare the rows with those from before. The gear shows only on an empty board, so
 * that is the board most steps publish.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanel.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotPreflopEditor.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"
#include "Corvane/views/analysis/SpotPreflopGear.h"
#include "Corvane/views/analysis/StatsView.h"
#include "tests/Corvane/views/analysis/SpotAnalysisTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace spotpreflopgeartest {

// A spot's Analysis with the preflop gear above it, in a window whose scale the test sets.
class SpotPreflopGearTest : public spotanalysistest::SpotAnalysisWindowTest {
protected:
    void SetUp() override
    {
        SpotAnalysisWindowTest::SetUp();
        // Runs before the gear is built and before publish loads the groups. The empty board is
        // published last, when gear and view both exist, and before the window is shown.
        StrengthGroupsState::prepareAtLaunch(*prefs);
        gear = new SpotPreflopGear(
            session, *prefs, [this] { ++settingsAsked; }, theme, window.get());
        column->addWidget(gear, 0, Qt::AlignRight);
        view = new StatsView({session, *prefs, theme, nullptr, nullptr, {}}, window.get());
        column->addWidget(view, 1);
        publish({});
        showWindow(QSize(560, 820));
    }

    // The pipeline's result for the spot's own groups.
    void publish(const std::vector<std::string_view>& board)
    {
        // The spot's own preset, if it has one, goes in ahead of the groups from the preferences.
        // That is worked out at each call, so a changed preset reaches the view only with the next
        // publish.
        publishAnalysis(board, "AA,KK,QQ,JJ,AKs,AQs,KQs,T9s,76s,A5s,AKo,KJo",
                        StrengthGroupsState::effective(SpotOverrideLayer::strengthPresetOverride(&session),
                                                       StrengthGroupsState::load(*prefs)));
    }

    // Gives the labels in tree order, or an empty list when the first section is not Strength. Two
    // empty lists would compare equal, so a test has to make sure that the first one holds
    // something.
    QStringList strengthRows() const
    {
        QStringList labels;
        const AnalysisTree& tree = view->tree();
        if (!tree.sections.empty() && tree.sections.front().title == u"Strength"_s)
            for (const StatNode& node : tree.sections.front().rows)
                labels << node.label;
        return labels;
    }

    void openPopup() { SpotAnalysisWindowTest::openPopup(*gear); }
    PopUpButton* presetPopUp() const
    {
        // Finds the pop-up by type inside the frame; null while the gear has no popup frame.
        // presetRow works in the same way.
        return gear->popupFrame() ? gear->popupFrame()->findChild<PopUpButton*>() : nullptr;
    }
    SpotPopupRow* presetRow() const
    {
        return gear->popupFrame() ? gear->popupFrame()->findChild<SpotPopupRow*>() : nullptr;
    }
    // Opens the pop-up and clicks the entry of that title.
    void choose(const QString& title)
    {
        // Goes through the real menu, so the entry must be there and visible under its exact
        // title. A failed ASSERT here leaves only this helper and the test runs on; the checks
        // after each call catch a choice that did not happen.
        PopUpButton* popUp = presetPopUp();
        ASSERT_TRUE(popUp);
        QTest::mouseClick(popUp, Qt::LeftButton);
        QMenu* menu = popUp->menu();
        ASSERT_TRUE(menu && menu->isVisible());
        for (QAction* action : menu->actions())
            if (action->text() == title) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                QCoreApplication::processEvents();
                // Leaves at the first match, so the failure below is reached only when no entry
                // has the title.
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    SpotPreflopGear* gear = nullptr;
    StatsView* view = nullptr;
    int settingsAsked = 0;
};

TEST_F(SpotPreflopGearTest, ChoosingAPresetResortsTheStrengthRowsAndTheArrowAndResetUndoIt)
{
    EXPECT_EQ(gear->objectName(), u"spot-preflop-gear"_s);
    EXPECT_EQ(gear->accessibleName(), u"Preflop in this spot"_s);
    EXPECT_EQ(gear->toolTip().contains(u"Preflop in this spot"_s), true);
    const QStringList before = strengthRows();
    ASSERT_FALSE(before.isEmpty());

    openPopup();
    ASSERT_TRUE(gear->isPopupShown());
    ASSERT_TRUE(presetPopUp());
    EXPECT_LE(presetPopUp()->width(), SpotPreflopGear::popUpMaxWidth);
    EXPECT_EQ(presetPopUp()->spec().title, u"Corvane 5-tier"_s);
    // Nothing is stored yet: the title shows the preset from the preferences, and there is neither
    // an arrow nor an enabled reset.
    EXPECT_FALSE(presetRow()->useDefaultButton());
    EXPECT_FALSE(gear->popupFrame()->resetButton()->spec().isEnabled);

    choose(u"Classic 3-tier"_s);
    EXPECT_EQ(session.analysisOverrides().at("preflopStrengthPreset"), "Classic 3-tier");
    // A preset choice makes no undo step.
    EXPECT_FALSE(session.undoManager().canUndo());
    // Without a new result the view would still show the rows sorted under the old preset.
    publish({});
    EXPECT_NE(strengthRows(), before);
    EXPECT_EQ(gear->accessibleName(), u"Preflop in this spot, differs from Settings"_s);
    // The popup has to survive both the choice and the new result, since the arrow and reset are
    // used in it next.
    ASSERT_TRUE(gear->isPopupShown());
    ASSERT_TRUE(gear->popupFrame());
    ASSERT_TRUE(presetRow());
    ASSERT_TRUE(presetRow()->useDefaultButton());
    EXPECT_EQ(presetRow()->useDefaultButton()->accessibleName(), u"Use the default (Corvane 5-tier)"_s);
    EXPECT_TRUE(gear->popupFrame()->resetButton()->spec().isEnabled);

    // The arrow takes back the preset only.
    session.modifyAnalysisOverrides([](SpotOverrides& map) { map["analysisBoardPlays"] = "false"; });
    QCoreApplication::processEvents();
    QTest::mouseClick(presetRow()->useDefaultButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The key set two steps earlier stays, which shows that the arrow removed the preset alone and
    // did not empty the map.
    EXPECT_EQ(session.analysisOverrides(), (SpotOverrides{{"analysisBoardPlays", "false"}}));
    publish({});
    EXPECT_EQ(strengthRows(), before);
    // The name is plain again although an Analysis key is still stored: this gear looks at the
    // preset only.
    EXPECT_EQ(gear->accessibleName(), u"Preflop in this spot"_s);

    // Reset to Defaults empties the map, Analysis keys included.
    choose(u"Corvane 5-tier"_s);
    // Choosing the preset that is also the default still stores it, so the map holds two keys: the
    // preset and analysisBoardPlays.
    EXPECT_EQ(session.analysisOverrides().size(), 2u);
    ASSERT_TRUE(gear->popupFrame()->resetButton()->spec().isEnabled);
    QTest::mouseClick(gear->popupFrame()->resetButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(session.analysisOverrides().empty());
    EXPECT_FALSE(session.undoManager().canUndo());

    // "Open Settings…" closes the popup, then asks for the pane.
    QTest::mouseClick(gear->popupFrame()->openSettingsButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(gear->isPopupShown());
    // The callback ran once in the whole test, so neither the choices nor the reset asked for
    // Settings.
    EXPECT_EQ(settingsAsked, 1);
}

TEST_F(SpotPreflopGearTest, TheGearShowsOnlyOnAnEmptyBoard)
{
    EXPECT_TRUE(gear->isVisible());
    // A single card is enough to hide the gear, well before a flop is complete; clearing the board
    // brings it back.
    publish({"As"});
    EXPECT_FALSE(gear->isVisible());
    publish({"As", "7d", "2c"});
    EXPECT_FALSE(gear->isVisible());
    publish({});
    EXPECT_TRUE(gear->isVisible());
}

TEST_F(SpotPreflopGearTest, TheDotSitsOverTheSymbolsCornerAndThePopupRenders)
{
    session.setAnalysisOverrides({{"preflopStrengthPreset", "Classic 3-tier"}});
    publish({});
    context->setScale(1.5);
    QCoreApplication::processEvents();
    const QRectF symbol = gear->symbolRect();
    const QRectF dot = gear->dotRect();
    // At scale 1.5 the dot is 9 wide, which is 6 × 1.5. Its centre lies half that width, 4.5, to
    // the right of the symbol, so its left edge just meets the symbol's right edge, and it sits 3
    // above the symbol's top.
    EXPECT_DOUBLE_EQ(dot.width(), 9);
    EXPECT_DOUBLE_EQ(dot.center().x(), symbol.right() + 4.5);
    EXPECT_DOUBLE_EQ(dot.center().y(), symbol.top() - 3);
    // The pop-up keeps its cap at every scale.
    openPopup();
    ASSERT_TRUE(presetPopUp());
    EXPECT_LE(presetPopUp()->width(), SpotPreflopGear::popUpMaxWidth);

    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // The popup was opened once above and no click in this loop closes it, so the four pictures
    // show the same popup following changes of mode and scale while open.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            EXPECT_TRUE(shot.save(folder.filePath(u"spot-preflop-gear-popup-%1-ws%2.png"_s.arg(
                mode == ThemeMode::light ? u"light"_s : u"dark"_s, QString::number(ws)))));
        }
    }
}

} // namespace spotpreflopgeartest
