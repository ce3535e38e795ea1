/*
 * Checks how the preferences store reads typed values, writes them through to its file, signals
 * changes and copes with a file it cannot write. Most tests go through a PreferencesFile, either
 * filled with raw text before open() or opened again after a write, where the second store stands
 * in for a restart. Raw text therefore has to be written before the store is opened, and a reader
 * has to be opened after the writes it should see.
 */
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

TEST(Preferences, ReadsEachValueByTheTypeAsked)
{
    struct Case {
        QByteArray line;
        std::optional<QString> string;
        std::optional<bool> boolean;
        // Looser than boolean(): 1 and -2 count as true here although boolean() gives nothing for
        // them. The word is case-sensitive, so TRUE does not count, and a missing key gives false
        // instead of nothing.
        bool readsAsTrue;
    };
    const Case cases[] = {
        {"value=true", u"true"_s, true, true},
        {"value=false", u"false"_s, false, false},
        {"value=1", u"1"_s, std::nullopt, true},
        {"value=-2", u"-2"_s, std::nullopt, true},
        {"value=0", u"0"_s, std::nullopt, false},
        {"value=TRUE", u"TRUE"_s, std::nullopt, false},
        {"value=yes", u"yes"_s, std::nullopt, false},
        {"value=1x", u"1x"_s, std::nullopt, false},
        {"value=", u""_s, std::nullopt, false},
        // The file format turns an unquoted comma into a list; it reads as its items joined.
        {"value=Light, Dark", u"Light,Dark"_s, std::nullopt, false},
        {"value=a,,b,", u"a,,b,"_s, std::nullopt, false},
        {"value=@ByteArray(true)", std::nullopt, std::nullopt, false},
        {"other=true", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A file of its own per case: QSettings caches a file it has read by its path.
        PreferencesFile file;
        file.write(c.line + '\n');
        const auto preferences = file.open();
        EXPECT_EQ(preferences->string(u"value"_s), c.string);
        EXPECT_EQ(preferences->boolean(u"value"_s), c.boolean);
        EXPECT_EQ(preferences->readsAsTrue(u"value"_s), c.readsAsTrue);
    }
}

TEST(Preferences, WritesReachTheFileAtOnceAndReadTheSameAfterARestart)
{
    PreferencesFile file;
    const auto writer = file.open();
    writer->setBoolean(u"flag"_s, true);
    writer->setString(u"label"_s, u"4 \u0446\u0432\u0435\u0442\u0430"_s);
    // Commas and a leading @ have a meaning of their own in the settings format, so these two
    // texts come back whole only if they are quoted or escaped when written.
    writer->setString(u"list"_s, u"Light, Dark"_s);
    writer->setString(u"looksLikeAVariant"_s, u"@Variant(x)"_s);

    // The writer is still alive: what another reader sees is already on disk.
    const auto reader = file.open();
    for (const Preferences* preferences : {writer.get(), reader.get()}) {
        EXPECT_EQ(preferences->boolean(u"flag"_s), true);
        // A boolean is stored as the word, so a string read of the same key finds it as text.
        EXPECT_EQ(preferences->string(u"flag"_s), u"true"_s);
        EXPECT_EQ(preferences->string(u"label"_s), u"4 \u0446\u0432\u0435\u0442\u0430"_s);
        EXPECT_EQ(preferences->string(u"list"_s), u"Light, Dark"_s);
        EXPECT_EQ(preferences->string(u"looksLikeAVariant"_s), u"@Variant(x)"_s);
    }

    writer->remove(u"flag"_s);
    EXPECT_FALSE(file.open()->contains(u"flag"_s));
}

TEST(Preferences, SignalsEachKeyWhoseValueChanges)
{
    PreferencesFile file;
    file.write("kept=Light\nold=1\n");
    const auto preferences = file.open();
    QStringList changed;
    QObject::connect(preferences.get(), &Preferences::changed, [&](const QString& key) { changed << key; });

    // Setting the value a key already has emits nothing. The flag goes from absent to false, which
    // is a change; the second false and the text "false" both equal what is stored by then.
    preferences->setString(u"kept"_s, u"Light"_s);
    preferences->setBoolean(u"flag"_s, false);
    preferences->setBoolean(u"flag"_s, false);
    preferences->setString(u"flag"_s, u"false"_s);
    preferences->remove(u"old"_s);
    preferences->remove(u"missing"_s);
    preferences->setString(u"kept"_s, u"Dark"_s);

    // Seven calls leave three entries, in call order. Removing a missing key adds none.
    EXPECT_EQ(changed, (QStringList{u"flag"_s, u"old"_s, u"kept"_s}));
}

TEST(Preferences, AFailedWriteIsLoggedAndHoldsForTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A regular file where the settings folder should be: nothing can be written below it.
    QFile blocker(dir.filePath(u"blocker"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Capturing starts before the store exists, so the single line expected below covers its
    // construction too.
    LogCapture log;
    Preferences preferences(dir.filePath(u"blocker/domain.conf"_s));
    preferences.setString(u"themeMode"_s, u"Dark"_s);

    // The value stays readable from the running store although it never reached the disk.
    EXPECT_EQ(preferences.string(u"themeMode"_s), u"Dark"_s);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("[Preferences] could not write "));
}

TEST(Preferences, AStringListKeepsCommasQuotesAndLineBreaksAcrossARestart)
{
    PreferencesFile file;
    const QStringList list{u"Cash, 6-max"_s, u"a, b"_s, u"say \"hi\""_s, u"two\nlines"_s, u""_s, u"ünï"_s};
    file.open()->setStringList(u"names"_s, list);
    const auto reopened = file.open();
    EXPECT_EQ(reopened->stringList(u"names"_s), list);
    reopened->setStringList(u"empty"_s, {});
    // An empty list is a stored value and reads back as an empty list, while a missing key reads
    // as nothing.
    EXPECT_EQ(reopened->stringList(u"empty"_s), QStringList());
}

TEST(Preferences, AStringListReadsAsNothingUnlessTheValueIsAnArrayOfStrings)
{
    // Inside the quoted values a backslash and quote stand for a plain quote, so the second line
    // holds ["a", 2]: one item that is not a string rejects the whole array. The fourth is an
    // array without its closing bracket, and the last has no such key.
    const QByteArray lines[] = {
        "value=plain", "value=\"[\\\"a\\\", 2]\"", "value=\"{\\\"a\\\": 1}\"", "value=\"[\\\"a\\\"\"", "value=true",
        "other=x",
    };
    for (const QByteArray& line : lines) {
        SCOPED_TRACE(line.toStdString());
        PreferencesFile file;
        file.write(line + '\n');
        EXPECT_EQ(file.open()->stringList(u"value"_s), std::nullopt);
    }
    PreferencesFile file;
    file.write("value=\"[\\\"a\\\",\\\"b\\\"]\"\n");
    EXPECT_EQ(file.open()->stringList(u"value"_s), (QStringList{u"a"_s, u"b"_s}));
}
