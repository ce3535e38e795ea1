#pragma once

#include "Corvane/app/UnsavedEdits.h"

namespace corvane::test {

// An unsaved-edits source that counts how often it is asked to write.
class CountingSource final : public UnsavedEdits::Source {
public:
    void writeUnsavedEdits() override { ++writes; }
    int writes = 0;
};

} // namespace corvane::test
