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
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace corvane::AppDefaults {

namespace {

const QString suiteVariable = u"CORVANE_DEFAULTS_SUITE"_s;

QString standardFilePath(const QString& configFolder)
{
    return configFolder + u"/Corvane/Corvane.conf"_s;
}

// Where a damaged preferences file is kept as it was, beside itself.
QString asidePath(const QString& path)
{
    return path + u".damaged-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmss"_s);
}

// Moves what stands at a suite's path aside, beside itself, so the suite can start afresh and
// the damaged file stays as it was for whoever wants to look at it.
bool setAside(const QString& path, const std::string& why)
{
    const QString aside = asidePath(path);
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

// Why a line of a preferences file cannot be read on its own, or nothing when it can. The
// settings format runs a line on past its end at an unclosed quote or a final backslash, so such
// a line would take the keys below it along; one that is not text reads as no key of ours.
std::optional<std::string> lineDamage(QByteArrayView line)
{
    if (!line.isValidUtf8())
        return "is not text";
    if (std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }))
        return "holds control characters";
    if (line.startsWith('[') && !line.contains(']'))
        return "opens a section it does not close";
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\') {
            if (++i == line.size())
                return "ends in a backslash";
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            break; // the rest is a comment
        }
    }
    if (quoted)
        return "leaves a quotation mark open";
    return std::nullopt;
}

// What the log calls a dropped line: its number, and its key when that much is text.
std::string droppedLineName(int number, QByteArrayView line)
{
    std::string name = "line " + std::to_string(number);
    const QByteArrayView key = line.first(std::max<qsizetype>(line.indexOf('='), 0)).trimmed();
    const bool printable = std::ranges::all_of(key, [](char c) { return c > 0x20 && c < 0x7F; });
    if (!key.isEmpty() && key.size() <= 64 && printable)
        name += " (" + key.toByteArray().toStdString() + ")";
    return name;
}

// Keeps every key of a damaged own preferences file: before the file is written again, it is
// copied aside as it was, then rewritten with the lines that read, so that a damaged line costs
// only itself. A file whose copy or rewrite fails is left as it was.
void keepReadableLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    QByteArray kept;
    std::string dropped;
    int number = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start) < 0 ? bytes.size() : bytes.indexOf('\n', start);
        QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 1;
        ++number;
        // A line that ends in a carriage return was written on another system; one elsewhere in
        // a line ends it for the settings format, and counts as a control character here.
        if (line.endsWith('\r'))
            line.chop(1);
        if (const auto damage = lineDamage(line)) {
            dropped += (dropped.empty() ? "" : ", ") + droppedLineName(number, line) + " " + *damage;
            continue;
        }
        kept += line;
        kept += '\n';
    }
    if (dropped.empty())
        return;
    const QString aside = asidePath(path);
    QSaveFile rewritten(path);
    if (!QFile::copy(path, aside) || !rewritten.open(QIODevice::WriteOnly) || rewritten.write(kept) != kept.size() ||
        !rewritten.commit()) {
        SystemLog::write("[AppDefaults] The preferences file " + path.toStdString() +
                         " has lines that cannot be read (" + dropped +
                         "), and it could not be copied aside and rewritten; this run reads what it can.");
        return;
    }
    SystemLog::write("[AppDefaults] The preferences file " + path.toStdString() + " had lines that cannot be read (" +
                     dropped + "); they were dropped and every other key was kept. The file as it was is kept as " +
                     aside.toStdString() + ".");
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
    keepReadableLines(standardFilePath(configFolder));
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
