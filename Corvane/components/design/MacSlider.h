#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

// A slider for whole-number settings, with an optional name before it and an optional value
// text after it in a column as wide as the widest value, so the row does not jump while the
// value changes. It stores only whole numbers inside its bounds (or a fractional bound
// itself) and reports drags through onEditingChanged. Arrow keys step by one, Page Up and
// Page Down by a tenth of the range, Home and End go to the bounds.
class MacSlider : public QWidget {
    Q_OBJECT

public:
    // A closed range: both bounds belong to it.
    struct Bounds {
        double lower = 0;
        double upper = 0;

        bool operator==(const Bounds&) const = default;
    };

    struct Options {
        Bounds bounds;
        QString name; // the accessible name, whether or not it shows
        bool showsName;
        std::optional<QString> valueText;   // shown verbatim after the track
        std::optional<QString> widestValue; // sizes the value column
        MacControlSize size;
        std::optional<double> trackWidth; // at scale 1; none: as wide as the row allows
        bool isEnabled;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;
    };

    struct Spec {
        QString name;
        Bounds bounds;
        double value = 0;
        MacControlSize size = MacControlSize::regular;
        bool showsName = false;
        std::optional<QString> valueText;
        std::optional<QString> widestValue;
        std::optional<double> trackWidth;
        bool isEnabled = true;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;

        bool operator==(const Spec&) const = default;
    };

    // The gap between the name, the track and the value column, at scale 1.
    static constexpr double gap = 8;

    MacSlider(Binding<double> value, Options options, std::function<void(bool)> onEditingChanged, const Theme& theme,
              QWidget* parent = nullptr);

    // Made from the options and the bound value each time it is asked.
    Spec spec() const;
    void setOptions(Options options);
    // Shows what the binding holds now, after the caller changed it.
    void refresh();

    // What the slider stores for a proposed value: rounded to the nearest whole number, halves
    // away from zero, then raised to the lower bound and lowered to the upper bound.
    static double storedValue(double proposed, const Bounds& bounds);
    // The value column's width: the widest value, else the value text, in the control text
    // style with fixed-width digits, rounded up to a whole pixel.
    static std::optional<double> valueColumnWidth(const std::optional<QString>& valueText,
                                                  const std::optional<QString>& widestValue, double scale);

    double ws() const { return mEnv.ws(); }
    QRectF nameRect() const;
    QRectF trackRect() const;
    QRectF knobRect() const;
    // The value text's column; none without a value text.
    std::optional<QRectF> valueRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Accessible;

    void apply();
    void updateRing();
    void propose(double value);
    void dragTo(double x);
    double nameWidth() const;
    double knobDiameter() const;
    double rowHeight() const;

    Binding<double> mValue;
    Options mOptions;
    std::function<void(bool)> mOnEditingChanged;
    ControlEnvironment mEnv;
    bool mDragging = false;
};

} // namespace corvane
