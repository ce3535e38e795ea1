/*
 * Wraps a content widget in a top-level window that takes its identifier, title and sizes from a
 * scene description. It paints its own background from the palette and repaints when the theme's
 * appearance changes, so the theme must outlive it.
 */
#include "Corvane/views/main/SceneWindow.h"

#include "Corvane/app/window/WindowScenes.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane {

SceneWindow::SceneWindow(const WindowScene& scene, QWidget* content, const Theme& theme, QWidget* parent)
    : QWidget(parent, Qt::Window), mContent(content), mTheme(theme)
{
    // Runs for each window made; Qt ignores a factory it already has.
    QAccessible::installFactory(accessibleThrough<SceneWindow, QAccessibleWidget, QAccessible::Window>);
    setObjectName(scene.identifier);
    setWindowTitle(scene.title);
    // A default QSize is −1 × −1 and not valid, so such a scene sets no minimum.
    if (scene.minimumSize.isValid())
        setMinimumSize(scene.minimumSize);
    resize(scene.defaultSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SceneWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mTheme.appearance()));
}

} // namespace corvane
