#pragma once

#include "Corvane/analysis/AnalysisRowHue.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/StrengthColors.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "CorvaneCore/board/StatFilterMode.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace corvane {

// One row of the Analysis table: a hand category with its name, its share of the range, its
// weighted count, an optional share bar, the Filters' mark and tint, and a chevron when it has
// sub-rows. It draws and reports clicks, nothing more: the tree builds the specs, gives each
// row its actions and tooltip and decides what a click means. layout() and paint() let a view
// that paints many rows draw the same row without a widget per row.
class AnalysisRow : public QWidget {
    Q_OBJECT

public:
    using Hue = AnalysisRowHue;

    enum class Fold : std::uint8_t {
        none,   // no sub-rows, no chevron
        open,   // sub-rows shown
        folded, // sub-rows hidden
    };

    struct Spec {
        QString name;
        double share = 0; // percent of the range
        double combos = 0;
        Hue hue;
        int level = 0; // 0 for a top row
        StatFilterMode filter = StatFilterMode::none;
        Fold fold = Fold::none;
        bool muted = false; // drawn in the quiet colours of a sub-row
        bool showsBar = true;
        std::optional<QString> foldHint; // appended to the chevron's tooltip

        bool operator==(const Spec&) const = default;
    };

    // The small bold check or cross after a filtered name.
    struct Mark {
        Symbol symbol = Symbol::checkmark;
        NamedColor ink;

        bool operator==(const Mark&) const = default;
    };

    // A mark drawn on its own at the size of a text style: the section titles of the Analysis
    // tree draw it too.
    class FilterMark : public QWidget {
    public:
        FilterMark(Mark mark, const TypeStyle& style, const Theme& theme, QWidget* parent = nullptr);

        // The mark's square at a workspace scale; it is never compressed.
        static double side(const TypeStyle& style, double ws);
        static void paint(QPainter& painter, const QRectF& rect, const Mark& mark, Appearance appearance);

        const Mark& mark() const { return mMark; }
        QSize sizeHint() const override;
        QSize minimumSizeHint() const override { return sizeHint(); }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        Mark mMark;
        TypeStyle mStyle;
        ControlEnvironment mEnv;
    };

    // Where each piece of a row goes in a row of some width, in the row's own coordinates.
    struct Layout {
        QRectF background; // the whole row, tinted by the filter
        // The row inside its 2-point side padding: the indent, the pieces and the bar's padding.
        QRectF content;
        std::optional<QRectF> chevron; // the frame that takes the fold clicks
        std::optional<QRectF> chevronSymbol;
        QRectF name; // the name as shown, from where names of its level start
        QString shownName;
        bool nameIsCut = false;
        std::optional<QRectF> strike; // through a deleted row's name, in the delete colour
        std::optional<QRectF> mark;
        QRectF share; // the figures' frames; their texts end at the frames' trailing edges
        QRectF count;
        double centreY = 0; // the pieces are centred on it
        std::optional<QRectF> track;
        std::optional<QRectF> fill;
    };

    // Lengths at scale 1.
    static constexpr double minimumHeight = 20;
    static constexpr double indentPerLevel = 22;
    static constexpr double foldWidth = 12;
    static constexpr double spacing = 6;
    static constexpr double sidePadding = 2;
    static constexpr double barPadding = 4;
    static constexpr double shareWidth = 42;
    static constexpr double countWidth = 44;
    static constexpr double cornerRadius = 4;

    AnalysisRow(Spec spec, std::function<void()> onSelect, std::function<void()> onToggleFold,
                std::optional<QString> help, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    // Repaints only when the new look differs from the one shown.
    void setSpec(Spec spec);
    const std::optional<QString>& help() const { return mHelp; }
    void setHelp(std::optional<QString> help);

    double ws() const { return mEnv.ws(); }
    Layout layout() const { return layout(mSpec, width(), ws()); }
    // The tooltip at a point: the chevron's over the chevron, the whole name over a cut name,
    // else the row's help.
    std::optional<QString> toolTipAt(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // A top row that is not muted draws in full colours, any other row in quiet ones.
    static bool isQuiet(const Spec& spec) { return spec.level > 0 || spec.muted; }
    static const TypeStyle& nameStyle(const Spec& spec);
    static QFont nameFont(const Spec& spec, double ws);
    // The figures are in the footnote style at every level, with tabular digits.
    static QFont figureFont(double ws);
    static const NamedColor& nameColor(const Spec& spec);
    static StrengthColors::Color barColor(const Spec& spec);
    static std::optional<NamedColor> tint(const Spec& spec);
    static std::optional<Mark> mark(StatFilterMode filter);
    static QString shareText(const Spec& spec);
    static QString countText(const Spec& spec);
    static std::optional<QString> chevronToolTip(const Spec& spec);
    // 3 points for a full-colour row, 2 for a quiet one, before the scale.
    static double barThickness(const Spec& spec) { return isQuiet(spec) ? 2 : 3; }

    static double height(const Spec& spec, double ws);
    // The row's width when nothing is cut.
    static double idealWidth(const Spec& spec, double ws);
    static Layout layout(const Spec& spec, double width, double ws);
    static void paint(QPainter& painter, const Spec& spec, const Layout& layout, double ws, Appearance appearance);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Zone : std::uint8_t { none, row, chevron };

    Zone zoneAt(const QPointF& point) const;

    Spec mSpec;
    std::function<void()> mOnSelect;
    std::function<void()> mOnToggleFold;
    std::optional<QString> mHelp;
    ControlEnvironment mEnv;
    Zone mPressed = Zone::none;

    friend class AnalysisRowAccessible;
};

} // namespace corvane
