/*
 * Feeds environment variables to the start-up rigs and checks what they do to the tabs, the
 * sheets, the settings and the window's frame. The fixture passes hooks that record their calls
 * and a scheduler that only stores delayed work, so a test can check what happened at once, then
 * the delays, and then run the stored work itself. Value parsing is tested without the fixture,
 * and the last tests call the staging functions directly, past the variables and the delays. The
 * isolated-run flag and the once-only notice are shared static state, which the base fixture sets
 * and clears around each test.
 */
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/devrig/ShellRigs.h"
#include "Corvane/devrig/StagingRigs.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/Corvane/devrig/RigTestSupport.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The window's start-up rigs over a library of their own, with every hook and delay recorded
// and the delayed work held until the test runs it.
class ShellRigsTest : public rigtest::RigTabsTest {
protected:
    ShellRigsTest()
    {
        // The pane stays a QVariant so that a test can tell a named pane from a request that names
        // none, which arrives as an invalid value.
        bus.listen(Command::showSettingsWindow, &bus, [this](const QVariant& pane) { panes.push_back(pane); });
        bus.listen(Command::customizePanel, &bus, [this] { ++customizePosts; });
    }
    void TearDown() override
    {
        window.reset();
        RigTabsTest::TearDown();
    }

    ShellRigs::Hooks hooks()
    {
        // The lambdas capture the fixture, so any work the rigs schedule with these hooks must
        // run, or be dropped, before the fixture is gone.
        return ShellRigs::Hooks{
            .tabs = *tabs,
            .store = *store,
            .bus = bus,
            .stageHHImport = [this](const std::optional<QUrl>& file) { imports.push_back(file); },
            .stageHandEntry = [this](std::optional<int> players) { entries.push_back(players); },
            .beginRename = [this](const Uuid& tab) { renamed.push_back(tab); },
            .openGallery = [this] { ++galleries; },
            .frameWindow =
                [this](const QRect& frame) {
                    // Most of these tests make no window; the check turns a frame request into
                    // nothing there instead of a null dereference.
                    if (window)
                        window->setGeometry(frame);
                },
            .quit = [this](int status) { quits.push_back(status); },
        };
    }

    ShellRigs::Scheduler scheduler()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            // Nothing runs here, whatever the delay, so a test decides when time passes.
            scheduled.emplace_back(delay, std::move(work));
        };
    }

    void run(std::initializer_list<std::pair<QString, QString>> variables)
    {
        ShellRigs::runStartupRigs(rigtest::environment(variables), hooks(), scheduler());
    }

    // Runs what was scheduled, in order of time, as the timers would.
    void runScheduled()
    {
        // A stable sort keeps work with equal delays in the order it was scheduled, as with the
        // two entries at 1000 ms in the sheets test.
        std::ranges::stable_sort(scheduled, {}, [](const auto& entry) { return entry.first; });
        // The list is emptied before the first piece of work runs. Work that schedules more then
        // adds to the new list, which the loop below does not walk, and waits for the next call.
        auto due = std::exchange(scheduled, {});
        for (auto& [delay, work] : due)
            work();
    }

    std::vector<std::chrono::milliseconds> delays() const
    {
        std::vector<std::chrono::milliseconds> all;
        for (const auto& entry : scheduled)
            all.push_back(entry.first);
        // Sorting the copy lets a test compare delays without depending on the order in which the
        // rigs scheduled them; the stored list keeps its own order.
        std::ranges::sort(all);
        return all;
    }

    std::unique_ptr<QWidget> window;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> scheduled;
    std::vector<std::optional<QUrl>> imports;
    std::vector<std::optional<int>> entries;
    std::vector<Uuid> renamed;
    std::vector<QVariant> panes;
    std::vector<int> quits;
    int galleries = 0;
    int customizePosts = 0;
};

} // namespace

TEST(ShellRigsValues, ReadsPlayerCountsImportFilesAndWindowSizes)
{
    // Two to nine players are accepted, with 1 and 10 as the nearest refusals. A leading plus is
    // allowed, but trailing letters, a leading space, a minus sign and a number too long for an
    // int all give no count.
    const struct {
        QString value;
        std::optional<int> players;
    } counts[] = {{u"6"_s, 6},
                  {u"+5"_s, 5},
                  {u"2"_s, 2},
                  {u"9"_s, 9},
                  {u"10"_s, std::nullopt},
                  {u"1"_s, std::nullopt},
                  {u"+3x"_s, std::nullopt},
                  {u""_s, std::nullopt},
                  {u" 4"_s, std::nullopt},
                  {u"-4"_s, std::nullopt},
                  {u"99999999999999999999"_s, std::nullopt}};
    for (const auto& count : counts)
        EXPECT_EQ(ShellRigs::playerCount(count.value), count.players) << count.value.toStdString();

    // A negative number is a whole number even though it is no player count. Only one sign may
    // lead, and digits outside ASCII are refused.
    EXPECT_EQ(ShellRigs::wholeNumber(u"-4"_s), -4);
    EXPECT_EQ(ShellRigs::wholeNumber(u"+-4"_s), std::nullopt);
    EXPECT_EQ(ShellRigs::wholeNumber(u"٣"_s), std::nullopt);

    // The value 1 asks for the sheet without a file. Other values are paths, even ones that read
    // like a switch, and a relative path is resolved against the current directory.
    EXPECT_EQ(ShellRigs::importFile(u"1"_s), std::nullopt);
    for (const QString& path : {u"0"_s, u"yes"_s})
        EXPECT_EQ(ShellRigs::importFile(path), QUrl::fromLocalFile(QDir::current().absoluteFilePath(path)));
    EXPECT_EQ(ShellRigs::importFile(u"/tmp/x.txt"_s), QUrl::fromLocalFile(u"/tmp/x.txt"_s));

    EXPECT_EQ(ShellRigs::windowSize(u"900x700"_s), QSizeF(900, 700));
    // Each side is read as a decimal number, so an exponent works: 1e3 becomes 1000. The bad
    // values below show that both sides must be numbers and that one x alone may separate them.
    EXPECT_EQ(ShellRigs::windowSize(u"1200.5x1e3"_s), QSizeF(1200.5, 1000));
    for (const QString& bad : {u"1200x"_s, u"1200xabc"_s, u"1200x800x2"_s, u""_s})
        EXPECT_EQ(ShellRigs::windowSize(bad), std::nullopt) << bad.toStdString();
}

TEST_F(ShellRigsTest, OnlyARigRunWithoutAnActiveTabStartsOnADraft)
{
    run({});
    EXPECT_TRUE(tabs->sessions().empty());
    EXPECT_TRUE(scheduled.empty());
    EXPECT_TRUE(lines.empty());

    // The store's address and the window's size are settings rather than rigs, so they bring no
    // draft.
    run({{u"CORVANE_STORE_URL"_s, u"/tmp/a.store"_s}, {u"CORVANE_WINDOW"_s, u"900x700"_s}});
    EXPECT_TRUE(tabs->sessions().empty());

    // The tags rig would start a draft by itself, as the next run shows, but not when the hand
    // entry sheet is asked for as well.
    run({{u"CORVANE_TAGS_EDITOR"_s, u"X"_s}, {u"CORVANE_HH_ENTRY"_s, u"4"_s}});
    EXPECT_TRUE(tabs->sessions().empty());

    run({{u"CORVANE_TAGS_EDITOR"_s, u"X"_s}});
    ASSERT_EQ(tabs->sessions().size(), 1u);
    EXPECT_EQ(tabs->sessions().front()->name(), u"Untitled"_s);
    EXPECT_TRUE(tabs->sessions().front()->isDraft());
    // A Home rig's stage shows on Home: the draft waits behind it.
    EXPECT_EQ(tabs->activeSession(), nullptr);

    // The draft in front stands for a restored active tab.
    tabs->setActiveID(tabs->sessions().front()->id());
    // With a tab already in front the run adds no second draft and leaves the active one where it
    // is.
    run({{u"CORVANE_P8_TRACE"_s, u""_s}});
    EXPECT_EQ(tabs->sessions().size(), 1u);
    EXPECT_EQ(tabs->activeSession(), tabs->sessions().front().get());
}

TEST_F(ShellRigsTest, EachHomeRigBringsHomeToTheFrontOverARestoredTab)
{
    for (const QString& name : {u"CORVANE_FOLDERS_DRAGWASH"_s, u"CORVANE_TAGS_EDITOR"_s, u"CORVANE_FOLDERS_SELECT"_s}) {
        SCOPED_TRACE(name.toStdString());
        // The first round makes the tab and later rounds reuse it. Each round has to put it in
        // front again, because the rig before it left Home there.
        if (tabs->sessions().empty())
            tabs->newDraftSession(std::nullopt);
        tabs->setActiveID(tabs->sessions().front()->id());
        run({{name, u"X"_s}});
        EXPECT_EQ(tabs->sessions().size(), 1u);
        EXPECT_EQ(tabs->activeSession(), nullptr);
    }
}

TEST_F(ShellRigsTest, OutsideAnIsolatedRunOnlyTheSettingsActAndOneLineSaysWhy)
{
    RigRun::setIsolated(false);
    window = std::make_unique<QWidget>();
    // Five rigs and one setting. The first element is spelled out as a pair so that the list's
    // type can be deduced; the braces after it convert to that type.
    const auto everything = {std::pair{u"CORVANE_HH_ENTRY"_s, u"4"_s}, {u"CORVANE_HH_IMPORT"_s, u"1"_s},
                             {u"CORVANE_TAGS_EDITOR"_s, u"X"_s},       {u"CORVANE_SHOW_SETSHELL"_s, u""_s},
                             {u"CORVANE_P3_RIG"_s, u"rename"_s},       {u"CORVANE_WINDOW"_s, u"900x700"_s}};
    ShellRigs::runStartupRigs(rigtest::environment(everything), hooks(), scheduler());
    // The second run shows that the notice is printed once for both, while the window's size is
    // scheduled each time.
    ShellRigs::runStartupRigs(rigtest::environment(everything), hooks(), scheduler());
    EXPECT_EQ(lines, std::vector{RigRun::ignoredLine()});
    EXPECT_TRUE(tabs->sessions().empty());
    EXPECT_TRUE(imports.empty());
    EXPECT_TRUE(entries.empty());
    // The window's size is a setting: it still applies.
    EXPECT_EQ(delays(), (std::vector{1000ms, 1000ms}));
    runScheduled();
    // These checks come after the stored work has run, so a rig that slipped in through the
    // scheduler would show here.
    EXPECT_TRUE(panes.empty());
    EXPECT_EQ(store->recents().size(), 0u);
    EXPECT_EQ(window->geometry(), QRect(40, 60, 900, 700));

    // The notice is forgotten first, so that its absence below is due to the variables and not to
    // its having been printed already. A store address alone asks for no rig, so there is nothing
    // to report.
    RigRun::forgetIgnoredLine();
    lines.clear();
    EXPECT_FALSE(RigRun::admits(rigtest::environment({{u"CORVANE_STORE_URL"_s, u"/tmp/a"_s}})));
    EXPECT_TRUE(lines.empty());
}

TEST_F(ShellRigsTest, OpensTheSheetsAtOnceAndTheRestAtTheirTimes)
{
    window = std::make_unique<QWidget>();
    run({{u"CORVANE_HH_IMPORT"_s, u"1"_s},
         {u"CORVANE_HH_ENTRY"_s, u"+3x"_s},
         {u"CORVANE_GALLERY"_s, u"1"_s},
         {u"CORVANE_WINDOW"_s, u"900x700"_s},
         {u"CORVANE_P3_RIG"_s, u"customize"_s},
         {u"CORVANE_SHOW_SETSHELL"_s, u"Privacy & Updates"_s},
         {u"CORVANE_P14_RIG"_s, u"sticky:topPair"_s}});
    // The import value 1 opens the sheet with no file. The entry value is no player count, yet its
    // sheet still opens, with the count left out.
    EXPECT_EQ(imports, std::vector<std::optional<QUrl>>{std::nullopt});
    EXPECT_EQ(entries, std::vector<std::optional<int>>{std::nullopt});
    // Two of the seven variables acted at once, which leaves five delays. The window's size takes
    // one of the 1000 ms entries and the settings pane the one at 2000 ms.
    EXPECT_EQ(delays(), (std::vector{1000ms, 1000ms, 1500ms, 2000ms, 2500ms}));
    EXPECT_EQ(galleries, 0);
    runScheduled();
    EXPECT_EQ(galleries, 1);
    EXPECT_EQ(window->geometry(), QRect(40, 60, 900, 700));
    EXPECT_EQ(customizePosts, 1);
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_EQ(panes[0].toString(), u"Privacy & Updates"_s);

    panes.clear();
    // The gallery opens for 1 but not for true, so the pane's 2000 ms is the only delay left and
    // the gallery count stays at one.
    run({{u"CORVANE_SHOW_SETSHELL"_s, u""_s}, {u"CORVANE_GALLERY"_s, u"true"_s}, {u"CORVANE_HH_ENTRY"_s, u"6"_s}});
    EXPECT_EQ(entries.back(), 6);
    EXPECT_EQ(delays(), std::vector{2000ms});
    runScheduled();
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_FALSE(panes[0].isValid());
    EXPECT_EQ(galleries, 1);
}

TEST_F(ShellRigsTest, StagesAStickyRowAndStepsAFilterModeOnTheActiveSpot)
{
    // With no tab open the call must simply do nothing; the draft is made only afterwards.
    StagingRigs::stageAnalysisRow(*tabs, u"sticky:topPair"_s);
    SpotSession& session = tabs->newDraftSession(std::nullopt);
    const auto stickyKeys = [&session] { return session.highlight().stickyKeys().count("topPair"); };
    // The same row toggles: the first call makes the key sticky and the second clears it again.
    StagingRigs::stageAnalysisRow(*tabs, u"sticky:topPair"_s);
    EXPECT_EQ(stickyKeys(), 1u);
    StagingRigs::stageAnalysisRow(*tabs, u"sticky:topPair"_s);
    EXPECT_EQ(stickyKeys(), 0u);

    FilterModel& filters = session.activeFilters();
    // While filters are unavailable a step is dropped, not saved up, so the cycle below still
    // starts from none.
    filters.setFilterAvailable(false);
    StagingRigs::stageAnalysisRow(*tabs, u"filter:flushDraw"_s);
    EXPECT_EQ(filters.mode("flushDraw"), StatFilterMode::none);
    filters.setFilterAvailable(true);
    // Three steps go round once, from none to keep to delete and back to none.
    for (StatFilterMode expected : {StatFilterMode::keep, StatFilterMode::delete_, StatFilterMode::none}) {
        StagingRigs::stageAnalysisRow(*tabs, u"filter:flushDraw"_s);
        EXPECT_EQ(filters.mode("flushDraw"), expected);
    }
    // An empty row, a missing colon, a colon too many, an empty kind and an unknown kind: each
    // must leave both the filter and the sticky key alone.
    for (const QString& malformed : {u"filter:"_s, u"sticky"_s, u"a:b:c"_s, u":flushDraw"_s, u"pin:topPair"_s})
        StagingRigs::stageAnalysisRow(*tabs, malformed);
    EXPECT_EQ(filters.mode("flushDraw"), StatFilterMode::none);
    EXPECT_EQ(stickyKeys(), 0u);

    // The session still exists behind Home, but a row is staged only on the active one.
    tabs->setActiveID(std::nullopt);
    StagingRigs::stageAnalysisRow(*tabs, u"sticky:topPair"_s);
    EXPECT_EQ(stickyKeys(), 0u);
}

TEST_F(ShellRigsTest, RenameStoresTheMissingFixturesOpensEverySpotByNameAndRenamesTheLast)
{
    StagingRigs::stageTabStrip(u"rename"_s, hooks());
    ASSERT_EQ(tabs->sessions().size(), 2u);
    EXPECT_EQ(tabs->sessions()[0]->name(), u"Preflop Review"_s);
    EXPECT_EQ(tabs->sessions()[1]->name(), u"Turn Probe"_s);
    EXPECT_EQ(tabs->sessions()[0]->heroModel().mirror()->totalSelectedCombos(), 138);
    // Only the last tab is put into renaming, and once.
    EXPECT_EQ(renamed, std::vector{tabs->sessions()[1]->id()});
    for (const auto& spot : store->recents())
        EXPECT_FALSE(spot->isDraft());

    // A second run finds both by name and makes no copy.
    StagingRigs::stageTabStrip(u"rename"_s, hooks());
    EXPECT_EQ(store->recents().size(), 2u);
    EXPECT_EQ(tabs->sessions().size(), 2u);

    // The name is matched by case, so this call does nothing and the count stays at two, one for
    // each earlier run.
    StagingRigs::stageTabStrip(u"Rename"_s, hooks());
    EXPECT_EQ(renamed.size(), 2u);
}

TEST_F(ShellRigsTest, RenameWithTurnProbeStoredMakesOnlyPreflopReview)
{
    storedSpot("Turn Probe");
    storedSpot("Alpha");
    // The refresh lets the store list the spots that were just added, so that the rig can find
    // them by name.
    store->refresh();
    StagingRigs::stageTabStrip(u"rename"_s, hooks());
    EXPECT_EQ(store->recents().size(), 3u);
    std::vector<QString> names;
    for (const auto& session : tabs->sessions())
        names.push_back(session->name());
    // Tabs open in name order, not in the order the spots were stored, with the newly made one
    // sorted in between.
    EXPECT_EQ(names, (std::vector{u"Alpha"_s, u"Preflop Review"_s, u"Turn Probe"_s}));

    // Customize with Home in front: nobody answers, nothing changes.
    tabs->setActiveID(std::nullopt);
    StagingRigs::stageTabStrip(u"customize"_s, hooks());
    // The command is still posted, and the fixture's own listener counts it; only the tabs stay as
    // they were.
    EXPECT_EQ(customizePosts, 1);
    EXPECT_EQ(tabs->activeSession(), nullptr);
}
