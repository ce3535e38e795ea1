#pragma once

#include <optional>

namespace corvane {

// The keys that let a view skip rebuilding content that would not change on screen. A
// RebuildGate keeps the key the content was last built for and answers whether a new key
// asks for a rebuild.

// Wraps one open spot's workspace. Two keys are equal only when both tabs are hidden, so a
// hidden tab stays as it is while it stays hidden and the tab in front is always rebuilt;
// equality is therefore not reflexive for an active key.
struct HiddenTabFreeze {
    bool isActive = false;

    friend bool operator==(const HiddenTabFreeze& a, const HiddenTabFreeze& b) { return !a.isActive && !b.isActive; }
};

// Wraps content with everything it depends on and the pass it was built for: it is rebuilt
// when the inputs change or the pass moves on.
template<typename Inputs>
struct LayoutOnlyFreeze {
    int pass = 0;
    Inputs inputs{};

    friend bool operator==(const LayoutOnlyFreeze& a, const LayoutOnlyFreeze& b)
    {
        return a.pass == b.pass && a.inputs == b.inputs;
    }
};

// The pass counter of a view: its owner adds one each time it rebuilds itself.
struct BodyCount {
    int count = 0;
};

template<typename Key>
class RebuildGate {
public:
    // True, and the key is remembered, unless the content was last built for an equal key.
    bool needsRebuild(const Key& next)
    {
        if (mLast && *mLast == next)
            return false;
        mLast = next;
        return true;
    }

    void forget() { mLast.reset(); }

private:
    std::optional<Key> mLast;
};

} // namespace corvane
