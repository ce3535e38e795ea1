#pragma once

#include "Corvane/components/design/Palette.h"

#include <QString>

namespace corvane {

// The Home page's header actions.
enum class HomeAction { newSpot, newHand, importCrange, rangeLibrary };

// The hint beside the action, as menus write shortcuts: "Ctrl+N"; empty for none.
QString shortcutText(HomeAction action);

// The hints' one colour, whatever the action.
inline constexpr const NamedColor& homeActionHintInk = Palette::onAccent;

} // namespace corvane
