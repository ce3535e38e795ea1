#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"

#include <QAbstractButton>
#include <QSizeF>

#include <functional>

namespace corvane {

struct TypeStyle;

// A plain-style button that shows one symbol and nothing else: the crosses and icons of
// block title rows, tabs and banners. Its measures are functions of the workspace scale, so
// a caller that draws at a fixed scale passes ones that ignore it. It is dimmed while
// pressed, draws no bezel and takes clicks over its whole frame.
class SymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        Symbol symbol = Symbol::xmark;
        NamedColor color;
        std::function<double(double ws)> side;  // the symbol's square
        std::function<QSizeF(double ws)> frame; // the clickable frame; none: the symbol's square
    };

    SymbolButton(Look look, const Theme& theme, QWidget* parent = nullptr);

    // The square of a symbol set in a text style at a workspace scale: a little taller than
    // the text's size, as a symbol glyph of that size is. Like the text, it keeps its base
    // size below scale 1.
    static double side(const TypeStyle& style, double ws);

    const Look& look() const { return mLook; }
    void setLook(Look look);
    // Tooltip (as plain text) and accessible name.
    void setHelp(const QString& toolTip, const QString& accessibleName);

    double ws() const { return mEnv.ws(); }
    QSizeF frameSize() const;
    // The symbol's square, centred in the frame unless a subclass places it.
    virtual QRectF symbolRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look mLook;
    ControlEnvironment mEnv;
};

} // namespace corvane
