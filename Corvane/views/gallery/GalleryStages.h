#pragma once

#include <QString>

class QWidget;

namespace corvane {

class Theme;

// The one factory of the gallery's stages: a real component in the state a catalogue entry
// names, filled with fixed sample data; every action it is handed does nothing. None for an
// entry the catalogue does not hold, for a state the entry does not list, and for the entries
// whose stages are not made here yet.
QWidget* galleryStage(const QString& entryName, const QString& state, const Theme& theme, QWidget* parent);

} // namespace corvane
