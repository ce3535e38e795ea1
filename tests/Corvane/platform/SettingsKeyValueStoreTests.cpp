/*
 * Checks that binary values written through one QSettings are found by a second one on the same
 * file, and that absent and removed keys read as nothing.
 */
#include "Corvane/platform/SettingsKeyValueStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

TEST(SettingsKeyValueStore, KeepsBytesUnderTheirKeyAcrossInstances)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("suite.ini"));
    // Eleven characters, a NUL and four more make 16; without the length the string would end at
    // the NUL.
    const std::string bytes("[[0.5,1.0]]\0tail", 16);
    {
        QSettings settings(path, QSettings::IniFormat);
        SettingsKeyValueStore store(settings);
        EXPECT_EQ(store.data("handRange_v1"), std::nullopt);
        store.setData("handRange_v1", bytes);
    }
    QSettings settings(path, QSettings::IniFormat);
    SettingsKeyValueStore store(settings);
    EXPECT_EQ(store.data("handRange_v1"), bytes);
    store.remove("handRange_v1");
    EXPECT_EQ(store.data("handRange_v1"), std::nullopt);
}
