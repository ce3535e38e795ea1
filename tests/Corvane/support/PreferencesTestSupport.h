#pragma once

#include "Corvane/platform/Preferences.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace preferencestest {

// A settings file of one test's own, written as text the way an older version or a hand
// edit leaves it, and opened as a preferences domain.
class PreferencesFile {
public:
    PreferencesFile() : mPath(mDir.filePath(QStringLiteral("domain.conf"))) {}

    const QString& path() const { return mPath; }
    QString folder() const { return mDir.path(); }

    // Replaces the file with these lines of the [General] section.
    void write(const QByteArray& lines) const
    {
        QFile file(mPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("[General]\n" + lines);
    }

    std::unique_ptr<corvane::Preferences> open() const { return std::make_unique<corvane::Preferences>(mPath); }

    // A key as a fresh opening of the file reads it: what reached the disk.
    static QString readBack(const QString& path, const QString& key)
    {
        return corvane::Preferences(path).string(key).value_or(QStringLiteral("<none>"));
    }

private:
    QTemporaryDir mDir;
    QString mPath;
};

// Collects system log lines while it lives.
class LogCapture {
public:
    LogCapture()
    {
        corvane::SystemLog::setSink([this](const std::string& line) { mLines.push_back(line); });
    }
    ~LogCapture() { corvane::SystemLog::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }

private:
    std::vector<std::string> mLines;
};

} // namespace preferencestest
