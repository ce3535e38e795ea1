#pragma once

#include <QRectF>

#include <optional>

class QListView;
class QWidget;

namespace corvane {

class OnboardingTour;
class WorkspaceView;

// Marks the window's tour targets in the views that show them.
namespace TourTargets {

// A widget's rectangle in its window's coordinates, none while it is not on screen.
std::optional<QRectF> frameInWindow(const QWidget* widget, std::optional<QRectF> part = std::nullopt);

// Home's list row of the sample spot, while the tour points at it and it lies in view.
void markSampleRow(OnboardingTour& tour, QListView& list);
// The tab strip's New Spot button.
void markNewSpot(OnboardingTour& tour, QWidget& button);
// A spot page's chips, Ranges menu, grid, Board block, Analysis and Equity cards and Top Pair
// row, and its block column with the reporter the tour reads and scrolls it through.
void markWorkspace(OnboardingTour& tour, WorkspaceView& page);

} // namespace TourTargets

} // namespace corvane
