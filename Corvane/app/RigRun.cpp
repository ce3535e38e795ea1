/*
 * Holds the process-wide state of rig runs and the hooks for quitting and printing. admits says
 * yes only after setIsolated(true); otherwise it refuses, and prints one notice if the environment
 * has a CORVANE_ variable that is not a known setting.
 */
#include "Corvane/app/RigRun.h"

#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace corvane::RigRun {

namespace {

bool isolatedRun = false;
bool ignoredLinePrinted = false;
std::function<void(const QString&)> lineSink;
std::function<void(int)> quitRun;

} // namespace

bool isSettingName(QStringView name)
{
    static const std::array<QString, 6> settings{u"CORVANE_STORE_URL"_s,   u"CORVANE_DEFAULTS_SUITE"_s,
                                                 u"CORVANE_WINDOW"_s,      u"CORVANE_GALLERY"_s,
                                                 u"CORVANE_RELEASE_URL"_s, u"CORVANE_ANALYTICS_LOG"_s};
    // The match is exact and case-sensitive: a CORVANE_ name absent from this list counts as a rig
    // variable.
    return std::ranges::find(settings, name) != settings.end();
}

bool countsAsRig(QStringView name)
{
    return name.startsWith(u"CORVANE_") && !isSettingName(name);
}

bool hasRigVariable(const QProcessEnvironment& environment)
{
    const QStringList names = environment.keys();
    return std::ranges::any_of(names, [](const QString& name) { return countsAsRig(name); });
}

bool isIsolated()
{
    return isolatedRun;
}

void setIsolated(bool isolated)
{
    isolatedRun = isolated;
}

bool admits(const QProcessEnvironment& environment)
{
    if (isolatedRun)
        return true;
    if (!ignoredLinePrinted && hasRigVariable(environment)) {
        // Set before printing, so a line sink that calls admits again cannot print the notice
        // twice.
        ignoredLinePrinted = true;
        printLine(ignoredLine());
    }
    return false;
}

QString ignoredLine()
{
    return u"[Rigs] ignored: set CORVANE_STORE_URL and CORVANE_DEFAULTS_SUITE to a throwaway library and suite"_s;
}

void forgetIgnoredLine()
{
    // Lets the next refused admits call print the notice again.
    ignoredLinePrinted = false;
}

void quit(int status)
{
    // With no hook set this does nothing, so callers must be ready for it to return.
    if (quitRun)
        quitRun(status);
}

void setQuit(std::function<void(int status)> quit)
{
    quitRun = std::move(quit);
}

void printLine(const QString& line)
{
    // A sink gets the line without the newline that stdout receives.
    if (lineSink) {
        lineSink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    // Redirected output is usually buffered in blocks; flushing lets a reader see each line at
    // once.
    std::fflush(stdout);
}

void setLineSink(std::function<void(const QString&)> sink)
{
    lineSink = std::move(sink);
}

} // namespace corvane::RigRun
