/*
 * Converts the matrix colour mode to and from text and keeps it in the preferences under one key.
 * Parsing compares against rawValue() for each listed mode, so both directions share one set of
 * texts.
 */
#include "Corvane/components/design/MatrixCellColorMode.h"

#include "Corvane/platform/Preferences.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {
const QString modeKey = u"matrixCellColorMode"_s;
} // namespace

QString rawValue(MatrixCellColorMode mode)
{
    // These texts are also what is stored, so rewording one makes a choice saved under the old
    // text read back as byType.
    switch (mode) {
    case MatrixCellColorMode::byType: return u"By type"_s;
    case MatrixCellColorMode::soft: return u"Soft"_s;
    case MatrixCellColorMode::neutral: return u"Neutral"_s;
    }
    return {};
}

std::optional<MatrixCellColorMode> matrixCellColorModeFromRaw(const QString& text)
{
    for (MatrixCellColorMode mode : allMatrixCellColorModes)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

MatrixCellColorMode storedMatrixCellColorMode(const Preferences& defaults)
{
    return matrixCellColorModeFromRaw(defaults.string(modeKey).value_or(QString()))
        .value_or(MatrixCellColorMode::byType);
}

void storeMatrixCellColorMode(Preferences& defaults, MatrixCellColorMode mode)
{
    defaults.setString(modeKey, rawValue(mode));
}

} // namespace corvane
