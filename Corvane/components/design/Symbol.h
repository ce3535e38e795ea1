/*
 * Names the interface's drawings by enum value and declares what can be done with such a value.
 * symbolResource() gives the resource path of its drawing, symbolImage() a picture tinted for one
 * size, pixel ratio and colour, and paintSymbol() draws it straight into a painter's rectangle.
 * The array allSymbols repeats the enumerators by hand, so the enum and the array have to change
 * together.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <array>
#include <cstdint>

// A forward declaration is enough because paintSymbol() takes the painter by reference; code that
// creates a painter or calls its methods includes <QPainter> itself, as SymbolButton.cpp does.
class QPainter;

namespace corvane {

// The interface's small symbols: our own SVG drawings in black, tinted when drawn.
enum class Symbol : std::uint8_t {
    // Values count up from 0 in this order, so xmark is 1 and minusCircle, the last, is 32. An
    // enumerator put in the middle shifts the numbers of those after it, which matters to code
    // that stores or indexes by the number.
    arrowDownCircle,
    xmark,
    infoCircle,
    chevronRight,
    chevronDown,
    warningTriangleFill,
    line3Horizontal,
    gearshape,
    checkmark,
    plus,
    xmarkCircleFill,
    pin,
    rectangleExpandVertical,
    rectangleCompressVertical,
    arrowCounterclockwise,
    lockFill,
    lockOpen,
    eyeFill,
    eyeSlash,
    ellipsis,
    magnifyingGlass,
    trash,
    trayAndArrowUp,
    folder,
    rectangleStack,
    house,
    circleLefthalfFilled,
    rectangleInsetFilled,
    listBulletRectangle,
    chartBarDocHorizontal,
    squareStack3dUp,
    archivebox,
    minusCircle,
};

// Holds each enumerator once, in the enum's order, for code that has to loop over the symbols. A
// new enumerator needs an entry here and a size one higher. A forgotten entry still compiles,
// while an entry beyond the size does not. With the size raised to 34 and no entry added, the last
// element would be value-initialised to 0, a second arrowDownCircle.
inline constexpr std::array<Symbol, 33> allSymbols{Symbol::arrowDownCircle,
                                                   Symbol::xmark,
                                                   Symbol::infoCircle,
                                                   Symbol::chevronRight,
                                                   Symbol::chevronDown,
                                                   Symbol::warningTriangleFill,
                                                   Symbol::line3Horizontal,
                                                   Symbol::gearshape,
                                                   Symbol::checkmark,
                                                   Symbol::plus,
                                                   Symbol::xmarkCircleFill,
                                                   Symbol::pin,
                                                   Symbol::rectangleExpandVertical,
                                                   Symbol::rectangleCompressVertical,
                                                   Symbol::arrowCounterclockwise,
                                                   Symbol::lockFill,
                                                   Symbol::lockOpen,
                                                   Symbol::eyeFill,
                                                   Symbol::eyeSlash,
                                                   Symbol::ellipsis,
                                                   Symbol::magnifyingGlass,
                                                   Symbol::trash,
                                                   Symbol::trayAndArrowUp,
                                                   Symbol::folder,
                                                   Symbol::rectangleStack,
                                                   Symbol::house,
                                                   Symbol::circleLefthalfFilled,
                                                   Symbol::rectangleInsetFilled,
                                                   Symbol::listBulletRectangle,
                                                   Symbol::chartBarDocHorizontal,
                                                   Symbol::squareStack3dUp,
                                                   Symbol::archivebox,
                                                   Symbol::minusCircle};

// The symbol's resource path (":/icons/xmark.svg").
QString symbolResource(Symbol symbol);

// The symbol at a logical size and pixel ratio in a colour; null when its drawing is missing.
// Each picture is drawn once and kept: a symbol's drawing never changes while the program runs.
QImage symbolImage(Symbol symbol, const QSize& size, double pixelRatio, const QColor& color);

// Draws the symbol into rect in a colour, at the painter's pixel ratio.
void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color);

} // namespace corvane
