/*
 * Checks what happens when the settings file of an isolated suite cannot be read as it stands.
 * AppDefaults::make() is expected to move the damaged item aside, log that, and go on with a new
 * file at the same path, never falling back to the standard domain. A second test uses Preferences
 * directly and checks the wording of the log and what a write leaves in the file.
 */
#include "Corvane/app/AppDefaults.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

// Starts from an empty environment, so variables of the calling process have no influence. The
// suite name "try" leads to the file try.conf in the settings folder.
QProcessEnvironment damagedSuiteEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, u"try"_s);
    return environment;
}

// The fixed seed gives the same bytes in each run, so a failure can be repeated. Leaving the array
// uninitialized is fine because the loop writes each byte.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(20261219);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

bool anyLineHolds(const std::vector<std::string>& lines, const std::string& piece)
{
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(piece) != std::string::npos; });
}

} // namespace

TEST(AppDefaultsSuite, ADamagedSuiteIsSetAsideAndNeverExchangedForTheUsersOwnDomain)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> file; // none: a folder stands at the suite's path
        bool setAside;
    };
    const Case cases[] = {
        {"a section line without its bracket", QByteArray("[General\nthemeMode=Dark\n"), true},
        {"a folder in the way", std::nullopt, true},
        {"64 KiB of random bytes", randomBytes(64 * 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config;
        const QString suitePath = config.filePath(u"try.conf"_s);
        if (c.file) {
            // The file object ends with this block, which closes it and writes out the bytes
            // before make() reads the path.
            QFile file(suitePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        } else {
            ASSERT_TRUE(QDir(config.path()).mkdir(u"try.conf"_s));
        }
        // Capturing has to start before make(), which logs while it opens the suite.
        LogCapture log;
        const AppDefaults::Domain domain = AppDefaults::make(damagedSuiteEnvironment(), config.path());
        ASSERT_TRUE(domain.preferences);
        EXPECT_TRUE(domain.isIsolated);
        EXPECT_EQ(domain.preferences->filePath(), suitePath);
        // The write comes before the check for the standard file: a store that had quietly
        // switched domains would create Corvane.conf here.
        domain.preferences->setString(u"probe"_s, u"1"_s);
        EXPECT_FALSE(QFileInfo::exists(config.filePath(u"Corvane/Corvane.conf"_s)));

        // AllEntries includes folders, so the case with a folder in the way is found as well as
        // the damaged files.
        const QStringList aside = QDir(config.path()).entryList({u"try.conf.damaged-*"_s}, QDir::AllEntries);
        EXPECT_EQ(aside.size(), c.setAside ? 1 : 0);
        if (c.setAside) {
            EXPECT_TRUE(anyLineHolds(log.lines(), "set aside as")) << (log.lines().empty() ? "" : log.lines().front());
            EXPECT_EQ(domain.preferences->string(u"probe"_s), u"1"_s);
        }
        if (c.setAside && c.file) {
            // The damaged file is kept byte for byte.
            QFile kept(config.filePath(aside.front()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), *c.file);
        }
    }
}

TEST(AppDefaultsSuite, AFileWithAFormatErrorIsReportedAsUnreadableNotUnwritable)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"plain.conf"_s);
    const QByteArray damaged("[General\nthemeMode=Dark\n");
    {
        // The inner scope closes the file, so its content is on disk before Preferences opens the
        // same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    LogCapture log;
    Preferences preferences(path);
    preferences.setString(u"probe"_s, u"1"_s);
    // The last line is the one that belongs to the write. It has to name reading as the trouble,
    // since advice about folder permissions would send the user the wrong way.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("could not read"), std::string::npos) << log.lines().back();
    EXPECT_EQ(log.lines().back().find("Check that the folder is writable"), std::string::npos);
    // The readable key and the change are in the file.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("themeMode=Dark")) << written.toStdString();
    EXPECT_TRUE(written.contains("probe=1")) << written.toStdString();
}
