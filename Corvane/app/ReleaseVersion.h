#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// A dotted numeric version such as "1.2.0-beta": the numbers before the first hyphen, without
// trailing zeros, so "1", "1.0" and "1.0.0" are one version and the empty list is version 0.
struct ReleaseVersion {
    std::vector<std::int64_t> parts;

    // None for text that is not a version: an empty or non-ASCII-digit piece between the dots,
    // a number beyond 64 bits, or nothing before the hyphen. White space around it is dropped.
    static std::optional<ReleaseVersion> from(const QString& text);
    static std::optional<ReleaseVersion> from(const std::optional<QString>& text);

    // The parts joined with "."; "0" for version 0.
    QString description() const;

    // A missing part counts as 0.
    friend std::strong_ordering operator<=>(const ReleaseVersion& a, const ReleaseVersion& b);
    bool operator==(const ReleaseVersion&) const = default;
};

} // namespace corvane
