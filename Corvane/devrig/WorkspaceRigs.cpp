/*
 * Takes over a spot workspace when an environment variable asks for it. runEnvironmentRigs() picks
 * one rig and hands it the variable's value. The two self-test rigs print their result and end the
 * run with a status, while the others stop writes first and then stage their state. Demo scenarios
 * put a board into the session's slots and a range, groups or filters into Hero's models, and
 * stageScenario() passes the result on for analysis as its last step.
 */
#include "Corvane/devrig/WorkspaceRigs.h"

#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/app/RigRun.h"
#include "Corvane/devrig/FeltRig.h"
#include "Corvane/devrig/FixtureRigs.h"
#include "Corvane/devrig/ShellRigs.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeFile.h"
#include "Corvane/ranges/SuitRule.h"
#include "Corvane/spots/AnalysisPipeline.h"
#include "Corvane/spots/RigsHoldWrites.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotSessionRangeFile.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/rangefiles/CrangeCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::WorkspaceRigs {

namespace {

using Board = std::array<const char*, 5>;

// A scenario: its board and Hero's range ("" leaves the range as it is).
struct Scenario {
    const char* name;
    // Slots 0 to 2 are the flop, 3 the turn and 4 the river; "" stands for a slot without a card.
    Board board;
    std::string_view range;
};

constexpr std::string_view riverRange = "88,55:0.25,44:0.25,33:0.25,22:0.25,A5s:0.25,A4s:0.25,QJs:0.25,64s:0.25,"
                                        "54s:0.25,QJo:0.25,A5o:0.25,A4o:0.25,64o:0.25,54o:0.25";

// The scenarios that only set a board and a range, in the order they are looked up.
constexpr Scenario plainScenarios[] = {
    {"flop", {"Kc", "Qh", "Jh", "", ""}, demoRange},
    {"turn", {"Kc", "Qh", "Jh", "8s", ""}, demoRange},
    {"river", {"2d", "3h", "Jc", "Qs", "8s"}, riverRange},
    {"royal", {"Ks", "Jd", "Qs", "Tc", "As"}, "JTs,JTo,98s,AKo,QQ"},
    {"collapse", {"8h", "7c", "2d", "", ""}, "T9s,T9o,J9s,88,QQ"},
    {"preflop", {"", "", "", "", ""}, PreflopClassifier::defaultPlayable},
    {"spades", {"Ks", "9s", "5s", "Td", "3h"}, demoRange},
    {"nutfd", {"Ks", "9s", "4h", "", ""}, demoRange},
    {"t5282", {"Td", "5s", "2s", "8d", "2c"}, demoRange},
    {"aaa23", {"As", "Ah", "Ad", "2c", "3d"}, demoRange},
    {"aaaa2", {"As", "Ah", "Ad", "Ac", "2c"}, demoRange},
    {"highcards", {"8h", "7c", "2d", "", ""}, demoRange},
    {"kk72", {"Ks", "Kh", "7d", "2c", ""}, "QJs,QJo,A7s,A7o,72s,K5s,T9s,T9o"},
    {"kk88x", {"Ks", "Kh", "8d", "8c", "3s"}, "QJs,QJo,AQs,A8s,A8o"},
    {"deadfix", {"4c", "9c", "Kd", "Qd", "8c"}, "QQ+,AKs,AKo,KQs,KQo,QJs,JTs"},
};

// A hand group to build on the grid. Unused places in cells are null, as the last three of "A♠
// floats" are, and makeGroup() passes over them.
struct GroupFixture {
    const char* name;
    std::array<const char*, 7> cells;
    SuitRuleScope scope;
    Suit suit;
};

constexpr GroupFixture spadeFloats{"A♠ floats", {"A5o", "A4o", "A3o", "A2o"}, SuitRuleScope::highCard, Suit::spades};
constexpr GroupFixture halfHearts{
    "Half hearts", {"A5o", "99", "88", "77", "66"}, SuitRuleScope::contains, Suit::hearts};
constexpr GroupFixture weakAces{
    "Weak Aces", {"AKs", "AQs", "A9s", "A5s", "A4s", "AJo", "A3o"}, SuitRuleScope::highCard, Suit::spades};

// "AKs" is above the grid's diagonal, "AKo" below it, "99" on it: row × 13 + column.
int cellOf(std::string_view name)
{
    // The position in this string is the row or column, so A is 0 and 5 is 9. "AKs" gives 0 × 13 +
    // 1 = 1, "AKo" gives 1 × 13 + 0 = 13, "99" gives 5 × 13 + 5 = 70 and "A5o" gives 9 × 13 + 0 =
    // 117. The name must begin with two of these ranks, the higher one first.
    static constexpr std::string_view ranks = "AKQJT98765432";
    const int first = int(ranks.find(name[0]));
    const int second = int(ranks.find(name[1]));
    if (name.size() == 3 && name[2] == 'o')
        return second * 13 + first;
    return first * 13 + second;
}

// Creates the group first, because the name and the suit rule are set through its id. Callers use
// the returned id to colour, lock or weight the group.
Uuid makeGroup(MatrixModel& hero, const GroupFixture& fixture)
{
    std::set<int> cells;
    for (const char* cell : fixture.cells)
        if (cell)
            cells.insert(cellOf(cell));
    const Uuid id = hero.createGroup(cells).id;
    hero.renameGroup(id, QString::fromUtf8(fixture.name));
    hero.setSuitRule(SuitRule{.scope = fixture.scope, .suits = SuitSet{fixture.suit}, .excluded = {}}, id);
    return id;
}

void setBoard(SpotSession& session, const Board& board)
{
    session.boardSlots().setBoard(BoardSlots::Strings(board.begin(), board.end()));
}

void applyRange(SpotSession& session, std::string_view range)
{
    // The length is passed along because a string_view need not end in a null character.
    session.heroModel().applyRangeString(QString::fromUtf8(range.data(), qsizetype(range.size())));
}

// Hero's range replaced, without an undo step, and shown under Hero's groups.
void takeWeighted(MatrixModel& hero, const WeightedRange& range)
{
    hero.setWeighted(range);
    hero.recompose();
}

void castToHero(SpotSession& session)
{
    // Slot 0 is Hero's seat, the same number loadStoredSpot() looks for among the members.
    session.setActiveCast(0);
}

void clearFilters(SpotSession& session)
{
    // Drops the modes the open spot may already have, so that a scenario starts from its own
    // filter alone.
    session.heroFilters().setModes({});
}

// The two groups of the filter scenarios, "A♠ floats" locked when asked.
void stageGroupPair(SpotSession& session, bool coloured, bool locked)
{
    // Both fixtures name A5o, so the two groups are built from overlapping cells. Only "Half
    // hearts" gets a frequency of one half.
    MatrixModel& hero = session.heroModel();
    const Uuid floats = makeGroup(hero, spadeFloats);
    const Uuid hearts = makeGroup(hero, halfHearts);
    hero.setGroupFrequency(0.5, hearts);
    if (coloured) {
        hero.setHighlighted(true, floats);
        hero.setHighlighted(true, hearts);
    }
    if (locked)
        hero.setLocked(true, floats);
}

// True means that the name is known, not that anything was loaded: "bounty" answers true even when
// no such spot is stored. The plain table is searched first, so a name added there hides a branch
// of the same name below.
bool stageNamedScenario(const QString& name, const Workspace& workspace)
{
    SpotSession& session = workspace.session;
    constexpr Board ksNineFour{"Ks", "9s", "4h", "", ""};
    for (const Scenario& scenario : plainScenarios) {
        if (name != QLatin1StringView(scenario.name))
            continue;
        setBoard(session, scenario.board);
        applyRange(session, scenario.range);
        return true;
    }
    if (name == u"allgrid"_s) {
        setBoard(session, {"", "", "", "", ""});
        MatrixModel& hero = session.heroModel();
        // The snapshot must be taken before the fill, or undo would bring back the full grid.
        hero.registerUndo(hero.rangeSnapshot(), u"Select All"_s);
        hero.fillAll(1.0);
    } else if (name == u"bounty"_s) {
        loadStoredSpot("Bounty$54", workspace);
    } else if (name == u"groups"_s) {
        setBoard(session, ksNineFour);
        clearFilters(session);
        applyRange(session, demoRange);
        stageGroupPair(session, true, true);
    } else if (name == u"f1"_s || name == u"f1eyes"_s) {
        castToHero(session);
        setBoard(session, ksNineFour);
        clearFilters(session);
        applyRange(session, demoRange);
        // The two names differ only in the highlighting: "f1eyes" colours both groups and "f1"
        // neither. Neither scenario locks a group.
        stageGroupPair(session, name == u"f1eyes"_s, false);
        session.heroFilters().setMode(StatFilterMode::keep, "flushDraw");
    } else if (name == u"f11"_s) {
        castToHero(session);
        setBoard(session, {"Ks", "9s", "5s", "Td", "3h"});
        clearFilters(session);
        applyRange(session, demoRange);
        session.heroFilters().setMode(StatFilterMode::keep, "nutFlush");
    } else if (name == u"weakaces"_s) {
        castToHero(session);
        setBoard(session, {"Qs", "Jh", "9s", "Ks", "Kc"});
        clearFilters(session);
        applyRange(session, demoRange);
        MatrixModel& hero = session.heroModel();
        hero.setHighlighted(true, makeGroup(hero, weakAces));
    } else {
        return false;
    }
    return true;
}

// Keeps an unset variable apart from one set to an empty text; value() alone would answer an empty
// string for both.
std::optional<QString> variable(const QProcessEnvironment& environment, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (!environment.contains(key))
        return std::nullopt;
    return environment.value(key);
}

// The self-tests end the run at once with their status, writing nothing more.
void endSelfTest(int status)
{
    setRigsHoldWrites(true);
    RigRun::quit(status);
}

} // namespace

void holdWrites(const Workspace& workspace)
{
    setRigsHoldWrites(true);
    workspace.pipeline.cancelWorkingSave();
}

int heroCombos(SpotSession& session)
{
    // There may be no mirror to count from; that reads as 0 combinations.
    const auto mirror = session.heroModel().mirror();
    return mirror ? mirror->totalSelectedCombos() : 0;
}

// First half of the self-test: what is stored here is what a later launch with CORVANE_REPORT
// counts. Writes are therefore held only at the end, in endSelfTest(). When the spot can't be
// written, the tab memory is left alone and the status is 1.
void setRange(const QString& range, const Workspace& workspace)
{
    SpotSession& session = workspace.session;
    session.heroModel().applyRangeString(range);
    if (!workspace.store.write(session)) {
        RigRun::printLine(u"[Corvane] SELFTEST SET failed: the spot was not written"_s);
        endSelfTest(selfTestFailedStatus);
        return;
    }
    // The report launch reopens the spot from the tab memory.
    workspace.tabs.rememberTabs();
    RigRun::printLine(u"[Corvane] SELFTEST SET working range: %1 combos"_s.arg(heroCombos(session)));
    endSelfTest(0);
}

void report(const Workspace& workspace)
{
    SpotSession& session = workspace.session;
    // Counted before the round trip, which clears Hero's range and refills it from the file.
    RigRun::printLine(u"[Corvane] SELFTEST RESTORED working range: %1 combos"_s.arg(heroCombos(session)));
    const bool passed = rangeFileRoundTrip(session, privateFolder());
    RigRun::printLine(u"[Corvane] SELFTEST crange round-trip: "_s + (passed ? u"PASS"_s : u"FAIL"_s));
    endSelfTest(passed ? 0 : selfTestFailedStatus);
}

// Tries to create the folder and then checks what stands under that name, so a folder left by an
// earlier run is used again. For user 1000 the name ends in "corvane-1000".
std::optional<std::filesystem::path> privateFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QByteArray folder = QFile::encodeName(base + u"/corvane-"_s + QString::number(::getuid()));
    // An existing entry is no failure yet; the checks below decide whether it will do.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat status {};
    // lstat() looks at the name itself. A symlink, even one to a folder, is therefore not a
    // directory here and is refused; stat() would follow it.
    if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return std::nullopt;
    // st_mode also holds the file type, so only the permission bits are compared. A folder with
    // any other mode is set to 0700, and if that fails there is no folder.
    if ((status.st_mode & 0777) != 0700 && ::chmod(folder.constData(), 0700) != 0)
        return std::nullopt;
    return std::filesystem::path(folder.toStdString());
}

// Encodes the range, writes it, clears the grid and decodes the file again, comparing the weights
// at the end. A failure up to the commit leaves Hero's range as it was; a failure after the
// clearing leaves it empty.
bool rangeFileRoundTrip(SpotSession& session, const std::optional<std::filesystem::path>& folder)
{
    MatrixModel& hero = session.heroModel();
    const WeightedRange before = hero.weighted();
    const int shownCast = session.activeCast();
    // The export runs with Hero's cast active. The cast shown before is put back on both ways out,
    // after success and after an exception.
    session.setActiveCast(0);
    std::string bytes;
    try {
        SpotSessionRangeFile spot(session);
        bytes = CrangeCodec::encode(RangeFile::document(spot, std::chrono::system_clock::now()));
    } catch (const std::exception&) {
        session.setActiveCast(shownCast);
        return false;
    }
    session.setActiveCast(shownCast);
    if (!folder)
        return false;
    const QString path = QString::fromStdString((*folder / selfTestFileName).string());
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit(). After a short write the function returns
    // without it, and an older file of that name stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !out.commit())
        return false;
    // Without this the last comparison would hold even if nothing had been read back.
    hero.clearRange();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray read = in.readAll();
    try {
        CrangeDocument document = CrangeCodec::decode(std::string_view(read.constData(), std::size_t(read.size())));
        document.schemaVersion = std::max<std::int64_t>(document.schemaVersion, 1);
        takeWeighted(hero, RangeConversions::weightedRange(document.range.combos));
    } catch (const std::exception&) {
        return false;
    }
    // The weights are compared as they are, with no rounding allowed for here.
    return hero.weighted() == before;
}

// Every lookup comes before the first change, so each false return leaves the workspace's spot
// untouched. The name must match exactly, and of several equal names the first in recents() is
// taken.
bool loadStoredSpot(const std::string& name, const Workspace& workspace)
{
    const auto& spots = workspace.store.recents();
    const auto found = std::ranges::find_if(spots, [&name](const auto& spot) { return spot->name() == name; });
    if (found == spots.end())
        return false;
    // The members may be unavailable, which counts like a missing spot.
    const auto& members = (*found)->members();
    if (!members)
        return false;
    const auto hero = std::ranges::find_if(*members, [](const auto& member) { return member->slot() == 0; });
    if (hero == members->end())
        return false;
    SpotSession& session = workspace.session;
    session.boardSlots().setBoard((*found)->boardSlots());
    takeWeighted(session.heroModel(), RangeConversions::weightedRange((*hero)->comboWeights()));
    return true;
}

void stageScenario(const QString& name, const Workspace& workspace)
{
    // The prefix is tried only when no scenario has the name. "spot:Turn Probe" drops its first
    // five characters and loads "Turn Probe".
    if (!stageNamedScenario(name, workspace) && name.startsWith(u"spot:"_s))
        loadStoredSpot(name.sliced(5).toStdString(), workspace);
    SpotSession& session = workspace.session;
    // Runs for an unmatched name too, so the spot's present board is then attached and analysed.
    // It has to follow the staging, which sets the board.
    session.boardSlots().attach(session.analyzer());
    workspace.pipeline.scheduleAnalyze();
}

bool runEnvironmentRigs(const QProcessEnvironment& environment, const Workspace& workspace)
{
    static constexpr const char* names[] = {"CORVANE_SET_RANGE",    "CORVANE_REPORT",    "CORVANE_T2_DEMO",
                                            "CORVANE_DEMO_FOLDERS", "CORVANE_PERF_HOME", "CORVANE_FELT_RIG"};
    // The order of the names is the order of precedence. With CORVANE_REPORT and CORVANE_T2_DEMO
    // both present, only the report runs. Presence decides, so a variable set to an empty text is
    // chosen too.
    const auto first = std::ranges::find_if(
        names, [&environment](const char* name) { return environment.contains(QString::fromLatin1(name)); });
    if (first == std::end(names) || !RigRun::admits(environment))
        return false;
    // The variable was just found in this same environment, so the optional holds a value.
    const QString value = *variable(environment, *first);
    // As a string_view the name is compared by its characters; comparing the bare pointers would
    // test addresses.
    const std::string_view chosen = *first;
    if (chosen == "CORVANE_SET_RANGE") {
        // Called before any hold on writes, since this rig has to store the spot.
        setRange(value, workspace);
        return true;
    }
    if (chosen == "CORVANE_REPORT") {
        report(workspace);
        return true;
    }
    // Refused before writes are held, so a value that is no whole number leaves the workspace
    // running as usual.
    if (chosen == "CORVANE_FELT_RIG" && !ShellRigs::wholeNumber(value))
        return false;
    holdWrites(workspace);
    if (chosen == "CORVANE_T2_DEMO") {
        stageScenario(value, workspace);
    } else if (chosen == "CORVANE_DEMO_FOLDERS") {
        FixtureRigs::stageDemoFolders(value, variable(environment, "CORVANE_HOME_BG_TAB"), workspace);
    } else if (chosen == "CORVANE_PERF_HOME") {
        const auto rows = variable(environment, "CORVANE_PERF_ROWS");
        // A row count that is absent and one that is no whole number both arrive as none.
        FixtureRigs::stageHomePerformance(value, rows ? ShellRigs::wholeNumber(*rows) : std::nullopt, workspace);
    } else {
        const auto large = variable(environment, "CORVANE_FELT_LARGE");
        // The value was already found to be a whole number above. An absent CORVANE_FELT_LARGE
        // compares unequal to "1" and so counts as not large.
        FeltRig::stageFeltTable(*ShellRigs::wholeNumber(value), large == u"1"_s, workspace);
        FeltRig::runTableStep();
    }
    return true;
}

} // namespace corvane::WorkspaceRigs
