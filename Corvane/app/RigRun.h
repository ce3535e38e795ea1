#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class QProcessEnvironment;

namespace corvane {

// What every developer rig shares: which "CORVANE_" names count as a rig, whether this run
// may let them act, and the plain lines they print.
namespace RigRun {

// The six names that configure a run and never count as a rig.
bool isSettingName(QStringView name);
// A "CORVANE_" name other than the settings.
bool countsAsRig(QStringView name);
bool hasRigVariable(const QProcessEnvironment& environment);

// Rigs open drafts, write fixtures and delete whole libraries: they act only on a throwaway
// library and preferences suite. The application decides once at start-up; false until then.
bool isIsolated();
void setIsolated(bool isolated);

// True in an isolated run. Otherwise false, and when the environment holds a rig variable the
// line saying why they are ignored is printed, once per process.
bool admits(const QProcessEnvironment& environment);
QString ignoredLine();
// Lets admits() print its line again.
void forgetIgnoredLine();

// Ends the run through the quit gate with this exit status; the application sets how. Without
// it nothing happens.
void quit(int status);
void setQuit(std::function<void(int status)> quit);

// One line to standard output, flushed at once so that a script reading it sees it before
// the process ends.
void printLine(const QString& line);
// Where printLine() goes instead of standard output; empty restores it.
void setLineSink(std::function<void(const QString&)> sink);

} // namespace RigRun

} // namespace corvane
