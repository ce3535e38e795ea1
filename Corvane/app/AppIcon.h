#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

#include <array>

namespace corvane {

// The application's icon, drawn rather than loaded: an accent tile (103/128 of the canvas, with
// rounded corners) holding the brand's rounded square, outlined in white, its lower-right half
// filled.
namespace AppIcon {

// #497169 and white.
QColor markColor();
QColor inkColor();

// The icon on a transparent size × size canvas (RGBA, premultiplied); a null image when the
// size is not positive or the image cannot be made.
QImage render(int size);

// The hicolor theme's usual application icon sizes.
inline constexpr std::array<int, 9> hicolorSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// Every hicolor size, for the windows' icon.
QIcon icon();

// Writes the icon as <themeFolder>/<n>x<n>/apps/<name>.png for every hicolor size (an icon theme
// folder such as ~/.local/share/icons/hicolor). False when a folder or file could not be
// written; the sizes written before stay.
bool writeHicolorIcons(const QString& themeFolder, const QString& name);

} // namespace AppIcon

} // namespace corvane
