#include "Corvane/app/AppDefaults.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/platform/SettingsKeyValueStore.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace corvane::AppDefaults {

namespace {

const QString suiteVariable = u"CORVANE_DEFAULTS_SUITE"_s;

QString standardFilePath(const QString& configFolder)
{
    return configFolder + u"/Corvane/Corvane.conf"_s;
}

// Moves what stands at a suite's path aside, beside itself, so the suite can start afresh and
// the damaged file stays as it was for whoever wants to look at it.
bool setAside(const QString& path, const std::string& why)
{
    const QString aside = path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
    if (!QFile::rename(path, aside)) {
        SystemLog::write("[AppDefaults] The suite file " + path.toStdString() + " " + why +
                         ", and it could not be moved aside; this run keeps what it could read and "
                         "saves nothing there.");
        return false;
    }
    SystemLog::write("[AppDefaults] The suite file " + path.toStdString() + " " + why + "; it was set aside as " +
                     aside.toStdString() + " and the suite starts afresh.");
    return true;
}

// The suite's preferences. A file that cannot be read as a suite is set aside and the suite
// starts afresh; a suite is never exchanged for the user's own domain. None only when the
// settings folder cannot be made.
std::unique_ptr<Preferences> openSuite(const QString& configFolder, const QString& name)
{
    const QString path = configFolder + u'/' + name + u".conf"_s;
    if (!QDir().mkpath(configFolder))
        return nullptr;
    if (const QFileInfo file(path); file.exists() && !file.isFile())
        setAside(path, "is not a file");
    auto preferences = std::make_unique<Preferences>(path);
    if (preferences->settings().status() == QSettings::FormatError &&
        setAside(path, "could not be read as a settings file")) {
        preferences = std::make_unique<Preferences>(path);
    }
    if (preferences->settings().status() != QSettings::NoError || !preferences->settings().isWritable())
        SystemLog::write("[AppDefaults] The suite file " + path.toStdString() +
                         " cannot be written; changes in this run hold until Corvane quits.");
    return preferences;
}

struct ProcessDomain {
    ProcessDomain()
        : domain(make(processEnvironment(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))),
          store(domain.preferences->settings())
    {
        if (domain.isIsolated) {
            standard = std::make_unique<Preferences>(
                standardFilePath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
            standardStore.emplace(standard->settings());
        }
    }

    Domain domain;
    SettingsKeyValueStore store;
    std::unique_ptr<Preferences> standard;
    std::optional<SettingsKeyValueStore> standardStore;
};

ProcessDomain& processDomain()
{
    static ProcessDomain instance;
    return instance;
}

} // namespace

bool isSuiteName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                             c == u'.' || c == u'_' || c == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

Domain make(const QProcessEnvironment& environment, const QString& configFolder)
{
    // An empty value counts as unset.
    const QString suite = environment.value(suiteVariable);
    if (!suite.isEmpty()) {
        if (!isSuiteName(suite)) {
            // A name with a slash or ".." would place the file outside the settings folder.
            SystemLog::write("[AppDefaults] CORVANE_DEFAULTS_SUITE \"" + suite.toStdString() +
                             "\" is not a suite name (only letters, digits, \".\", \"_\" and \"-\", "
                             "at most 64); using the standard domain. Choose another name to isolate "
                             "this run.");
        } else if (std::unique_ptr<Preferences> preferences = openSuite(configFolder, suite)) {
            SystemLog::write("[AppDefaults] ISOLATED defaults suite: " + suite.toStdString());
            return Domain{std::move(preferences), true};
        }
    }
    return Domain{std::make_unique<Preferences>(standardFilePath(configFolder)), false};
}

Preferences& defaults()
{
    return *processDomain().domain.preferences;
}

bool isIsolated()
{
    return processDomain().domain.isIsolated;
}

KeyValueStore& keyValueStore()
{
    return processDomain().store;
}

KeyValueStore& standardKeyValueStore()
{
    ProcessDomain& process = processDomain();
    return process.standardStore ? *process.standardStore : process.store;
}

void removeObsoleteKeys(Preferences& defaults)
{
    for (const QString& key : {u"workspaceColumnWidth"_s, u"analysisCollapsedIDs"_s})
        defaults.remove(key);
}

} // namespace corvane::AppDefaults
