#pragma once

#include <optional>

namespace corvane {

// Column sizes of the Home page: a fixed leading column, the main area with its grid of
// cards and, on wide windows, a trailing column. Points in and out, as SpotLayout.
struct HomeLayout {
    double zoom = 1;
    double leadingWidth = 0;
    double mainWidth = 0;
    std::optional<double> trailingWidth; // none while the trailing column is hidden
    int gridColumns = 1;

    static HomeLayout resolve(double width, double zoom);

    bool operator==(const HomeLayout&) const = default;
};

} // namespace corvane
