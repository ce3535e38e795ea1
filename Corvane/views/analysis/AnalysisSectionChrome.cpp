#include "Corvane/views/analysis/AnalysisSectionChrome.h"

#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace corvane::AnalysisSectionChrome {

double countLineHeight(double ws)
{
    return TypeStyle::title.lineHeightAt(ws);
}

double titleLineHeight(double ws)
{
    return 20 * ws;
}

QSizeF figuresSize(const AnalysisTotals::Figures& figures, double ws)
{
    const QFontMetricsF metrics(TypeStyle::caption.font(ws, std::nullopt, true));
    return {std::max(42 * ws, metrics.horizontalAdvance(figures.share)) + 6 * ws +
                std::max(44 * ws, metrics.horizontalAdvance(figures.count)),
            titleLineHeight(ws)};
}

void paintCountLine(QPainter& painter, const QRectF& rect, const std::optional<AnalysisTotals::CountLine>& line,
                    double ws, Appearance appearance)
{
    if (!line)
        return;
    painter.setFont(TypeStyle::title.font(ws));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, line->figure + u' ' + line->words);
}

void paintPanel(QPainter& painter, const QRectF& rect, double ws, Appearance appearance)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceSunken.resolve(appearance));
    painter.drawRoundedRect(rect, 8 * ws, 8 * ws);
}

void paintTitleLine(QPainter& painter, const QRectF& rect, const QString& name, StatFilterMode, double ws,
                    Appearance appearance)
{
    painter.setFont(TypeStyle::caption.font(ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(rect.adjusted(titlePadding * ws, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
}

void paintFigures(QPainter& painter, const QRectF& rect, const AnalysisTotals::Figures& figures, double ws,
                  Appearance appearance)
{
    painter.setFont(TypeStyle::caption.font(ws, std::nullopt, true));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, figures.share + u' ' + figures.count);
}

} // namespace corvane::AnalysisSectionChrome
