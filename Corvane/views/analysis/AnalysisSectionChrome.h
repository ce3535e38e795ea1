#pragma once

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/components/design/Palette.h"
#include "CorvaneCore/board/StatFilterMode.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace corvane {

// The pieces of section chrome the Analysis tree paints around its rows: the count line, a
// section's panel, its title line and figures. Lengths at scale 1.
namespace AnalysisSectionChrome {

inline constexpr double panelPaddingX = 8;
inline constexpr double panelPaddingY = 6;
inline constexpr double linePadding = 1;
inline constexpr double titlePadding = 2;

double countLineHeight(double ws);
double titleLineHeight(double ws);
QSizeF figuresSize(const AnalysisTotals::Figures& figures, double ws);

void paintCountLine(QPainter& painter, const QRectF& rect, const std::optional<AnalysisTotals::CountLine>& line,
                    double ws, Appearance appearance);
void paintPanel(QPainter& painter, const QRectF& rect, double ws, Appearance appearance);
void paintTitleLine(QPainter& painter, const QRectF& rect, const QString& name, StatFilterMode mode, double ws,
                    Appearance appearance);
void paintFigures(QPainter& painter, const QRectF& rect, const AnalysisTotals::Figures& figures, double ws,
                  Appearance appearance);

} // namespace AnalysisSectionChrome

} // namespace corvane
