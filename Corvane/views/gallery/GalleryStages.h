#pragma once

#include <QString>

class QWidget;

namespace corvane {

class AppSettings;
class Theme;

// The one factory of the gallery's stages: a real component in the state a catalogue entry
// names, filled with fixed sample data; every action it is handed does nothing unless the
// stage is one of the live ones, which keep a little state of their own. None for an entry the
// catalogue does not hold and for a state the entry does not list. The settings are read for
// the deck's colours alone.
QWidget* galleryStage(const QString& entryName, const QString& state, const Theme& theme, const AppSettings& settings,
                      QWidget* parent);

} // namespace corvane
