#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace corvane {

// The cross a folder row shows under the pointer, which deletes the folder: an "xmark" on an
// 18-point square that takes clicks over all of it, danger while the pointer is on it and
// tertiary text otherwise. The row paints it and hit-tests its frame.
namespace HomeFolderDeleteCross {

// The style the folder rows' symbols are set in: the cross and the chevrons.
inline constexpr TypeStyle symbolStyle{.size = 11, .lineHeight = 14, .weight = QFont::DemiBold};

// The side of the square frame.
double side(double ws);
// The frame, centred on a point of the row.
QRectF frame(const QPointF& centre, double ws);
// Only while the row is under the pointer and its name is not being edited.
bool shows(bool rowHovered, bool renaming);
const NamedColor& color(bool hovered);
// "Delete “X” and its spots", whatever the folder holds.
QString help(const QString& folderName);
void paint(QPainter& painter, const QRectF& frame, bool hovered, Appearance appearance, double ws);

} // namespace HomeFolderDeleteCross

} // namespace corvane
