/*
 * Follows one seat's live combo count through edits of its range, the board and the dead cards,
 * and records each pair of texts handed to the callback. No events are processed in between, so
 * each change has to reach the callback before its call returns, and the number of recorded pairs
 * shows that it came exactly once.
 */
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/LiveCastCount.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "tests/Corvane/support/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace livecastcounttest {

using LiveCastCountTest = GuiTest;

TEST_F(LiveCastCountTest, TheCountsFollowTheRangeTheBoardAndTheDeadCards)
{
    InlineExecutor executor;
    SpotSession session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    std::vector<std::pair<QString, QString>> shown;
    LiveCastCount count(session, 0,
                        [&](const QString& live, const QString& summary) { shown.emplace_back(live, summary); });
    ASSERT_EQ(shown.size(), 1U) << "the texts are handed over at once";

    session.heroModel().paintCells(std::vector<ClassMeta::Cell>{{0, 0}});
    ASSERT_EQ(shown.size(), 2U);
    // A pair has 4 * 3 / 2 = 6 combos, and 6 of 1326 hands is 0.45%, shown as 0.5%.
    EXPECT_EQ(shown.back(), std::pair(u"6 combos"_s, u"6 combos in range · 0.5% of all hands"_s));

    session.analyzer()->setBoard({Card::from("As")});
    ASSERT_EQ(shown.size(), 3U);
    // One ace on the board leaves three, so 3 * 2 / 2 = 3 live combos; the summary describes the
    // range itself and stays at 6.
    EXPECT_EQ(shown.back(), std::pair(u"3 combos"_s, u"6 combos in range · 0.5% of all hands"_s));

    session.setDeadCards({"Ah"});
    ASSERT_EQ(shown.size(), 4U);
    // With a second ace dead, two are left and form one combo, which also takes the singular.
    EXPECT_EQ(shown.back().first, u"1 combo"_s);

    // Another seat's edit changes nothing here.
    session.seatModel(1)->paintCells(std::vector<ClassMeta::Cell>{{1, 1}});
    EXPECT_EQ(shown.size(), 4U);
}

} // namespace livecastcounttest
