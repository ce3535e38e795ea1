/*
 * Exercises the path from a published analysis result to the rows a user sees. publish() reads
 * settings through the session's overrides and then the preferences, builds a result for one fixed
 * flop and hands it to the session. The tree reacts to the session and to the preferences,
 * rebuilds its sections and emits changed when the outcome differs. The tests then look rows up by
 * label and count the signals, so each spy must be created at the point from which changes should
 * count.
 */
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/SpotSession.h"
#include "tests/Corvane/analysis/AnalysisTreeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

class SpotAnalysisTreeTest : public ::testing::Test {
protected:
    // What the pipeline would publish for the range on the spot's board.
    void publish(std::string_view range)
    {
        const AnalysisSettingsReader settings(*prefs, SpotOverrideLayer::lookup(&session));
        session.setAnalysisShown(recordedResult(treeBoard({"As", "7d", "2c"}), treeCombos(range), settings));
    }

    // The row under its label, at any depth; none when the tree does not draw it.
    const StatNode* rowLabelled(const QString& label) const
    {
        // An explicit stack walks the rows depth first, starting from the top rows of the
        // sections. The last one pushed is visited first, so if two rows shared a label, the match
        // need not be the first one drawn. The pointer aims into the current tree, which is why
        // the tests look a row up again after each change.
        std::vector<const StatNode*> open;
        for (const AnalysisTreeSection& section : tree->tree().sections)
            for (const StatNode& row : section.rows)
                open.push_back(&row);
        while (!open.empty()) {
            const StatNode* node = open.back();
            open.pop_back();
            if (node->label == label)
                return node;
            for (const StatNode& child : node->children)
                open.push_back(&child);
        }
        return nullptr;
    }

    // Dereferences countLine without a check, so call it only once a result has been published.
    QString countFigure() const { return tree->tree().countLine->figure; }

    // The declaration order matters: prefs is opened from file, session takes the executor, and
    // tree takes both session and prefs. Members are destroyed in reverse, so the tree goes before
    // what it listens to.
    PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    InlineExecutor executor;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    std::unique_ptr<SpotAnalysisTree> tree = std::make_unique<SpotAnalysisTree>(session, *prefs);
};

TEST_F(SpotAnalysisTreeTest, EachPublishedResultRebuildsTheRows)
{
    EXPECT_EQ(tree->tree(), AnalysisTree{});
    QSignalSpy changed(tree.get(), &SpotAnalysisTree::changed);

    publish("AA,77,22,AKs");
    ASSERT_EQ(changed.count(), 1);
    // The board As 7d 2c blocks one card of each pair, which leaves 3 combos each of AA, 77 and
    // 22, and AKs loses its spade combo, leaving 3. That makes 12 in total, 9 of them sets.
    EXPECT_EQ(countFigure(), u"12"_s);
    ASSERT_TRUE(rowLabelled(u"Three of a Kind"_s));
    EXPECT_EQ(rowLabelled(u"Three of a Kind"_s)->n, 9);
    EXPECT_EQ(rowLabelled(u"Set"_s)->n, 9);
    EXPECT_EQ(tree->foldIDs(), (std::vector<std::string>{"p.trips", "p.onePair"}));

    // The grid edit that takes AA out, and its undo.
    publish("77,22,AKs");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(countFigure(), u"9"_s);
    EXPECT_EQ(rowLabelled(u"Three of a Kind"_s)->n, 6);
    EXPECT_EQ(rowLabelled(u"Set"_s)->n, 6);
    publish("AA,77,22,AKs");
    EXPECT_EQ(rowLabelled(u"Set"_s)->n, 9);

    // A result equal to the one shown changes nothing.
    publish("AA,77,22,AKs");
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(SpotAnalysisTreeTest, TheSpotsOverridesAndTheAnalysisPreferencesRebuildIt)
{
    // 55 is the hand that the pocket pair row needs, because the other three pairs make sets on
    // this board. The spy is created afterwards, so its count starts at 0 with rows already built.
    publish("AA,77,22,55");
    QSignalSpy changed(tree.get(), &SpotAnalysisTree::changed);
    const auto hasPocketPairRow = [this] { return rowLabelled(u"Pocket Pair (below top)"_s) != nullptr; };
    ASSERT_FALSE(hasPocketPairRow());

    session.setAnalysisOverrides({{"analysisPocketPairRow", "true"}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(hasPocketPairRow());
    EXPECT_TRUE(rowLabelled(u"Pocket Pair (below top)"_s)->marked);
    session.setAnalysisOverrides({});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(hasPocketPairRow());

    prefs->setBoolean(u"analysisPocketPairRow"_s, true);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(hasPocketPairRow());
    // The same row is drawn as with the override, but unmarked: the mark tells that the spot
    // itself, not the app-wide preference, caused it.
    EXPECT_FALSE(rowLabelled(u"Pocket Pair (below top)"_s)->marked);

    // A preference the tree does not read leaves it alone.
    prefs->setString(u"homeSpotSort"_s, u"name"_s);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(SpotAnalysisTreeTest, ThePinnedSettingsAreThoseTheSpotOverridesThatMarkThePlaceTheyShape)
{
    session.setAnalysisOverrides({{"analysisPercentageBars", "false"},
                                  {"preflopStrengthPreset", "Classic 3-tier"},
                                  {"analysisBoardPlays", "true"},
                                  {"analysisDrawHistory", "maybe"},
                                  {"unknownKey", "true"}});
    // The percentage bars and the strength preset are overrides too but shape no place in the
    // tree, so they are left out, as is the unknown key. The value does not matter: "maybe" still
    // pins its key.
    EXPECT_EQ(SpotAnalysisTree::pinnedSettings(session),
              (std::set<std::string, std::less<>>{"analysisBoardPlays", "analysisDrawHistory"}));
}

TEST_F(SpotAnalysisTreeTest, AGoneSessionLeavesTheLastTree)
{
    publish("AA,77,22");
    const AnalysisTree last = tree->tree();
    auto other = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    SpotAnalysisTree orphan(*other, *prefs);
    other.reset();
    // Both trees listen to these preferences. The orphan must not reach for its destroyed session
    // and keeps the empty tree it had, while the fixture's tree, whose session is alive, rebuilds.
    prefs->setBoolean(u"analysisBoardPlays"_s, false);
    EXPECT_EQ(orphan.tree(), AnalysisTree{});
    EXPECT_NE(tree->tree(), last);
}

} // namespace
