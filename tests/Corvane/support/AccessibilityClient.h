#pragma once

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::test {

// Runs the accessibility client (tests/Corvane/support/atspi_client.py) on one command while this
// process's event loop goes on, so that its questions to this process's own windows get answers.
// Gives its output, and a failure for a status other than 0. CORVANE_SOURCE_DIR is the test
// suite's definition of the source folder.
inline QString askAccessibilityClient(const QStringList& command)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&client, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // Debian's own Python, which has pyatspi, whatever else is first on the path.
    client.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(CORVANE_SOURCE_DIR "/tests/Corvane/support/atspi_client.py")} + command);
    if (client.state() != QProcess::NotRunning)
        loop.exec();
    const QString output = QString::fromLocal8Bit(client.readAll()).trimmed();
    EXPECT_EQ(client.state(), QProcess::NotRunning) << command.join(u' ').toStdString();
    EXPECT_EQ(client.exitCode(), 0) << command.join(u' ').toStdString() << ": " << output.toStdString()
                                    << (output.contains(QStringLiteral("No module named 'pyatspi'")) ||
                                                client.error() == QProcess::FailedToStart
                                            ? "\npython3-pyatspi is missing: scripts/setup.sh installs it"
                                            : "");
    return output;
}

} // namespace corvane::test
