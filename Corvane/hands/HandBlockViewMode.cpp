/*
 * Reads the Hand block's stored view mode from the preferences and falls back to text for a
 * missing or unrecognised value.
 */
#include "Corvane/hands/HandBlockViewMode.h"

#include "Corvane/platform/Preferences.h"

namespace corvane {

HandBlockViewMode storedHandBlockViewMode(const Preferences& defaults)
{
    const std::optional<QString> stored = defaults.string(handBlockViewModeKey);
    if (!stored)
        return HandBlockViewMode::text;
    return handBlockViewModeFromRaw(stored->toStdString()).value_or(HandBlockViewMode::text);
}

} // namespace corvane
