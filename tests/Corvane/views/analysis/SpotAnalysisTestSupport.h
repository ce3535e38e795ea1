#pragma once

#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotOverrideGear.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/analysis/AnalysisTreeTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace corvane::spotanalysistest {

// One spot and its preferences, with a window whose workspace scale the test sets and a column
// in it for the spot's Analysis and its gears.
class SpotAnalysisWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        column = new QVBoxLayout(window.get());
    }
    void TearDown() override
    {
        window.reset();
        GuiTest::TearDown();
    }

    // The window at its size, once the suite has filled its column.
    void showWindow(QSize size)
    {
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The pipeline's result for the combinations on the board, under the spot's settings, in
    // the groups given.
    void publishAnalysis(const std::vector<std::string_view>& board, std::string_view combos,
                         const StrengthGroupsState& groups)
    {
        const AnalysisSettingsReader settings(*prefs, SpotOverrideLayer::lookup(&session));
        session.setAnalysisShown(
            test::recordedResult(test::treeBoard(board), test::treeCombos(combos), settings, 0, groups));
        QCoreApplication::processEvents();
    }

    static void openPopup(SpotOverrideGear& gear)
    {
        if (!gear.isPopupShown())
            QTest::mouseClick(&gear, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    InlineExecutor executor;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    QVBoxLayout* column = nullptr;
};

} // namespace corvane::spotanalysistest
