#include "Corvane/app/menu/MenuAvailability.h"

#include "Corvane/app/MenuServices.h"
#include "Corvane/app/OpenSheets.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace corvane {

namespace {

bool isSheetWidget(const QWidget& widget)
{
    return widget.windowModality() == Qt::WindowModal || widget.windowType() == Qt::Sheet;
}

bool isSheetWindow(const QWindow& window)
{
    return window.modality() == Qt::WindowModal || window.type() == Qt::Sheet;
}

} // namespace

MenuAvailability MenuAvailability::snapshot(const MenuTabs& tabs, const QWidget* window)
{
    MenuAvailability availability;
    availability.spotInFront = tabs.hasActiveSpot();
    availability.spotTabs = tabs.spotTabCount();
    availability.tabsWindowInFront = window && window->isActiveWindow() && !hasOpenSheet(window);
    return availability;
}

bool hasOpenSheet(const QWidget* window)
{
    if (!window)
        return false;
    // One of our own sheets drawn inside the window.
    if (OpenSheets::shared().count(window) > 0)
        return true;
    // A dialog opened on the window, or on a widget inside it.
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const QWidget* parent = widget->parentWidget();
        if (widget != window && widget->isVisible() && parent && parent->window() == window && isSheetWidget(*widget))
            return true;
    }
    // A window that names this one its transient parent without being its child.
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return false;
    for (const QWindow* other : QGuiApplication::allWindows())
        if (other != handle && other->isVisible() && other->transientParent() == handle && isSheetWindow(*other))
            return true;
    return false;
}

} // namespace corvane
