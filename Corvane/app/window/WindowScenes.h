#pragma once

#include <QSize>
#include <QString>

namespace corvane {

// The program's three windows: the main window and two single windows that other parts open
// by their identifier.
struct WindowScene {
    // Empty for the main window, which has none.
    QString identifier;
    QString title;
    QSize defaultSize;
    QSize minimumSize;

    bool operator==(const WindowScene&) const = default;
};

namespace WindowScenes {

// 1240 × 860, at least the shape rules' minimum of 949 × 653.69 (whole pixels: 949 × 654).
const WindowScene& main();
// "corvane-settings": 760 × 560, at least 680 × 470.
const WindowScene& settings();
// "component-gallery": 760 × 860.
const WindowScene& gallery();

// The single window with this identifier; nothing for any other text (the main window too).
const WindowScene* find(const QString& identifier);

} // namespace WindowScenes

} // namespace corvane
