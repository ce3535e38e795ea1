#pragma once

namespace corvane {

class Preferences;

// Whether the main window may take any shape of at least its minimum size, or must also keep
// to the shape rules.
struct WindowShapePolicy {
    bool anyShape = false;

    // The stored Boolean at "allowAnyWindowShape"; false when absent or of another type.
    static WindowShapePolicy from(const Preferences& defaults);

    bool operator==(const WindowShapePolicy&) const = default;
};

} // namespace corvane
