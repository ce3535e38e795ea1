#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvane {

class MacControlLabel;

// A checkbox or a switch with a MacControlLabel: title and optional caption. It changes the
// setting only through its binding: a click or Space writes the opposite of what the binding
// holds, and the toggle then shows what the binding answers. Without a shown label the
// control stands alone, and the label still names it.
class MacToggle : public QAbstractButton {
    Q_OBJECT

public:
    // `switch` is a keyword, so that case is switch_.
    enum class Kind : std::uint8_t { checkbox, switch_ };

    struct Options {
        QString label;
        Kind kind;
        MacControlSize size;
        std::optional<QString> caption;
        bool showsLabel;
        bool isEnabled;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;
    };

    // The space between the indicator and the label.
    static constexpr double labelGap = 6;

    MacToggle(Binding<bool> isOn, Options options, const Theme& theme, QWidget* parent = nullptr);

    const Options& options() const { return mOptions; }
    void setOptions(Options options);
    // Shows what the binding holds now, after the caller changed it.
    void refresh();

    // The checkbox's or the switch's size at a control size; like the other controls' metrics
    // it grows with the label's text above scale 1.
    static QSizeF indicatorSize(Kind kind, MacControlSize size, double ws = 1);
    // Where the indicator sits: before the label for a checkbox, after it for a switch, level
    // with the label's first line.
    QRectF indicatorRect() const;
    // The label, or null for a toggle whose label is not shown.
    MacControlLabel* label() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF indicatorSize() const { return indicatorSize(mOptions.kind, mOptions.size, mEnv.ws()); }
    void apply();
    void placeLabel();
    void updateRing();
    double labelWidth(double width) const;
    double firstLineHeight() const;
    void paintCheckbox(QPainter& painter, const QRectF& box);
    void paintSwitch(QPainter& painter, const QRectF& track);

    Binding<bool> mIsOn;
    Options mOptions;
    ControlEnvironment mEnv;
    MacControlLabel* mLabel = nullptr;
};

} // namespace corvane
