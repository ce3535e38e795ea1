#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QSizeF>

namespace corvane {

// A button drawn as its title alone, in the secondary text colour, with padding that takes the
// click too and the focus ring while focused: a sheet's quiet "Done". Its type style and
// padding follow the workspace scale. Space and Return press it.
class PlainTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    PlainTextButton(const QString& title, TypeStyle style, QSizeF padding, const Theme& theme,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyScale();

    TypeStyle mStyle;
    QSizeF mPadding;
    ControlEnvironment mEnv;
};

} // namespace corvane
