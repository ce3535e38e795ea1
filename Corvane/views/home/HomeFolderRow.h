#pragma once

#include "Corvane/components/design/Theme.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace corvane {

// A folder's header row in Home's column: chevron, name, spot count, with its hover wash and
// drop highlight. Painted and hit-tested for the column's delegate, so a library of many
// folders costs no widget per row. The trailing room stays free for the row's delete button.
struct HomeFolderRow {
    struct Content {
        QString name;
        qsizetype count = 0;
        bool open = false;
        bool hovering = false;
        bool highlighted = false;
        bool operator==(const Content&) const = default;
    };
    struct Layout {
        QRectF row;
        QRectF chevron;
        QRectF name;
        QRectF count;
        // Where the delete button stands.
        QRectF trailing;
    };

    // Points at scale 1.
    static constexpr double side = 6;
    static constexpr double end = 7;
    static constexpr double spacing = 8;
    static constexpr double chevronWidth = 10;
    static constexpr double radius = 8;
    static constexpr double trailingButton = 18;
    static constexpr double highlightBorder = 1.5;

    static double height(double ws);
    // "(10,000)", "(9999)", "(0)".
    static QString countText(qsizetype count);
    static Layout layout(const Content& content, const QRectF& row, double ws);
    static void paint(QPainter& painter, const Content& content, const Layout& layout, double ws,
                      Appearance appearance);
    // The folder's name over the name, the row's help elsewhere.
    static QString toolTipAt(const Content& content, const Layout& layout, const QPointF& point);
};

// The box an open folder without spots shows in place of its rows: "Drop spots here" in a
// dashed outline that turns into the drop highlight while a spot is dragged over it.
struct HomeFolderPlaceholder {
    // Points at scale 1.
    static constexpr double minimumHeight = 58;
    static constexpr double leading = 14;
    static constexpr double radius = 9;
    static constexpr double dash = 4;

    static QString text();
    static double height(double ws);
    static void paint(QPainter& painter, const QRectF& box, bool highlighted, double ws, Appearance appearance);
};

// The drop highlight every zone of the column draws: the accent wash under an accent border
// 1.5 wide inside the rounded shape.
void paintDropHighlight(QPainter& painter, const QRectF& box, double radius, Appearance appearance);

} // namespace corvane
