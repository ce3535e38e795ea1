/*
 * Runs a private D-Bus daemon and a settings portal played by the test, and checks how the
 * portal's colour scheme reaches the appearance of a Theme. A value travels from the fake portal
 * over the bus to DesktopColorScheme, whose changed signal runs followScheme, which sets the
 * preference that Theme objects share. Client and portal live on the same thread, so replies and
 * signals move only while QTest::qWaitFor runs the event loop. The bus has to be up before
 * anything connects, and what it serves is registered before the client is made.
 */
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/DesktopColorScheme.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A session bus of the test's own, from a configuration that knows no service folders, so no
// desktop service of the machine starts on it; ended with the test.
class ColorSchemeBus {
public:
    // Each early return leaves mAddress empty, which is how isRunning tells that the bus failed to
    // start.
    ColorSchemeBus()
    {
        const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_s);
        if (daemon.isEmpty() || !mFolder.isValid())
            return;
        QFile config(mFolder.filePath(u"bus.conf"_s));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // With unix:dir the daemon picks a socket name of its own inside the temporary folder, so
        // its address can't be worked out here and has to be read from its output.
        config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
                     mFolder.path().toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        // Closing writes out what is still buffered, so the daemon reads a complete configuration.
        config.close();
        // With --nofork the daemon stays the very process that mDaemon holds, so the destructor's
        // terminate reaches it.
        mDaemon.start(daemon, {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--print-address=1"_s});
        if (!mDaemon.waitForStarted(5000))
            return;
        // The address may arrive in pieces; its closing newline shows that it is whole. A wait
        // that brings nothing within five seconds ends the loop too.
        while (!mAddress.contains(u'\n') && mDaemon.waitForReadyRead(5000))
            mAddress += QString::fromLocal8Bit(mDaemon.readAllStandardOutput());
        mAddress = mAddress.trimmed();
    }
    // Qt keeps connections by name for the whole process, and connectToBus hands back an existing
    // one of the same name. Both bus tests use "app", so without this the second would get the
    // first one's connection to an ended daemon.
    ~ColorSchemeBus()
    {
        for (const QString& name : mConnections)
            QDBusConnection::disconnectFromBus(name);
        mDaemon.terminate();
        mDaemon.waitForFinished(5000);
    }

    bool isRunning() const { return !mAddress.isEmpty(); }
    // Each name is remembered for the destructor. Declare the bus before the objects that use its
    // connections, so that they are destroyed first.
    QDBusConnection connect(const QString& name)
    {
        mConnections.append(name);
        return QDBusConnection::connectToBus(mAddress, name);
    }

private:
    // Holds the configuration and the socket; declared before mDaemon, so it is removed after the
    // process object is gone.
    QTemporaryDir mFolder;
    QProcess mDaemon;
    QString mAddress;
    QStringList mConnections;
};

// The settings portal as far as the appearance's colour scheme: Read answers the value set,
// doubly wrapped as the portal does, and a change is sent as its SettingChanged signal.
class FakeSettingsPortal final : public QDBusVirtualObject {
public:
    static inline const QString path = u"/org/freedesktop/portal/desktop"_s;
    static inline const QString interface = u"org.freedesktop.portal.Settings"_s;

    explicit FakeSettingsPortal(std::uint32_t scheme) : mScheme(scheme) {}

    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // False leaves the message unhandled by this object, so only Read on the settings
        // interface is answered here.
        if (message.interface() != interface || message.member() != u"Read"_s)
            return false;
        const QVariantList asked = message.arguments();
        // QList's value() gives an invalid QVariant past the end, so a call with too few arguments
        // also ends in the error reply.
        if (asked.value(0) != u"org.freedesktop.appearance"_s || asked.value(1) != u"color-scheme"_s) {
            connection.send(message.createErrorReply(u"org.freedesktop.portal.Error.NotFound"_s, u"no such key"_s));
            return true;
        }
        // The scheme goes into one D-Bus variant here and that into a second one below.
        // SettingChanged in change() carries a single wrapping, so a client has to unwrap the two
        // differently.
        const QVariant inner = QVariant::fromValue(QDBusVariant(QVariant::fromValue(mScheme)));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }

    void change(QDBusConnection& connection, std::uint32_t scheme)
    {
        // Stored before the signal is sent, so a Read that follows the signal gets the same value.
        mScheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, u"SettingChanged"_s);
        signal << u"org.freedesktop.appearance"_s << u"color-scheme"_s
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
        connection.send(signal);
    }

private:
    std::uint32_t mScheme;
};

class DesktopColorSchemeTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The preference is set through a static call and would otherwise carry over into later
        // tests.
        Theme::setDesktopPrefersDark(std::nullopt);
        GuiTest::TearDown();
    }
};

// As the application hooks the two up.
void followScheme(const DesktopColorScheme& scheme)
{
    // No answer and an answer of none both clear the preference; otherwise dark gives true and
    // light gives false.
    const std::optional<DesktopColorScheme::Preference>& preference = scheme.preference();
    if (!preference || *preference == DesktopColorScheme::Preference::none)
        Theme::setDesktopPrefersDark(std::nullopt);
    else
        Theme::setDesktopPrefersDark(*preference == DesktopColorScheme::Preference::dark);
}

} // namespace

// Preference::none is a value the portal gave, while std::nullopt means no usable value: 0 gives
// the first, 3 the second.
TEST(DesktopColorSchemeValues, ThePortalsThreeValuesAreItsPreferencesAndOthersNone)
{
    using Preference = DesktopColorScheme::Preference;
    EXPECT_EQ(DesktopColorScheme::fromPortal(0), Preference::none);
    EXPECT_EQ(DesktopColorScheme::fromPortal(1), Preference::dark);
    EXPECT_EQ(DesktopColorScheme::fromPortal(2), Preference::light);
    EXPECT_EQ(DesktopColorScheme::fromPortal(3), std::nullopt);
}

TEST_F(DesktopColorSchemeTest, SystemFollowsThePortalsDarkAndThenItsChangeToLightWithoutARestart)
{
    ColorSchemeBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-daemon is missing: scripts/setup.sh installs it";
    QDBusConnection serving = bus.connect(u"portal"_s);
    FakeSettingsPortal portal(1);
    // The object is registered before the service name, so a client that finds the name finds the
    // object behind it.
    ASSERT_TRUE(serving.registerVirtualObject(FakeSettingsPortal::path, &portal));
    ASSERT_TRUE(serving.registerService(u"org.freedesktop.portal.Desktop"_s));

    Theme system(ThemeMode::system);
    // Serves as the control: a theme with a fixed mode must stay light while the portal says dark.
    Theme light(ThemeMode::light);
    DesktopColorScheme scheme(bus.connect(u"app"_s));
    QObject::connect(&scheme, &DesktopColorScheme::changed, [&] { followScheme(scheme); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.preference().has_value(); }, 10000));
    EXPECT_EQ(scheme.preference(), DesktopColorScheme::Preference::dark);
    EXPECT_EQ(system.appearance(), Appearance::dark);
    EXPECT_EQ(light.appearance(), Appearance::light);

    // Counting starts once dark has arrived, so the one change expected below is that from dark to
    // light.
    int changes = 0;
    QObject::connect(&system, &Theme::appearanceChanged, [&] { ++changes; });
    portal.change(serving, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.preference() == DesktopColorScheme::Preference::light; }, 10000));
    EXPECT_EQ(system.appearance(), Appearance::light);
    EXPECT_EQ(changes, 1);

    // No preference: the palette's rule decides again, as without a portal.
    portal.change(serving, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.preference() == DesktopColorScheme::Preference::none; }, 10000));
    // Compared with the palette's own result, since that may be dark or light depending on where
    // the test runs.
    EXPECT_EQ(system.appearance(), Theme::systemAppearance());
    // The portal object is destroyed before the connection's handle, so its path is taken off the
    // bus first.
    serving.unregisterObject(FakeSettingsPortal::path);
}

TEST_F(DesktopColorSchemeTest, WithoutAPortalThereIsNoPreferenceAndThePaletteRuleHolds)
{
    ColorSchemeBus bus;
    ASSERT_TRUE(bus.isRunning()) << "dbus-daemon is missing: scripts/setup.sh installs it";
    DesktopColorScheme scheme(bus.connect(u"app"_s));
    bool changed = false;
    QObject::connect(&scheme, &DesktopColorScheme::changed, [&] { changed = true; });
    // With no portal there is no changed signal to wait for, so the test waits for the question to
    // be over before it checks that nothing was reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scheme.isSettled(); }, 10000));
    EXPECT_FALSE(changed);
    EXPECT_EQ(scheme.preference(), std::nullopt);
    Theme system(ThemeMode::system);
    EXPECT_EQ(system.appearance(), Theme::systemAppearance());

    // A name that was never connected gives a closed connection. Here the scheme must be settled
    // straight from construction, with no event loop run in between.
    DesktopColorScheme disconnected(QDBusConnection(u"never-connected"_s));
    EXPECT_TRUE(disconnected.isSettled());
    EXPECT_EQ(disconnected.preference(), std::nullopt);
}
