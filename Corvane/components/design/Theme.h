#pragma once

#include "Corvane/app/AppSettings.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <optional>

namespace corvane {

// The appearance a colour, shadow or mark is drawn in.
enum class Appearance : std::uint8_t { light, dark };

// The application's drawing appearance: forced light or dark, or following the system. Qt 6.4
// has no colour-scheme query: the system's appearance is the desktop's own preference where it
// tells one (setDesktopPrefersDark), else it is read from the lightness of the desktop
// palette's window colour and re-read whenever the application palette changes. While
// the application palette is our own (ApplicationPalette), the desktop's window colour is the
// one kept from before it. Views hold no colours of their own: they ask the theme for its
// appearance when they paint and repaint on appearanceChanged.
class Theme : public QObject {
    Q_OBJECT

public:
    explicit Theme(ThemeMode mode = ThemeMode::system, QObject* parent = nullptr);
    ~Theme() override;

    ThemeMode mode() const { return mMode; }
    // Takes the theme preference (AppSettings::themeModeChanged).
    void setMode(ThemeMode mode);

    Appearance appearance() const { return mAppearance; }
    bool isDark() const { return mAppearance == Appearance::dark; }

    // Dark when the desktop's window colour is dark; light without an application.
    static Appearance systemAppearance();
    // The desktop palette's window colour while the application palette is not the desktop's;
    // none: the application palette is the desktop's.
    static void setDesktopWindowColor(std::optional<QColor> color);
    // The desktop's dark (true) or light (false) preference; none where it tells none. Every
    // theme that follows the system follows a change at once.
    static void setDesktopPrefersDark(std::optional<bool> dark);

signals:
    void appearanceChanged(corvane::Appearance appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    ThemeMode mMode;
    Appearance mAppearance = Appearance::light;
};

} // namespace corvane
