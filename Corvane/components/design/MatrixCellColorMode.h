#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace corvane {

class Preferences;

// What a cell of the 13x13 grid holds: the diagonal, the upper or the lower triangle.
enum class CellKind : std::uint8_t { pair, suited, offsuit };

// How in-range cells are coloured when no range group colours them: the strong or the soft
// colour of the cell's kind, or one neutral colour. The raw values are the picker's labels.
enum class MatrixCellColorMode : std::uint8_t { byType, soft, neutral };

constexpr std::array<MatrixCellColorMode, 3> allMatrixCellColorModes{
    MatrixCellColorMode::byType, MatrixCellColorMode::soft, MatrixCellColorMode::neutral};

QString rawValue(MatrixCellColorMode mode);
// The mode whose raw value this is exactly; nothing for any other text.
std::optional<MatrixCellColorMode> matrixCellColorModeFromRaw(const QString& text);

// The mode stored at "matrixCellColorMode"; byType when absent or not a raw value.
MatrixCellColorMode storedMatrixCellColorMode(const Preferences& defaults);
void storeMatrixCellColorMode(Preferences& defaults, MatrixCellColorMode mode);

} // namespace corvane
