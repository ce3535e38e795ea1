#pragma once

#include "Corvane/components/design/MatrixCellColorMode.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace corvane {

// One cell of the 13x13 range grid: a hand class coloured by the range, by its strength on the
// board or by its group, with its weight as a bar, its filter state as a partial or ghosted
// fill, a dead-card slash, an optional combination count and its rings. Everything it shows
// comes from its Spec; the grid handles every click, drag and hover itself. A grid paints its
// 169 cells through paint() in one widget; the widget here is one cell on its own.
class GridCell : public QWidget {
    Q_OBJECT

public:
    enum class Strength : std::uint8_t { strong, top, weak, draw, none };
    static constexpr std::array<Strength, 5> allStrengths{Strength::strong, Strength::top, Strength::weak,
                                                          Strength::draw, Strength::none};

    // How strongly the by-type colours are drawn.
    enum class Tone : std::uint8_t { strong, soft };

    // What colours an in-range cell: its strength on the board, or the range's own colours.
    struct Display {
        enum class Kind : std::uint8_t { range, strength };

        static constexpr Display range() { return {}; }
        static constexpr Display strength(Strength value) { return {Kind::strength, value}; }

        Kind kind = Kind::range;
        Strength value = Strength::none; // only the strength kind reads it

        bool operator==(const Display&) const = default;
    };

    // Where the range colour comes from while the display is the range.
    struct Hue {
        enum class Kind : std::uint8_t { group, byType, neutral };

        static constexpr Hue group(int index) { return {Kind::group, index}; }
        static constexpr Hue byType() { return {Kind::byType, 0}; }
        static constexpr Hue neutral() { return {Kind::neutral, 0}; }

        Kind kind = Kind::byType;
        int index = 0; // the group's colour index; only the group kind reads it

        bool operator==(const Hue&) const = default;
    };

    // How the Filters show the class.
    struct FilterLook {
        enum class Kind : std::uint8_t { partial, ghost, deleted, outOfRange };

        // share: the part of the class that passes, 0 to 1.
        static constexpr FilterLook partial(double share) { return {Kind::partial, share}; }
        static constexpr FilterLook ghost() { return {Kind::ghost, 0}; }
        static constexpr FilterLook deleted() { return {Kind::deleted, 0}; }
        static constexpr FilterLook outOfRange() { return {Kind::outOfRange, 0}; }

        Kind kind = Kind::ghost;
        double share = 0; // only the partial kind reads it

        bool operator==(const FilterLook&) const = default;
    };

    struct Spec {
        QString label; // "AA", "AKs", "AKo"
        CellKind kind = CellKind::pair;
        std::optional<QString> count; // already formatted by the caller
        double weight = 0;
        bool inRange = false;
        bool isDead = false;
        Tone tone = Tone::strong;
        Display display;
        Hue hue;
        std::optional<FilterLook> filter;
        bool isHovered = false;
        bool isSelected = false;
        std::optional<int> groupRing; // the colour index of a group ring
        bool stickyRing = false;
        double fade = 1;       // opacity of everything but the sticky ring
        double cellHeight = 0; // as laid out, after the scale
        double scale = 1;

        bool operator==(const Spec&) const = default;
    };

    // A ring drawn inside the cell's edge; widths are never scaled.
    struct Ring {
        NamedColor color;
        double opacity = 1;
        double width = 1;
        bool dashed = false;

        bool operator==(const Ring&) const = default;
    };

    // One line of text: what is drawn, in which font at which pixel size, how wide, from which
    // baseline.
    struct Caption {
        QString text;
        QFont font;
        double size = 0;
        double width = 0;
        QPointF origin;
    };

    // Everything paint() draws for a spec in a rectangle, back to front.
    struct Drawing {
        QRectF shape;
        double radius = 0;
        std::optional<NamedColor> outsideFill;
        // The ghost fill with the hue's tint over it, under a partial or a ghost look.
        std::optional<NamedColor> ghostFill;
        std::optional<NamedColor> hueTint;
        std::optional<QRectF> rangeFill;
        NamedColor rangeColor;
        NamedColor textColor;
        Caption label;
        std::optional<Caption> count;
        std::optional<QRectF> weightBar;
        std::optional<QRectF> weightHalo;
        std::optional<QLineF> slash;
        std::optional<Ring> hoverRing;
        std::optional<Ring> selectionRing;
        std::optional<Ring> groupRing;
        std::optional<Ring> stickyRing; // drawn over the faded body, unfaded
        double fade = 1;
    };

    static constexpr double tintOpacity = 0.1;
    static constexpr double slashWidth = 1.2;
    static constexpr double slashOpacity = 0.5;
    // The selection ring's 4 on 3 at 2 points, in pen widths.
    static constexpr std::array<double, 2> selectionDashes{2, 1.5};
    // Below this a weight counts as not whole and shows its bar.
    static constexpr double wholeWeight = 0.999999999;

    GridCell(Spec spec, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    // Repaints only when the new look differs from the one shown.
    void setSpec(Spec spec);

    // About as wide as the workspace lays a cell out: 1.3 of its height.
    QSize sizeHint() const override;

    // The colour rules; the range colour applies only to an in-range cell that is not dead.
    static const NamedColor& strengthColor(Strength strength);
    static const NamedColor& kindColor(CellKind kind, Tone tone);
    static const NamedColor& rangeColor(const Spec& spec);
    // The colour of the hue, whatever the display: the tint of the partial and ghost looks.
    static const NamedColor& hueColor(const Spec& spec);
    static const NamedColor& textColor(const Spec& spec);

    static bool showsRangeFill(const Spec& spec) { return spec.inRange && !spec.isDead; }
    static bool showsCount(const Spec& spec);
    static bool showsWeightBar(const Spec& spec);

    // The cell's height before the scale.
    static double unscaledHeight(const Spec& spec);
    // The label's and the count's pixel sizes before shrinking to fit: 10 to 14 and 10 to 11.5
    // points of the unscaled height, times the scale.
    static double labelSize(const Spec& spec);
    static double countSize(const Spec& spec);

    static Drawing drawing(const Spec& spec, const QRectF& rect);
    static void paint(QPainter& painter, const QRectF& rect, const Spec& spec, Appearance appearance);

    // "AA", "AKs" and "AKo" as the colour-mode preview shows them.
    static std::array<Spec, 3> sampleSpecs(MatrixCellColorMode mode, double cellHeight);

    // What a screen reader reads besides the label: the weight, or the states that hide it.
    static QString accessibleValue(const Spec& spec);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Spec mSpec;
    const Theme& mTheme;
};

} // namespace corvane
