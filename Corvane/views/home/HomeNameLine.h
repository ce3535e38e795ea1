#pragma once

#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeTagsRow.h"
#include "Corvane/views/home/HomeFittedName.h"

#include <QFont>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace corvane {

// The name line of a spot's list row, painted by Home's row delegate: the fitted name, the
// DRAFT badge and the chips, spaced 7 × ws and centred on the line. Chips and badge keep their
// whole size; the name gives way.
struct HomeNameLine {
    struct Content {
        // "Untitled" for a spot without a name, drawn in the secondary colour.
        QString name;
        bool isUntitled = false;
        bool showsDraftBadge = false;
        std::vector<HomeTagsRow::Chip> chips;
    };
    struct Layout {
        QRectF name;
        HomeFittedName::Fit fit;
        std::optional<QRectF> badge;
        std::vector<QRectF> chips;
        double height = 0;
    };

    static constexpr double spacing = 7;

    static QFont nameFont(double ws);
    static QFont chipFont(bool isAuto, double ws);
    static QFont badgeFont(double ws);
    static QString badgeText();

    // Rectangles from the line's top left corner, in a line of this width.
    static Layout layout(const Content& content, double width, double ws);
    static void paint(QPainter& painter, const QPointF& topLeft, const Content& content, const Layout& layout,
                      double ws, Appearance appearance);
    // The full name over a cut name, an auto tag's help over its chip; none elsewhere.
    static std::optional<QString> toolTipAt(const Content& content, const Layout& layout, const QPointF& point);
};

} // namespace corvane
