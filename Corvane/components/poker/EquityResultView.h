#pragma once

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace corvane {

class Note;

// One share of the equity result bar: a fraction of its width in an outcome's colour.
struct EquityBarSegment {
    double fraction = 0;
    NamedColor color;

    bool operator==(const EquityBarSegment&) const = default;
};

// The bar alone: a rounded track with coloured segments from the leading edge, each its share
// of the width; the track shows wherever the shares leave room.
class EquityResultBar : public QWidget {
    Q_OBJECT

public:
    using BarShare = EquityBarSegment;

    static constexpr double cornerRadius = 4;

    // height is before the workspace scale.
    EquityResultBar(std::vector<BarShare> shares, double height, const Theme& theme, QWidget* parent = nullptr);

    const std::vector<BarShare>& shares() const { return mShares; }
    // Repaints only when the shares differ.
    void setShares(std::vector<BarShare> shares);

    // The segments' rectangles in a bar, in order; a share that is not a number counts as 0.
    static std::vector<QRectF> segments(std::span<const BarShare> shares, const QRectF& bar);
    static void paint(QPainter& painter, const QRectF& bar, std::span<const BarShare> shares, double ws,
                      Appearance appearance);
    // "Win 60%, Tie 5%, Loss 35%": what a screen reader reads.
    static QString accessibleName(std::span<const BarShare> shares);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<BarShare> mShares;
    double mHeight;
    ControlEnvironment mEnv;
};

// One equity result of Hero against a villain: the equity as a large percentage, the win, tie
// and loss bar with its legend, the line naming Hero, the villain and his combinations, and
// whether the number is exact or an estimate. A range result that no longer matches the spot
// is dimmed, with a note under it that asks for a recalculation. It computes nothing.
class EquityResultView : public QWidget {
    Q_OBJECT

public:
    using BarShare = EquityBarSegment;

    // Hero's holding: one hand, or a range with its weighted combination count.
    struct Hero {
        static Hero hand(HandCombo combo) { return {combo, 0}; }
        static Hero range(double combos) { return {std::nullopt, combos}; }

        std::optional<HandCombo> combo; // none: a range
        double rangeCombos = 0;         // only a range reads it

        bool isRange() const { return !combo; }
        bool operator==(const Hero&) const = default;
    };

    struct Spec {
        double equity = 0; // percents
        double win = 0;
        double tie = 0;
        double loss = 0;
        NumberFormat::EquityMethod method = NumberFormat::EquityMethod::exact;
        Hero hero = Hero::range(0);
        QString villain; // may hold a player's name: always plain text
        double villainCombos = 0;
        bool isOutOfDate = false;
        int runs = 0; // sampled runs behind an estimate

        bool operator==(const Spec&) const = default;
    };

    // One key of the legend: its label and value texts in the outcome's colour.
    struct LegendItem {
        QString label;
        QString value;
        NamedColor color;

        bool operator==(const LegendItem&) const = default;
    };

    struct LegendPlace {
        QRectF swatch;
        QRectF label;
        QRectF value;
    };

    // Where the result block's pieces go at a width, top to bottom.
    struct Layout {
        QRectF equity;
        QRectF bar;
        std::array<LegendPlace, 3> legend;
        QRectF heroLine; // as many lines high as the text wraps to
        QRectF methodLine;
        QRectF block; // all of the above
        std::optional<QRectF> note;
    };

    static constexpr double staleOpacity = 0.45;
    static constexpr double barHeight = 6;
    inline static const QString staleNote = QStringLiteral("Changed since the last Calc — press Calc to refresh.");

    EquityResultView(Spec spec, std::optional<QString> countHelp, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    // Repaints only when the new look differs from the one shown.
    void setSpec(Spec spec);
    const std::optional<QString>& countHelp() const { return mCountHelp; }
    void setCountHelp(std::optional<QString> countHelp);

    double ws() const { return mEnv.ws(); }
    Layout layout() const;
    // The stale note, while it shows.
    Note* note() const { return mNote; }
    // The Hero line's tooltip over the Hero line.
    std::optional<QString> toolTipAt(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Win, tie and loss (negatives as 0) as shares of their sum in the outcomes' colours.
    static std::array<BarShare, 3> barShares(const Spec& spec);
    // Only a range result goes stale: a hand against a range is never shown out of date.
    static bool isStale(const Spec& spec) { return spec.isOutOfDate && spec.hero.isRange(); }
    static double blockOpacity(const Spec& spec) { return isStale(spec) ? staleOpacity : 1; }
    static QString equityText(const Spec& spec);
    static std::array<LegendItem, 3> legend(const Spec& spec);
    static QString heroText(const Spec& spec);
    static QString methodText(const Spec& spec);
    // The block's layout at a width; the note's place is left to the view.
    static Layout blockLayout(const Spec& spec, double width, double ws);
    static void paintBlock(QPainter& painter, const Spec& spec, const Layout& layout, double ws, Appearance appearance);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeNote();
    double noteTop(double blockHeight) const;

    Spec mSpec;
    std::optional<QString> mCountHelp;
    ControlEnvironment mEnv;
    Note* mNote = nullptr;
};

} // namespace corvane
