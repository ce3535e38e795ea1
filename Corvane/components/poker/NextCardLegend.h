#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QPainter;

namespace corvane {

// The key under a Next Card grid: red swatches fading from strong to weak and how many cards
// make Hero's equity worse, green swatches growing from weak to strong and how many make it
// better, and how many leave it the same when any do. It holds no state of its own and takes
// no input; the Next Card page paints it in place through paint(), the board's card picker
// shows it as this widget.
class NextCardLegend : public QWidget {
    Q_OBJECT

public:
    struct Counts {
        QString worse;
        QString better;
        std::optional<QString> same;

        bool operator==(const Counts&) const = default;
    };

    // Where each piece sits in a legend whose top-left corner is at the origin.
    struct Layout {
        std::array<QRectF, 3> worseSwatches;
        QRectF worse;
        std::array<QRectF, 3> betterSwatches;
        QRectF better;
        std::optional<QRectF> same;
        QSizeF size;
    };

    // The swatch opacities, strong first: the ends and the middle of the tint strengths.
    static constexpr std::array<double, 3> strengths{0.85, 0.485, 0.12};
    // Before the scale.
    static constexpr double spacing = 6;
    static constexpr double swatchSpacing = 2;
    static constexpr double groupGap = 8;
    static constexpr double swatchWidth = 10;
    static constexpr double swatchHeight = 8;
    static constexpr double swatchRadius = 2;
    // In pixels at every scale.
    static constexpr double swatchBorder = 1;

    NextCardLegend(QString worse, QString better, std::optional<QString> same, const Theme& theme,
                   QWidget* parent = nullptr);

    const QString& worse() const { return mCounts.worse; }
    const QString& better() const { return mCounts.better; }
    const std::optional<QString>& same() const { return mCounts.same; }
    void setCounts(QString worse, QString better, std::optional<QString> same);

    static QFont font(double ws);
    static Layout layout(const Counts& counts, double ws);
    // Where a swatch's border is stroked, swatchBorder wide: just inside its edge.
    static QRectF swatchEdge(const QRectF& swatch);
    static void paint(QPainter& painter, const QPointF& topLeft, const Counts& counts, double ws,
                      Appearance appearance);
    // What a screen reader reads: the shown counts, comma-separated.
    static QString spokenText(const Counts& counts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Counts mCounts;
    ControlEnvironment mEnv;
};

} // namespace corvane
