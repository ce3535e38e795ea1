// A seeded run of random input over the whole window on a throwaway library, ending with the
// gated quit and a look at the library it leaves:
//     CorvaneMonkey [events, 3000 unless given] [seed, a new one unless given]
// Prints the seed first; the same seed sends the same input again.

#include "Corvane/CorvaneApp.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/hands/HHImportPicker.h"
#include "Corvane/views/hands/HHImportSheet.h"
#include "Corvane/views/main/MainWindow.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/monkey/MonkeyDriver.h"
#include "tests/monkey/MonkeyLibrary.h"
#include "tests/monkey/MonkeyServices.h"
#include "tests/monkey/RunClock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

constexpr int generatedSpots = 200;
constexpr int quitLimitMs = 30000;
std::atomic<bool> quitEnded{false};

// Home, settings, data and the library all in a folder of the run's own, removed at its end, so
// the run never reads or writes a user's.
bool useThrowawayHome(const QTemporaryDir& root)
{
    if (!root.isValid())
        return false;
    for (const char* folder : {"home", "config", "data", "cache", "runtime"})
        if (!QDir(root.path()).mkpath(QString::fromLatin1(folder)))
            return false;
    QFile::setPermissions(root.filePath(u"runtime"_s),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto set = [&](const char* name, const QString& value) { qputenv(name, value.toLocal8Bit()); };
    set("HOME", root.filePath(u"home"_s));
    set("XDG_CONFIG_HOME", root.filePath(u"config"_s));
    set("XDG_DATA_HOME", root.filePath(u"data"_s));
    set("XDG_CACHE_HOME", root.filePath(u"cache"_s));
    set("XDG_RUNTIME_DIR", root.filePath(u"runtime"_s));
    set("CORVANE_STORE_URL", root.filePath(u"Monkey.store"_s));
    set("CORVANE_DEFAULTS_SUITE", u"monkey"_s);
    // The offscreen screen is 800 by 800, smaller than the window's least size: a desktop's.
    if (qEnvironmentVariable("QT_QPA_PLATFORM", u"offscreen"_s) == u"offscreen"_s) {
        QFile screens(root.filePath(u"screens.json"_s));
        if (!screens.open(QIODevice::WriteOnly) ||
            screens.write(R"({"screens": [{"name": "monkey", "x": 0, "y": 0, "width": 1920, "height": 1200,
                             "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
            return false;
        set("QT_QPA_PLATFORM", u"offscreen:configfile="_s + screens.fileName());
    }
    return true;
}

// Runs the event loop a turn at a time until done says so, for at most ten seconds of the
// machine's clock (the run's own does not pass while the loop is busy).
bool waitFor(const std::function<bool()>& done)
{
    const auto limit = monkey::realTime() + std::chrono::seconds(10);
    while (!done()) {
        if (monkey::realTime() > limit)
            return false;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Opens a few of the library's imported hands, the last one in front.
constexpr int openedHands = 3;

// The import sheet, once the Import Hand History item has opened it and it has read url to its
// pick stage; or what failed.
std::variant<HHImportSheet*, std::string> openImportSheet(MainWindow& window, const QUrl& url)
{
    QAction* item = nullptr;
    for (QAction* action : monkey::menuItems(window))
        if (action->text() == u"Import Hand History\u2026"_s)
            item = action;
    if (!item)
        return "the window has no Import Hand History item";
    item->trigger();
    HHImportSheet* sheet = nullptr;
    const auto shown = [&] {
        for (HHImportSheet* each : window.findChildren<HHImportSheet*>())
            if (each->isVisible())
                sheet = each;
        return sheet != nullptr;
    };
    if (!waitFor(shown))
        return "the import sheet did not open";
    sheet->startParse(url);
    if (!waitFor([&] { return sheet->stage() == HHImportSheet::Stage::pick; }))
        return "the import sheet did not offer the hands of " + url.toLocalFile().toStdString();
    return sheet;
}

// The run starts as a player does who has just imported a session: past the welcome, the Import
// Hand History item, the folder of an export of several hands to the river and its tournament's
// summary read, every hand picked and imported, the sheet done and some of the hands open, the
// tournament's first, so that random input meets the Hand block with its note, the felt and the
// rail from the first event on. Then the item again with the export alone, whose picker stands
// in front for the first events. Returns what failed, or nothing.
std::optional<std::string> importHands(MainWindow& window, CorvaneApp& app, const QString& folder)
{
    // The welcome comes first, and the menus wait for it.
    if (app.firstLaunch().step() != FirstLaunch::Step::closed)
        app.firstLaunch().setStep(FirstLaunch::Step::closed);
    auto opened = openImportSheet(window, QUrl::fromLocalFile(folder + u"/session"_s));
    if (auto* failed = std::get_if<std::string>(&opened))
        return *failed;
    HHImportSheet* sheet = std::get<HHImportSheet*>(opened);
    HHImportPicker& picker = sheet->picker();
    picker.selectAllShown();
    picker.requestImport();
    if (!waitFor([&] { return !picker.isImporting(); }))
        return "the import did not end";
    const QPointer<HHImportSheet> done(sheet);
    sheet->doneButton()->click();
    if (!waitFor([&] { return !done; }))
        return "the import sheet did not close";
    std::vector<std::shared_ptr<SpotModel>> imported;
    for (const auto& spot : app.spots().recents())
        if (spot->importMeta())
            imported.push_back(spot);
    const auto inTournament = [](const std::shared_ptr<SpotModel>& spot) {
        return spot->replay() && !spot->replay()->tournamentNumber().empty();
    };
    std::stable_partition(imported.begin(), imported.end(), inTournament);
    if (imported.empty() || !inTournament(imported.front()))
        return "the import made no tournament spots";
    for (std::size_t index = std::min<std::size_t>(openedHands, imported.size()); index-- > 0;)
        app.tabs().openInNewTab(imported[index]->id());
    opened = openImportSheet(window, QUrl::fromLocalFile(folder + u"/session-export.txt"_s));
    if (auto* failed = std::get_if<std::string>(&opened))
        return *failed;
    return std::nullopt;
}

bool holdsTheSample(const SpotStore& store)
{
    for (const auto& spot : store.recents())
        if (spot->id() == sampleSpotID)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const int events = argc > 1 ? std::atoi(argv[1]) : 3000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}();
    if (events < 1) {
        std::fprintf(stderr, "usage: CorvaneMonkey [events] [seed]\n");
        return 2;
    }
    std::printf("monkey: seed %llu, %d events (scripts/monkey.sh %d %llu runs it again)\n",
                static_cast<unsigned long long>(seed), events, events, static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    // From here on the GUI thread's clocks and every random device are the run's.
    monkey::startRunClock();
    monkey::seedRandomDevice(seed);
    QTemporaryDir root;
    if (!useThrowawayHome(root)) {
        std::fprintf(stderr, "monkey: could not make a throwaway home\n");
        return 1;
    }
    const std::string library = root.filePath(u"Monkey.store"_s).toStdString();
    monkey::watchForFaults(seed, events);

    QApplication application(argc, argv);
    CorvaneApp::configure(application);
    monkey::UrlSink urls;
    for (const QString& scheme : {u"http"_s, u"https"_s, u"mailto"_s, u"file"_s})
        QDesktopServices::setUrlHandler(scheme, &urls, "open");

    CorvaneApp::Environment environment = CorvaneApp::Environment::live();
    environment.fileChooser = std::make_shared<monkey::FolderFileChooser>(root.filePath(u"files"_s), seed);
    auto app = CorvaneApp::launch(std::move(environment));
    if (!app) {
        std::fprintf(stderr, "monkey: the application did not start\n");
        return 1;
    }
    MainWindow& window = app->mainWindow();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window) || !waitFor([&] { return holdsTheSample(app->spots()); })) {
        std::fprintf(stderr, "monkey: the window did not show the sample spot\n");
        return 1;
    }
    std::mt19937_64 libraryRandom(seed);
    monkey::addGeneratedSpots(app->container()->mainContext(), libraryRandom, generatedSpots);
    app->spots().refresh();
    if (const auto failed = importHands(window, *app, root.filePath(u"files"_s))) {
        std::fprintf(stderr, "monkey: %s\n", failed->c_str());
        return 1;
    }
    const int persistsBefore = app->spots().persistCount();

    const auto started = monkey::realTime();
    QTimer closer;
    // What the window waits for between two events and before its clock passes: its background
    // jobs, and a save committing off the thread until its landing is posted.
    const monkey::Background background{
        [&app] { return !app->pool().isIdle(); },
        [&app] { return app->container() && app->container()->mainContext().isCommitting(); }};
    monkey::holdClockFor(background);
    monkey::Driver driver(window, seed, events, background, [&] {
        // Whatever the quit itself asks is answered too, and a quit that never ends fails.
        QObject::connect(&closer, &QTimer::timeout, &driver, [&driver] { driver.closeWaiting(); });
        closer.start(100);
        // On the machine's clock: the run's passes at once while the window waits.
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(quitLimitMs));
            if (quitEnded)
                return;
            std::fprintf(stderr, "monkey: the quit did not end within %d ms\n", quitLimitMs);
            std::_Exit(1);
        }).detach();
        app->requestQuit();
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&driver] {
        if (!driver.isDone())
            std::printf("monkey: the window quit at event %d (last: %s)\n", driver.figures().events,
                        monkey::Driver::lastEvent().c_str());
    });
    driver.start();
    const int status = QApplication::exec();
    quitEnded = true;
    closer.stop();
    monkey::stopWatching();
    const double seconds = std::chrono::duration<double>(monkey::realTime() - started).count();
    for (const QString& scheme : {u"http"_s, u"https"_s, u"mailto"_s, u"file"_s})
        QDesktopServices::unsetUrlHandler(scheme);

    const monkey::ShownSpots shown = monkey::shownSpots(app->tabs(), app->spots());
    const int persists = app->spots().persistCount() - persistsBefore;
    monkey::holdClockFor({});
    app.reset();
    std::int64_t stored = 0;
    std::vector<std::string> faults = driver.faults();
    if (driver.figures().events < events)
        faults.push_back("the run ended after " + std::to_string(driver.figures().events) + " events");
    for (std::string& fault : monkey::checkLibrary(library, shown, &stored))
        faults.push_back(std::move(fault));
    if (status != 0)
        faults.push_back("the event loop ended with status " + std::to_string(status));

    // The figures first, which a seed gives again, then what the clock says.
    const auto& figures = driver.figures();
    std::printf("monkey: seed %llu: %d events; %d waiting windows answered; %d library writes; %lld spots in the "
                "library, %zu shown spots checked; %d addresses taken\n",
                static_cast<unsigned long long>(seed), figures.events, figures.answers, persists,
                static_cast<long long>(stored), shown.size(), urls.opened());
    const auto printCounts = [](const char* what, const std::map<std::string, int>& counts) {
        std::string line;
        for (const auto& [name, count] : counts)
            line += (line.empty() ? "" : ", ") + name + " " + std::to_string(count);
        std::printf("monkey: events by %s: %s\n", what, line.empty() ? "none" : line.c_str());
    };
    printCounts("window", figures.byWindow);
    printCounts("part", figures.byPart);
    const auto& timing = driver.timing();
    std::printf(
        "monkey: timing (differs from run to run): %.1f s; slowest event-loop answer %lld ms, %d over %lld ms\n",
        seconds, static_cast<long long>(timing.slowestAnswer.count()), timing.lateAnswers,
        static_cast<long long>(monkey::Driver::lateAnswer.count()));
    for (const std::string& fault : faults)
        std::printf("monkey: FAULT: %s\n", fault.c_str());
    std::printf("monkey: %s\n", faults.empty() ? "passed" : "failed");
    std::fflush(stdout);
    return faults.empty() ? 0 : 1;
}
