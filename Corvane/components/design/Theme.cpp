#include "Corvane/components/design/Theme.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace corvane {

Theme::Theme(ThemeMode mode, QObject* parent) : QObject(parent), mMode(mode)
{
    // The application object receives ApplicationPaletteChange itself.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    update();
}

void Theme::setMode(ThemeMode mode)
{
    mMode = mode;
    update();
}

namespace {

std::optional<QColor>& desktopWindowColor()
{
    static std::optional<QColor> color;
    return color;
}

} // namespace

Appearance Theme::systemAppearance()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Appearance::light;
    const QColor window =
        desktopWindowColor().value_or(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    return window.lightness() < 128 ? Appearance::dark : Appearance::light;
}

void Theme::setDesktopWindowColor(std::optional<QColor> color)
{
    desktopWindowColor() = color;
}

bool Theme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Theme::update()
{
    Appearance next = Appearance::light;
    switch (mMode) {
    case ThemeMode::system: next = systemAppearance(); break;
    case ThemeMode::light: next = Appearance::light; break;
    case ThemeMode::dark: next = Appearance::dark; break;
    }
    if (next == mAppearance)
        return;
    mAppearance = next;
    emit appearanceChanged(mAppearance);
}

} // namespace corvane
