#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAbstractButton>
#include <QSizeF>

#include <optional>

namespace corvane {

// A button drawn as its title alone, in the secondary text colour, with padding that takes the
// click too and the focus ring while focused: a sheet's quiet "Done". Its type style and
// padding follow the workspace scale. Space and Return press it. The ring lies 3 pixels in from
// the edge, so a padding of 3 keeps it off the title.
class PlainTextButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Options {
        // The tooltip, kept while the button is switched off.
        std::optional<QString> help;
        // The title's opacity while the button is disabled: a button that stays in view with
        // nothing to do dims; one that is never disabled keeps 1.
        double disabledOpacity = 1;
    };

    PlainTextButton(const QString& title, TypeStyle style, QSizeF padding, const Theme& theme,
                    QWidget* parent = nullptr);
    PlainTextButton(const QString& title, TypeStyle style, QSizeF padding, Options options, const Theme& theme,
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
    Options mOptions;
    ControlEnvironment mEnv;
};

} // namespace corvane
