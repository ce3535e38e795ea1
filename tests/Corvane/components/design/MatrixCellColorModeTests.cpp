/*
 * Writes preference lines to a file and reads the colour mode back, then stores each mode and
 * checks both the raw string and the mode that returns.
 */
#include "Corvane/components/design/MatrixCellColorMode.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

TEST(MatrixCellColorMode, ReadsOnlyAnExactRawValueAndDefaultsToByType)
{
    struct Case {
        QByteArray line;
        MatrixCellColorMode expected;
    };
    // Matching is by exact spelling and case, so "soft" is refused. "byType" is refused as well,
    // since the stored form is "By type", but the default gives the same mode.
    const Case cases[] = {
        {"matrixCellColorMode=Soft", MatrixCellColorMode::soft},
        {"matrixCellColorMode=Neutral", MatrixCellColorMode::neutral},
        {"matrixCellColorMode=By type", MatrixCellColorMode::byType},
        {"matrixCellColorMode=soft", MatrixCellColorMode::byType},
        {"matrixCellColorMode=byType", MatrixCellColorMode::byType},
        {"matrixCellColorMode=", MatrixCellColorMode::byType},
        {"", MatrixCellColorMode::byType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A file of its own per case: QSettings caches a file it has read by its path.
        PreferencesFile file;
        file.write(c.line + '\n');
        EXPECT_EQ(storedMatrixCellColorMode(*file.open()), c.expected);
    }
}

TEST(MatrixCellColorMode, ListsThePickerLabelsInOrderAndStoresThem)
{
    QStringList labels;
    for (MatrixCellColorMode mode : allMatrixCellColorModes)
        labels << rawValue(mode);
    EXPECT_EQ(labels, (QStringList{u"By type"_s, u"Soft"_s, u"Neutral"_s}));

    PreferencesFile file;
    for (MatrixCellColorMode mode : allMatrixCellColorModes) {
        storeMatrixCellColorMode(*file.open(), mode);
        // Checking the string matters most for the first mode: byType is also the default, so
        // reading the mode back could pass with nothing stored. Later rounds overwrite the same
        // key.
        EXPECT_EQ(file.open()->string(u"matrixCellColorMode"_s), rawValue(mode));
        EXPECT_EQ(storedMatrixCellColorMode(*file.open()), mode);
    }
}
