#pragma once

class QDBusConnection;
class QProcessEnvironment;

namespace corvane {

// The desktop portal (xdg-desktop-portal), through which Qt's portal platform theme shows the
// desktop's own file chooser, on Wayland and X11 alike.
namespace DesktopPortal {

// Before the application object is made: asks Qt for its portal theme, which sends file
// dialogs to the portal and leaves everything else to the desktop's own theme, unless the
// environment names a theme already.
void requestTheme();

// Whether the theme environment names sends file dialogs to the portal.
bool themeUsesPortal(const QProcessEnvironment& environment);

// Whether a portal's file chooser answers on bus, within a second.
bool fileChooserAnswers(const QDBusConnection& bus);

// Whether a dialog may be the desktop's own: not when the portal theme would send it to a
// portal that does not answer, since Qt then cancels every dialog at once.
bool desktopDialogsWork(const QProcessEnvironment& environment, const QDBusConnection& bus);

} // namespace DesktopPortal

} // namespace corvane
