/*
 * Puts the design's colours on the application and its tooltips while remembering the desktop's
 * own. Appearance changes go straight to apply. A desktop theme change goes through eventFilter to
 * a delayed readDesktop, which briefly restores the desktop's palette, reads its window colour and
 * then calls apply. The desktop's colours can be read only while ours are off, so the order of
 * steps matters throughout.
 */
#include "Corvane/components/design/ApplicationPalette.h"

#include "Corvane/components/design/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QToolTip>

namespace corvane {

namespace {

// All covers the active, inactive and disabled groups, so colours stay the same when a window
// loses focus.
void setRole(QPalette& palette, QPalette::ColorRole role, const NamedColor& color, Appearance appearance)
{
    palette.setColor(QPalette::All, role, color.resolve(appearance));
}

} // namespace

ApplicationPalette::ApplicationPalette(Theme& theme, QObject* parent)
    : QObject(parent), mTheme(theme), mDesktopToolTips(QToolTip::palette())
{
    // Must come before apply, after which the application palette is ours and no longer the
    // desktop's.
    Theme::setDesktopWindowColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    connect(&mTheme, &Theme::appearanceChanged, this, &ApplicationPalette::apply);
    // A desktop theme change reaches every window as ThemeChange.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    apply();
}

ApplicationPalette::~ApplicationPalette()
{
    Theme::setDesktopWindowColor(std::nullopt);
    // A palette without roles of its own takes every colour from the desktop's.
    QApplication::setPalette(QPalette());
    QToolTip::setPalette(mDesktopToolTips);
}

QPalette ApplicationPalette::palette(Appearance appearance)
{
    QPalette palette;
    const auto set = [&](QPalette::ColorRole role, const NamedColor& color) {
        setRole(palette, role, color, appearance);
    };
    set(QPalette::Window, Palette::windowBackground);
    set(QPalette::WindowText, Palette::textPrimary);
    set(QPalette::Base, Palette::surface);
    set(QPalette::AlternateBase, Palette::surfaceSunken);
    set(QPalette::Text, Palette::textPrimary);
    set(QPalette::Button, Palette::surface);
    set(QPalette::ButtonText, Palette::textPrimary);
    set(QPalette::BrightText, Palette::pureWhite);
    set(QPalette::Highlight, Palette::accent);
    set(QPalette::HighlightedText, Palette::onAccent);
    set(QPalette::Link, Palette::accent);
    set(QPalette::LinkVisited, Palette::accentStrong);
    set(QPalette::Light, Palette::surface);
    set(QPalette::Midlight, Palette::surfaceHover);
    set(QPalette::Mid, Palette::border);
    set(QPalette::Dark, Palette::borderDashed);
    set(QPalette::Shadow, Palette::border);
    set(QPalette::PlaceholderText, Palette::textTertiary);
    set(QPalette::ToolTipBase, Palette::windowBackground);
    set(QPalette::ToolTipText, Palette::textPrimary);
    // Runs after the roles are set, because setRole also writes the disabled group and would
    // overwrite these colours.
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Palette::textTertiary.resolve(appearance));
    return palette;
}

bool ApplicationPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ThemeChange && !mReadPending) {
        // Every window gets one; the desktop's palette is read once they are through.
        mReadPending = true;
        // A zero timer fires once control is back in the event loop; with this object as context,
        // it is dropped if the object goes first.
        QTimer::singleShot(0, this, &ApplicationPalette::readDesktop);
    }
    // The filter only watches, so the event still reaches its window.
    return QObject::eventFilter(watched, event);
}

void ApplicationPalette::apply()
{
    // An appearance change during readDesktop must not put our palette back before the desktop's
    // is read; readDesktop calls apply itself at the end.
    if (mReading)
        return;
    const QPalette colours = palette(mTheme.appearance());
    QApplication::setPalette(colours);
    // Tooltips keep a palette of their own, which the application palette does not reach.
    QToolTip::setPalette(colours);
}

void ApplicationPalette::readDesktop()
{
    // Cleared first, so a theme change arriving from here on schedules another read.
    mReadPending = false;
    // While the desktop's palette is the application's, the theme reads System from it.
    mReading = true;
    Theme::setDesktopWindowColor(std::nullopt);
    QApplication::setPalette(QPalette());
    Theme::setDesktopWindowColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
    mReading = false;
    apply();
}

} // namespace corvane
