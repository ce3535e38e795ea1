#pragma once

#include <QString>

namespace corvane {

// The Home page's header actions.
enum class HomeAction { newSpot, newHand, importCrange, rangeLibrary };

// The hint beside the action, as menus write shortcuts: "Ctrl+N"; empty for none. The view
// inks every hint in `Palette::onAccent`: this folder sits below the design system.
QString shortcutText(HomeAction action);

} // namespace corvane
