#pragma once

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "CorvaneCore/board/StatFilterMode.h"

#include <QFont>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

class QPainter;

namespace corvane {

// The pieces the Analysis tree draws its sections with: the count line at the top, the
// tinted panel of a section, the padding of a line inside it, a section's title line with its
// filter mark and its figures, and the record of what was drawn. Each piece is a pure layout at
// a workspace scale and a paint over it, so one widget can paint a whole tree; none holds state
// or handles input. Every length follows the scale; the texts keep their size below scale 1.

// The big combination count: the figure and its words on one baseline.
struct AnalysisCountLine {
    struct Layout {
        QString figure; // a single space while no count is known, so the line keeps its height
        std::optional<QString> words;
        QRectF figureBox; // the figure's line box
        std::optional<QRectF> wordsBox;
        double baseline = 0;
        QSizeF size;
    };

    static constexpr double spacing = 8;
    // The figure is in the 24-point title style, the words in the 12-point control style.
    static const TypeStyle& figureStyle() { return TypeStyle::title; }
    static const TypeStyle& wordsStyle() { return TypeStyle::control; }
    static QFont figureFont(double ws) { return figureStyle().font(ws); }
    static QFont wordsFont(double ws) { return wordsStyle().font(ws); }

    static Layout layout(const std::optional<AnalysisTotals::CountLine>& line, double ws);
    // Draws the line with its top-left corner at the origin of the layout.
    static void paint(QPainter& painter, const Layout& layout, double ws, Appearance appearance);
};

// A section's share and count, each ending at the trailing edge of a frame of a least width so
// that the figures of successive sections stand in columns; a longer text widens its frame.
struct AnalysisSectionFigures {
    struct Layout {
        QRectF share;
        QRectF count;
    };

    static constexpr double spacing = 6;
    static constexpr double shareWidth = 42;
    static constexpr double countWidth = 44;

    // The 11-point caption style with tabular digits.
    static QFont font(double ws);
    static QSizeF size(const AnalysisTotals::Figures& figures, double ws);
    // The two frames inside a rectangle of at least size(), ending at its trailing edge and
    // centred on its height.
    static Layout layout(const AnalysisTotals::Figures& figures, const QRectF& rect, double ws);
    static void paint(QPainter& painter, const AnalysisTotals::Figures& figures, const Layout& layout, double ws,
                      Appearance appearance);
};

// The title line of a section: its name in small capitals, the filter mark, a flexible space
// and a trailing view (the tree passes the section's figures), on the mode's tint. The trailing
// view is given by its ideal size; the caller paints it into the layout's trailing frame.
struct AnalysisSectionTitleLine {
    struct Layout {
        QRectF background;
        QRectF name; // the name as shown; the tree reports it as the name's frame
        QString shownName;
        bool nameIsCut = false;
        std::optional<QRectF> strike;
        std::optional<QRectF> mark;
        QRectF trailing;
    };

    static constexpr double spacing = 6;
    static constexpr double minimumHeight = 20;
    static constexpr double sidePadding = 2;
    static constexpr double cornerRadius = 4;

    static const TypeStyle& nameStyle() { return TypeStyle::sectionCaps; }
    static QFont nameFont(double ws);
    static std::optional<NamedColor> tint(StatFilterMode mode);

    static double height(QSizeF trailing, double ws);
    // The line's width when its name is not cut.
    static double idealWidth(const QString& name, StatFilterMode mode, QSizeF trailing, double ws);
    static Layout layout(const QString& name, StatFilterMode mode, QSizeF trailing, double width, double ws);
    // Draws everything but the trailing view.
    static void paint(QPainter& painter, StatFilterMode mode, const Layout& layout, double ws, Appearance appearance);
};

// The tinted panel round the whole content of a section (its title line and rows).
struct AnalysisSectionPanel {
    static constexpr double cornerRadius = 8;

    // 8 at the sides, 6 above and below.
    static QMarginsF padding(double ws);
    // The panel's content inside a panel rectangle; the panel takes all the width it is given.
    static QRectF content(const QRectF& panel, double ws);
    static double height(double contentHeight, double ws);
    static const NamedColor& fill() { return Palette::surfaceSunken; }
    static void paint(QPainter& painter, const QRectF& panel, double ws, Appearance appearance);
};

// The padding of each row and title line inside a panel.
struct AnalysisSectionLine {
    static constexpr double sidePadding = 1;

    static QMarginsF padding(double ws);
    static QRectF content(const QRectF& line, double ws);
};

// The tree's own quiet texts: the 11-point caption style in the secondary text colour.
struct AnalysisQuietText {
    static const TypeStyle& style() { return TypeStyle::caption; }
    static const NamedColor& color() { return Palette::textSecondary; }
};

// One line of the tree as it was drawn: a note, a section title or a row.
struct AnalysisDrawnLine {
    struct Note {
        QString text;

        bool operator==(const Note&) const = default;
    };
    struct Title {
        QString name;
        std::optional<AnalysisTotals::Figures> figures;
        std::optional<QString> note;

        bool operator==(const Title&) const = default;
    };
    struct Row {
        QString label;
        QString share;
        QString count;
        int level = 0;
        bool muted = false;

        bool operator==(const Row&) const = default;
    };

    std::variant<Note, Title, Row> line;

    bool operator==(const AnalysisDrawnLine&) const = default;
};

// What a drawing of the tree drew, in drawing order: the tree records each line as it paints
// it, so two redraws of the same lines give equal keys and a changed line a different one.
struct AnalysisDrawnKey {
    std::vector<AnalysisDrawnLine> lines;

    // Appends the next drawn lines after these.
    void combine(const AnalysisDrawnKey& next);
    void add(AnalysisDrawnLine line) { lines.push_back(std::move(line)); }

    bool operator==(const AnalysisDrawnKey&) const = default;
};

} // namespace corvane
