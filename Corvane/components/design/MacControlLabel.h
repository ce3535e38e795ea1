#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace corvane {

// A control's title with an optional explanation under it, both shown verbatim: the title in
// the control text style in the ink colour, the caption in the caption style in the secondary
// colour, 2 pixels apart at every scale. Both wrap to the width they are given and are never
// cut short. Toggles use it as their label.
class MacControlLabel : public QWidget {
    Q_OBJECT

public:
    static constexpr double spacing = 2;

    MacControlLabel(QString title, std::optional<QString> caption, const Theme& theme, QWidget* parent = nullptr);

    const QString& title() const { return mTitle; }
    const std::optional<QString>& caption() const { return mCaption; }

    double ws() const { return mEnv.ws(); }
    // The two texts at the workspace scale.
    WrappedText titleText() const;
    std::optional<WrappedText> captionText() const;
    // The title's line height, for controls that centre an indicator on the first line.
    double titleLineHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    double contentHeight(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mTitle;
    std::optional<QString> mCaption;
    ControlEnvironment mEnv;
};

} // namespace corvane
