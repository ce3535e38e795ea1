/*
 * Works out whether the application draws light or dark and tells views when that changes. The
 * live themes, the desktop's preference and its kept window colour are process-wide state, and
 * each theme caches the outcome for its own mode. Palette events, mode changes and preference
 * changes all end in update(), which emits only when the outcome differs.
 */
#include "Corvane/components/design/Theme.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <vector>

namespace corvane {

namespace {

std::vector<Theme*>& liveThemes()
{
    static std::vector<Theme*> themes;
    return themes;
}

std::optional<bool>& desktopPrefersDark()
{
    static std::optional<bool> dark;
    return dark;
}

} // namespace

Theme::Theme(ThemeMode mode, QObject* parent) : QObject(parent), mMode(mode)
{
    liveThemes().push_back(this);
    // The application object receives ApplicationPaletteChange itself.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    update();
}

Theme::~Theme()
{
    std::erase(liveThemes(), this);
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
    // Without a GUI application there is no palette to read, so this test comes before
    // QGuiApplication::palette().
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Appearance::light;
    if (const std::optional<bool> dark = desktopPrefersDark())
        return *dark ? Appearance::dark : Appearance::light;
    const QColor window =
        desktopWindowColor().value_or(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    // Lightness runs from 0 to 255: a window colour of 240 gives light, one of 40 gives dark.
    return window.lightness() < 128 ? Appearance::dark : Appearance::light;
}

// Only stores the colour; a theme takes it in at its next update.
void Theme::setDesktopWindowColor(std::optional<QColor> color)
{
    desktopWindowColor() = color;
}

void Theme::setDesktopPrefersDark(std::optional<bool> dark)
{
    if (dark == desktopPrefersDark())
        return;
    desktopPrefersDark() = dark;
    // The loop walks a copy, so a slot that constructs another theme on appearanceChanged cannot
    // invalidate the iteration.
    for (Theme* theme : std::vector<Theme*>(liveThemes()))
        theme->update();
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
