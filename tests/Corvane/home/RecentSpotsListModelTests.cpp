/*
 * Checks that a list model over the stored spots has one row per spot, newest first, and reports
 * changes in the form a view needs. The tests put records into the fixture's store, let a refresh,
 * a write or a deletion reach the model, and then read the rows back by role. A reordered or
 * shortened list comes as a model reset, while a rewrite that leaves the order alone comes as
 * dataChanged for that row.
 */
#include "Corvane/home/RecentSpotsListModel.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include <QSignalSpy>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace recentspotslistmodeltests {

const StoreDate monday = StoreDate(std::chrono::sys_days(std::chrono::year(2025) / 3 / 10));

class RecentSpotsListModelTest : public spotstoretest::SpotStoreTest {
protected:
    QString nameAt(const RecentSpotsListModel& model, int row) const { return model.index(row).data().toString(); }

    InlineExecutor executor;
};

TEST_F(RecentSpotsListModelTest, HasOneRowPerStoredSpotNewestFirstWithItsIdDraftFlagAndTime)
{
    // Stored out of time order, at 0, 2 and 1 hours past the base date, so rows left in insertion
    // order would fail against the expected draft, River, Flop.
    const auto flop = storedSpotAt("Flop", monday);
    const auto draft = storedSpotAt("", monday + 2h, true);
    const auto river = storedSpotAt("<b>River</b>", monday + 1h);
    store->refresh();
    const RecentSpotsListModel model(*store);

    struct Expected {
        std::shared_ptr<SpotModel> spot;
        QString name;
        bool isDraft;
    };
    // The empty name becomes Untitled, and the markup in the second name must come through as
    // plain characters.
    const std::vector<Expected> expected{
        {draft, u"Untitled"_s, true}, {river, u"<b>River</b>"_s, false}, {flop, u"Flop"_s, false}};
    ASSERT_EQ(model.rowCount(), int(expected.size()));
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row);
        const Expected& want = expected[std::size_t(row)];
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), want.name);
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString(), want.name);
        EXPECT_EQ(index.data(RecentSpotsListModel::idRole).value<Uuid>(), want.spot->id());
        EXPECT_EQ(index.data(RecentSpotsListModel::isDraftRole).toBool(), want.isDraft);
        // QDateTime counts in milliseconds, so the stored time is cut to the same unit before the
        // two are compared.
        EXPECT_EQ(
            index.data(RecentSpotsListModel::updatedAtRole).toDateTime().toMSecsSinceEpoch(),
            std::chrono::duration_cast<std::chrono::milliseconds>(want.spot->updatedAt().time_since_epoch()).count());
    }
}

TEST_F(RecentSpotsListModelTest, ResetsWhenTheOrderChangesAndUpdatesARowInPlaceWhenItDoesNot)
{
    const auto flop = storedSpotAt("Flop", monday);
    store->refresh();
    RecentSpotsListModel model(*store);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // A first write stores a new spot, which comes first.
    SpotSession session(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    session.setName(u"Turn"_s);
    ASSERT_TRUE(store->write(session));
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(nameAt(model, 0), u"Turn"_s);
    EXPECT_EQ(nameAt(model, 1), u"Flop"_s);

    // Writing it again keeps the order: only its row changes, and views keep their rows.
    const QPersistentModelIndex kept = model.index(1);
    session.setName(u"Turn study"_s);
    ASSERT_TRUE(store->write(session));
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changes[0][1].value<QModelIndex>().row(), 0);
    EXPECT_EQ(nameAt(model, 0), u"Turn study"_s);
    EXPECT_EQ(kept.row(), 1);

    // A change the store only sees on a refresh, and a deleted spot.
    flop->setName("Flop again");
    // An hour past the clock puts Flop ahead of the spot written a moment ago, so the refresh has
    // a new order to report and the reset count goes from 1 to 2.
    flop->setUpdatedAt(std::chrono::system_clock::now() + 1h);
    container->mainContext().save();
    store->refresh();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(nameAt(model, 0), u"Flop again"_s);
    ASSERT_TRUE(store->deleteSpot(*flop));
    EXPECT_EQ(resets.count(), 3);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data(RecentSpotsListModel::idRole).value<Uuid>(), *session.spotID());
}

} // namespace recentspotslistmodeltests
