/*
 * Gives the geometry, colour, tooltip text and drawing of a folder row's delete cross as free
 * functions that keep no state. The caller passes in the hover and rename state and the scale on
 * each call.
 */
#include "Corvane/views/home/HomeFolderDeleteCross.h"

#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/SymbolButton.h"

#include <QPainter>

namespace corvane::HomeFolderDeleteCross {

using namespace Qt::StringLiterals;

namespace {

// Points at scale 1.
constexpr double frameSide = 18;

} // namespace

double side(double ws)
{
    return frameSide * ws;
}

QRectF frame(const QPointF& centre, double ws)
{
    // A centre of (100, 20) at scale 1.5 gives a side of 27 and a frame starting at (86.5, 6.5).
    const double s = side(ws);
    return {centre.x() - s / 2, centre.y() - s / 2, s, s};
}

bool shows(bool rowHovered, bool renaming)
{
    return rowHovered && !renaming;
}

const NamedColor& color(bool hovered)
{
    return hovered ? Palette::danger : Palette::textTertiary;
}

QString help(const QString& folderName)
{
    return u"Delete “"_s + folderName + u"” and its spots"_s;
}

void paint(QPainter& painter, const QRectF& frame, bool hovered, Appearance appearance, double ws)
{
    // Only the frame's centre is used: the symbol's side comes from its type style, so the frame's
    // size does not change the drawn cross.
    const double s = SymbolButton::side(symbolStyle, ws);
    const QRectF symbol(frame.center().x() - s / 2, frame.center().y() - s / 2, s, s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, Symbol::xmark, symbol, color(hovered).resolve(appearance));
    painter.restore();
}

} // namespace corvane::HomeFolderDeleteCross
