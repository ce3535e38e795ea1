#pragma once

#include <QString>

#include <memory>

class QProcessEnvironment;

namespace corvane {

class KeyValueStore;
class Preferences;

// The one preferences domain of the process: every preference of every part is read and
// written there. A developer run can point it at an isolated suite with
// CORVANE_DEFAULTS_SUITE, so that it never touches the user's own preferences.
namespace AppDefaults {

struct Domain {
    std::unique_ptr<Preferences> preferences;
    bool isIsolated = false;
};

// Chooses the domain for this environment. A suite is the file "<name>.conf" in configFolder;
// the standard domain is "Corvane/Corvane.conf" there. A value of CORVANE_DEFAULTS_SUITE that
// is not a suite name gives the standard domain; a suite file that cannot be read is set aside
// as "<file>.damaged-<time>" and the suite starts afresh, so a named suite never writes the
// user's own domain.
Domain make(const QProcessEnvironment& environment, const QString& configFolder);

// Letters, digits, ".", "_" and "-", 1 to 64 of them: a file name that stays in its folder.
bool isSuiteName(const QString& name);

// The process-wide domain, chosen from the process environment at first use.
Preferences& defaults();
bool isIsolated();

// The engine's stored values, kept in defaults().
KeyValueStore& keyValueStore();
// The standard domain's values whatever domain is in use, for flags that belong to the
// user's installation rather than to a run (the adoption of the older store).
KeyValueStore& standardKeyValueStore();

// Removes the keys no part reads any more.
void removeObsoleteKeys(Preferences& defaults);

} // namespace AppDefaults

} // namespace corvane
