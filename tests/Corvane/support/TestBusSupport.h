#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace bustest {

// The configuration of a session bus of a test's own, written into a folder of the test's:
// the bus listens there and starts only the services added here, never those the system or the
// user's session install (a desktop portal, a screen reader's, a settings service).
class BusConfiguration {
public:
    explicit BusConfiguration(const QString& folder) : mFolder(folder)
    {
        using namespace Qt::StringLiterals;
        QDir().mkpath(mFolder + u"/services"_s);
        const QString escaped = mFolder.toHtmlEscaped();
        QFile config(file());
        mWritten = config.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   config.write((uR"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=)"_s + escaped +
                                 uR"(</listen>
  <auth>EXTERNAL</auth>
  <servicedir>)"_s + escaped + uR"(/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)"_s)
                                    .toUtf8()) > 0;
    }

    // Whether the configuration and its service folder were written.
    bool isWritten() const { return mWritten; }
    QString file() const { return mFolder + QStringLiteral("/bus.conf"); }

    // A service the bus starts the first time a client asks for its name.
    bool addService(const QString& name, const QString& program)
    {
        using namespace Qt::StringLiterals;
        QFile service(mFolder + u"/services/"_s + name + u".service"_s);
        return service.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               service.write((u"[D-BUS Service]\nName="_s + name + u"\nExec="_s + program + u'\n').toUtf8()) > 0;
    }

private:
    QString mFolder;
    bool mWritten = false;
};

} // namespace bustest
