#pragma once

#include "Corvane/hands/HandBlockDisplay.h"

#include <QString>

#include <optional>
#include <string>

namespace corvane {

class PlayedHandStore;

// The alias popover a view has open: the key of the label it hangs from (every label that can
// open it has its own) and the player it labels. A view keeps one optional state; none means
// no popover.
namespace AliasRenamePop {

struct State {
    QString key;
    HandBlockDisplay::AliasRenameTarget target;

    bool operator==(const State&) const = default;
};

} // namespace AliasRenamePop

namespace HandBlockDisplay {

// The player's label under the source, the first stored one; none without one or when the
// labels cannot be read.
std::optional<std::string> aliasLabel(const std::string& source, const std::string& playerID, PlayedHandStore& store);

} // namespace HandBlockDisplay

} // namespace corvane
