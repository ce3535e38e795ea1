#include "Corvane/app/AppDefaults.h"
#include "Corvane/platform/Preferences.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

QProcessEnvironment environmentWithSuite(const std::optional<QString>& suite)
{
    QProcessEnvironment environment;
    if (suite)
        environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, *suite);
    return environment;
}

// Writes the standard domain's file under a settings folder and gives its path.
QString writeOwnPreferences(const QTemporaryDir& config, const QByteArray& bytes)
{
    const QString path = config.filePath(u"Corvane/Corvane.conf"_s);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

TEST(AppDefaults, ChoosesTheDomainFromTheSuiteVariable)
{
    struct Case {
        std::optional<QString> suite;
        bool isolated;
        QString file;
        std::vector<std::string> log;
    };
    const QString longest(64, u'n');
    const Case cases[] = {
        {std::nullopt, false, u"Corvane/Corvane.conf"_s, {}},
        {u""_s, false, u"Corvane/Corvane.conf"_s, {}},
        {u"corvane-dev.test_1"_s,
         true,
         u"corvane-dev.test_1.conf"_s,
         {"[AppDefaults] ISOLATED defaults suite: corvane-dev.test_1"}},
        {longest, true, longest + u".conf"_s, {"[AppDefaults] ISOLATED defaults suite: " + longest.toStdString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suite.value_or(u"(unset)"_s).toStdString());
        QTemporaryDir config;
        LogCapture log;
        const AppDefaults::Domain domain = AppDefaults::make(environmentWithSuite(c.suite), config.path());
        EXPECT_EQ(domain.isIsolated, c.isolated);
        EXPECT_EQ(domain.preferences->filePath(), config.filePath(c.file));
        EXPECT_EQ(log.lines(), c.log);
    }
}

TEST(AppDefaults, RefusesASuiteNameThatCouldLeaveTheSettingsFolder)
{
    const QString refused[] = {u"../x"_s,      u"a/b"_s,          u"/etc/x"_s,     u"two words"_s,
                               u"caf\u00E9"_s, QString(65, u'n'), u"line\nbreak"_s};
    for (const QString& suite : refused) {
        SCOPED_TRACE(suite.toStdString());
        QTemporaryDir root;
        const QString config = root.filePath(u"config"_s);
        LogCapture log;
        const AppDefaults::Domain domain = AppDefaults::make(environmentWithSuite(suite), config);
        domain.preferences->setString(u"themeMode"_s, u"Dark"_s);

        EXPECT_FALSE(domain.isIsolated);
        EXPECT_EQ(domain.preferences->filePath(), config + u"/Corvane/Corvane.conf"_s);
        EXPECT_FALSE(QFileInfo::exists(root.filePath(u"x.conf"_s)));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].starts_with("[AppDefaults] CORVANE_DEFAULTS_SUITE \""));
        EXPECT_TRUE(log.lines()[0].ends_with("using the standard domain. Choose another name to isolate this run."));
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
    }
}

TEST(AppDefaults, AnIsolatedSuiteKeepsItsValuesApartFromTheStandardDomain)
{
    QTemporaryDir config;
    LogCapture log;
    const auto isolated = AppDefaults::make(environmentWithSuite(u"dev"_s), config.path());
    isolated.preferences->setString(u"themeMode"_s, u"Dark"_s);
    const auto standard = AppDefaults::make(QProcessEnvironment(), config.path());
    EXPECT_FALSE(standard.preferences->contains(u"themeMode"_s));
    EXPECT_EQ(AppDefaults::make(environmentWithSuite(u"dev"_s), config.path()).preferences->string(u"themeMode"_s),
              u"Dark"_s);
}

// Every run of this suite gets a fresh home (the test launcher), so the marker written here never
// reaches a real home. The process domain outlives the test, and the tests after it in the same
// process share it: the test takes out again what it wrote, so it holds in any order and as often
// as it runs.
TEST(AppDefaults, TheProcessDomainLivesInTheTestRunsOwnHome)
{
    const QString domainFile = QFileInfo(AppDefaults::defaults().filePath()).absoluteFilePath();
    ASSERT_TRUE(domainFile.startsWith(QDir(QDir::tempPath()).absolutePath() + u'/'))
        << domainFile.toStdString() << " is outside the run's temporary folder: run through tests/fresh-home.sh";
    EXPECT_FALSE(AppDefaults::isIsolated());
    EXPECT_FALSE(AppDefaults::defaults().contains(u"testRunMarker"_s)) << "an earlier run's value is still there";
    struct TakenOutAgain {
        ~TakenOutAgain()
        {
            AppDefaults::defaults().remove(u"testRunMarker"_s);
            AppDefaults::keyValueStore().remove("board_v1");
        }
    } takenOutAgain;
    AppDefaults::defaults().setBoolean(u"testRunMarker"_s, true);

    // The engine's stored values go to the same domain, and so does the adoption flag
    // while no suite is isolated.
    AppDefaults::keyValueStore().setData("board_v1", "[]");
    EXPECT_TRUE(AppDefaults::defaults().contains(u"board_v1"_s));
    EXPECT_EQ(AppDefaults::standardKeyValueStore().data("board_v1"), "[]");
}

TEST(AppDefaults, RemovesTheObsoleteKeysOnly)
{
    PreferencesFile file;
    file.write("workspaceColumnWidth=320\nanalysisCollapsedIDs=a\nthemeMode=Dark\n");
    const auto preferences = file.open();
    AppDefaults::removeObsoleteKeys(*preferences);
    AppDefaults::removeObsoleteKeys(*preferences);
    EXPECT_EQ(file.open()->settings().allKeys(), QStringList{u"themeMode"_s});
}

// A line the settings format cannot read on its own (binary bytes, an unclosed quote, a final
// backslash) would take the keys below it along: it alone is dropped, the file as it was is set
// aside byte for byte before the rewrite, and the log names what was dropped.
TEST(AppDefaults, ADamagedLineOfTheOwnPreferencesCostsNoOtherKey)
{
    struct Case {
        const char* name;
        QByteArray line;
        std::string logged;
    };
    const Case cases[] = {
        {"binary bytes", QByteArray::fromHex("ff3d22c3"), "line 3 is not text"},
        {"an unclosed quote", QByteArray("windowFrame=\"120,80"), "line 3 (windowFrame) leaves a quotation mark open"},
        {"a final backslash", QByteArray("folder=C:\\"), "line 3 (folder) ends in a backslash"},
        {"a control character", QByteArray("tag=a\x01z"), "line 3 (tag) holds control characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        const QByteArray original = "[General]\nthemeMode=Dark\n" + c.line +
                                    "\nonboardingTourPending=true\nsampleSpotSeeded=true\nopenSpotIDs=\"[]\"\n";
        const QString path = writeOwnPreferences(config, original);
        LogCapture log;

        const auto standard = AppDefaults::make(QProcessEnvironment(), config.path());

        Preferences& defaults = *standard.preferences;
        EXPECT_EQ(defaults.string(u"themeMode"_s), u"Dark"_s);
        EXPECT_EQ(defaults.boolean(u"onboardingTourPending"_s), true);
        EXPECT_EQ(defaults.boolean(u"sampleSpotSeeded"_s), true);
        EXPECT_EQ(defaults.stringList(u"openSpotIDs"_s), QStringList());
        EXPECT_EQ(defaults.settings().status(), QSettings::NoError);
        const QStringList aside = QDir(QFileInfo(path).path()).entryList({u"Corvane.conf.damaged-*"_s});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(QFileInfo(path).path() + u'/' + aside[0]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), original);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("every other key was kept"), std::string::npos);
    }
}

TEST(AppDefaults, AnUndamagedOwnPreferencesFileIsNeitherCopiedNorRewritten)
{
    QTemporaryDir config;
    // Quoted commas, escapes, a comment and a line written on another system all read as they are.
    const QByteArray original = "[General]\r\nthemeMode=Dark\r\n; a note\nlist=\"a,b;c\"\npath=C:\\\\\n"
                                "name=\"say \\\"hi\\\"\"\n";
    const QString path = writeOwnPreferences(config, original);
    LogCapture log;
    const auto standard = AppDefaults::make(QProcessEnvironment(), config.path());
    EXPECT_EQ(standard.preferences->string(u"themeMode"_s), u"Dark"_s);
    EXPECT_EQ(standard.preferences->string(u"list"_s), u"a,b;c"_s);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(QDir(QFileInfo(path).path()).entryList({u"Corvane.conf.damaged-*"_s}).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);
}
