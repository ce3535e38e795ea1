#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>

namespace childtest {

// An installed program by name: on the path, or among the folders where a distribution keeps
// the programs only services start. Empty when it is not installed.
inline QString installedProgram(const QString& name)
{
    using namespace Qt::StringLiterals;
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(
        name, {u"/usr/libexec"_s, u"/usr/lib/at-spi2-core"_s, u"/usr/lib/x86_64-linux-gnu/at-spi2-core"_s});
}

// This test program, for tests that run one of its DISABLED_ tests as a child.
inline QString selfPath()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
}

// This process's environment for a child, less every CORVANE_ variable: in a developer's shell
// or a script such as the processor-level check (CORVANE_JOBS), the program would take one for a
// developer rig or a setting and start otherwise than a player's copy does.
inline QProcessEnvironment inheritedEnvironment()
{
    using namespace Qt::StringLiterals;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys())
        if (name.startsWith(u"CORVANE_"_s))
            environment.remove(name);
    return environment;
}

// A fresh home, data, config, cache and runtime folder for a child, and its library.
class ChildFolders {
public:
    ChildFolders()
    {
        using namespace Qt::StringLiterals;
        for (const char* folder : {"home", "config", "data", "cache", "runtime"})
            QDir(mRoot.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path(u"runtime"_s),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const QString& name) const { return mRoot.filePath(name); }
    std::filesystem::path library() const { return path(QStringLiteral("Try.store")).toStdString(); }

    QProcessEnvironment environment() const
    {
        using namespace Qt::StringLiterals;
        QProcessEnvironment environment = inheritedEnvironment();
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"runtime"_s));
        environment.insert(u"TMPDIR"_s, mRoot.path());
        environment.insert(u"CORVANE_STORE_URL"_s, QString::fromStdString(library().string()));
        environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, u"process-test"_s);
        return environment;
    }

private:
    QTemporaryDir mRoot;
};

} // namespace childtest
