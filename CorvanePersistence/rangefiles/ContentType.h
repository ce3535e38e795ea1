#pragma once

#include <string_view>

namespace corvane {

// A file type as the desktop knows it: a MIME name, the type it is a kind of, the filename
// extension and the pattern a file dialog filters by.
struct ContentType {
    std::string_view identifier;
    std::string_view conformsTo;
    std::string_view filenameExtension;
    std::string_view fileDialogFilter;

    constexpr bool operator==(const ContentType&) const = default;
};

} // namespace corvane
