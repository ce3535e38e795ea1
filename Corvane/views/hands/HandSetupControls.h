#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPainter;

namespace corvane {

class Theme;

// A row of parts without gaps inside a 1-pixel frame of corner radius 7 × ws, each part on its
// own fill clipped to the frame: the table-size stepper and the ante-format switch.
class HandSetupFramedRow : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 7;

    HandSetupFramedRow(const Theme& theme, double ws, QWidget* parent = nullptr);

    // fill gives the part's fill when it is painted; none leaves the sheet showing.
    void addPart(QWidget* part, std::function<std::optional<NamedColor>()> fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    double mWs;
    std::vector<std::pair<QWidget*, std::function<std::optional<NamedColor>()>>> mParts;
};

// A text button of a framed row: it draws its title centred and, while it has focus from the
// keyboard, the focus ring just inside its edge; the row draws its fill.
template<typename Base>
class HandSetupFramePart : public Base {
public:
    HandSetupFramePart(const QString& title, const Theme& theme, QWidget* parent);

    // The title's font and colour as drawn now.
    std::function<QFont()> font;
    std::function<QColor()> color;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ControlEnvironment mEnv;
};

// The stepper's minus and plus buttons, and the switch's two segments.
using HandSetupStepButton = HandSetupFramePart<QAbstractButton>;
using HandSetupSegment = HandSetupFramePart<QRadioButton>;

extern template class HandSetupFramePart<QAbstractButton>;
extern template class HandSetupFramePart<QRadioButton>;

} // namespace corvane
