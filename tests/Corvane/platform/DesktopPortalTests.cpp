/*
 * Checks when the desktop's file dialogs can be relied on: which theme names lead to the portal,
 * and whether a file chooser answers there. The theme tests need only environment values, while
 * the dialog test starts a private bus and asks first without a portal, then with one. Asking and
 * serving use separate connections, and the fake portal handles its messages on a second thread,
 * which must be stopped before the test returns.
 */
#include "Corvane/platform/DesktopPortal.h"
#include "tests/Corvane/support/ChildProcessSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/StartupTestSupport.h"
#include "tests/Corvane/support/TestBusSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A null theme leaves the variable out altogether, while an empty but non-null one is put in as an
// empty value. The tests use both.
QProcessEnvironment withTheme(const QString& theme)
{
    QProcessEnvironment environment;
    if (!theme.isNull())
        environment.insert(u"QT_QPA_PLATFORMTHEME"_s, theme);
    return environment;
}

// A session bus of the test's own, ended with the test. It starts no service, so whatever
// answers on it is the test's.
class PrivateBus {
public:
    PrivateBus()
    {
        // Both members are initialised before this body runs. Returning here leaves mAddress
        // empty, so isRunning is false.
        if (mProgram.isEmpty() || !mConfiguration.isWritten())
            return;
        mDaemon.start(mProgram, {u"--config-file="_s + mConfiguration.file(), u"--nofork"_s, u"--print-address=1"_s});
        if (!mDaemon.waitForStarted(5000))
            return;
        // Reads on until the newline that ends the printed address, as one read may bring only
        // part of it.
        while (!mAddress.contains(u'\n') && mDaemon.waitForReadyRead(5000))
            mAddress += QString::fromLocal8Bit(mDaemon.readAllStandardOutput());
        mAddress = mAddress.trimmed();
    }
    ~PrivateBus()
    {
        // Frees the names in Qt's process-wide table before the daemon goes, so a later bus can
        // use them again.
        for (const QString& name : mConnections)
            QDBusConnection::disconnectFromBus(name);
        mDaemon.terminate();
        mDaemon.waitForFinished(5000);
    }

    // Kept apart from isRunning so that a failed test can tell a missing program from a daemon
    // that did not start.
    bool isInstalled() const { return !mProgram.isEmpty(); }
    bool isRunning() const { return !mAddress.isEmpty(); }
    QDBusConnection connect(const QString& name)
    {
        mConnections.append(name);
        return QDBusConnection::connectToBus(mAddress, name);
    }

private:
    QString mProgram = childtest::installedProgram(u"dbus-daemon"_s);
    // Must stay above mConfiguration, which is built from this folder's path; members are
    // initialised in the order they are declared.
    QTemporaryDir mFolder;
    bustest::BusConfiguration mConfiguration{mFolder.path()};
    QProcess mDaemon;
    QString mAddress;
    QStringList mConnections;
};

// The portal's file chooser as far as its version, answered on a thread of its own so that a
// blocking question from the test's thread gets its reply.
class FakeFileChooserPortal final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Only the member and the first argument are compared, so a Get for whatever property of
        // the file chooser interface is answered with 3. Other messages are left unhandled.
        if (message.member() != u"Get"_s || message.arguments().value(0) != u"org.freedesktop.portal.FileChooser"_s)
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(3u))));
        return true;
    }
};

class DesktopPortalTest : public GuiTest {};

} // namespace

TEST(DesktopPortalThemeTest, ThePortalThemeIsAskedForOnlyWhereNoThemeIsNamed)
{
    for (const char* named : {"", "kde"}) {
        SCOPED_TRACE(named);
        // Declared inside the loop, so each turn starts from its own value and not from what
        // requestTheme set in the turn before.
        startuptest::ScopedVariable theme("QT_QPA_PLATFORMTHEME", named);
        DesktopPortal::requestTheme();
        // For an empty name *named is the terminating zero, so the portal theme is expected; "kde"
        // has to come back unchanged.
        EXPECT_EQ(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"),
                  *named ? QString::fromLatin1(named) : u"xdgdesktopportal"_s);
    }
}

TEST(DesktopPortalThemeTest, OnlyTheNamesOfQtsPortalThemeSendDialogsToThePortal)
{
    for (const QString& theme : {u"xdgdesktopportal"_s, u"flatpak"_s, u"snap"_s})
        EXPECT_TRUE(DesktopPortal::themeUsesPortal(withTheme(theme))) << theme.toStdString();
    for (const QString& theme : {QString(), u""_s, u"gtk3"_s, u"kde"_s})
        EXPECT_FALSE(DesktopPortal::themeUsesPortal(withTheme(theme))) << theme.toStdString();
}

TEST_F(DesktopPortalTest, DesktopDialogsWorkUnlessThePortalThemeHasNoPortalToAsk)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isInstalled()) << "dbus-daemon is missing: scripts/setup.sh installs it";
    ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start on the test's own configuration";
    const QDBusConnection asking = bus.connect(u"asking"_s);
    ASSERT_TRUE(asking.isConnected());
    // Never opened under this name, so it stands for a session without a bus.
    const QDBusConnection disconnected(u"never-connected"_s);

    EXPECT_FALSE(DesktopPortal::fileChooserAnswers(asking)) << "no portal on the bus yet";
    EXPECT_FALSE(DesktopPortal::fileChooserAnswers(disconnected));
    // Of these three the only false one: the portal theme is named and nobody answers. A different
    // theme, or none, doesn't depend on the portal, so the last holds even without a connection.
    EXPECT_FALSE(DesktopPortal::desktopDialogsWork(withTheme(u"xdgdesktopportal"_s), asking));
    EXPECT_TRUE(DesktopPortal::desktopDialogsWork(withTheme(u"gtk3"_s), asking));
    EXPECT_TRUE(DesktopPortal::desktopDialogsWork(withTheme(QString()), disconnected));

    QThread portalThread;
    portalThread.start();
    FakeFileChooserPortal portal;
    // Moved before it is registered, so from its first message on the portal is served by the
    // other thread's event loop.
    portal.moveToThread(&portalThread);
    QDBusConnection serving = bus.connect(u"serving"_s);
    ASSERT_TRUE(serving.registerVirtualObject(u"/org/freedesktop/portal/desktop"_s, &portal));
    ASSERT_TRUE(serving.registerService(u"org.freedesktop.portal.Desktop"_s));

    EXPECT_TRUE(DesktopPortal::fileChooserAnswers(asking));
    EXPECT_TRUE(DesktopPortal::desktopDialogsWork(withTheme(u"xdgdesktopportal"_s), asking));
    // The order matters: first no new messages, then the thread's loop ends, then the wait. The
    // portal is then destroyed with no thread running its code, and destroying a QThread that
    // still runs would abort the program.
    serving.unregisterObject(u"/org/freedesktop/portal/desktop"_s);
    portalThread.quit();
    portalThread.wait();
}
