/*
 * Chooses Qt's platform theme through an environment variable and finds out whether file dialogs
 * can rely on the portal. The environment tells whether the portal is used at all, and a D-Bus
 * call tells whether it answers. desktopDialogsWork() joins the two.
 */
#include "Corvane/platform/DesktopPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QString>

using namespace Qt::StringLiterals;

namespace corvane::DesktopPortal {

namespace {

constexpr char themeVariable[] = "QT_QPA_PLATFORMTHEME";

} // namespace

void requestTheme()
{
    // A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty(themeVariable))
        qputenv(themeVariable, "xdgdesktopportal");
}

bool themeUsesPortal(const QProcessEnvironment& environment)
{
    // The names Qt's portal theme answers to.
    const QString theme = environment.value(QString::fromLatin1(themeVariable));
    return theme == u"xdgdesktopportal"_s || theme == u"flatpak"_s || theme == u"snap"_s;
}

bool fileChooserAnswers(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusMessage question =
        QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    question << u"org.freedesktop.portal.FileChooser"_s << u"version"_s;
    // Any reply will do, whatever version it names; an error or a timeout means no. The calling
    // thread waits meanwhile.
    return bus.call(question, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
}

bool desktopDialogsWork(const QProcessEnvironment& environment, const QDBusConnection& bus)
{
    // With another theme the bus is not asked, which spares the wait.
    return !themeUsesPortal(environment) || fileChooserAnswers(bus);
}

} // namespace corvane::DesktopPortal
