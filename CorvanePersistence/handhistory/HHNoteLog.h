#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The notes of one export reading. Only the first noteCap notes are kept and the rest counted,
// so a large or foreign file costs at most noteCap + 1 texts however much of it is skipped.
class HHNoteLog {
public:
    static constexpr std::size_t noteCap = 200;
    static constexpr std::size_t quoteLimit = 500;

    // Appends the pieces as one note, or counts it as suppressed when the log is full.
    void add(std::initializer_list<std::string_view> pieces);

    // The kept notes and the closing note on suppressed ones.
    std::vector<std::string> close() &&;

    // The first quoteLimit characters of an outside text, so one huge line cannot blow up a note.
    static std::string_view quote(std::string_view outside);

private:
    std::vector<std::string> mNotes;
    std::int64_t mSuppressed = 0;
};

} // namespace corvane
