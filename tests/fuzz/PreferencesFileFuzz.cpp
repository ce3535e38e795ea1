// The preferences file as a hand edit or another version leaves it: the input is the whole
// INI file. The launch's preference steps run over it, then every preference reader; a
// second launch on the file the first one left must change nothing.
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/AppDefaults.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/WindowShapePolicy.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/QuietLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir made;
    if (!made.isValid())
        std::abort();
    return made;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The steps the start-up runs on the domain, then the readers of every part.
void launch(const QString& path)
{
    Preferences defaults(path);
    FirstLaunch::isSheetPending(folder().filePath(u"no-library.store"_s).toStdString(), defaults);
    AppSettings::migrateLegacyKeys(defaults);
    StrengthGroupsState::prepareAtLaunch(defaults);
    AppDefaults::removeObsoleteKeys(defaults);

    storedCardColorMode(defaults);
    storedHandRankingMode(defaults);
    WindowShapePolicy::from(defaults);
    themeModeFromRaw(defaults.string(u"themeMode"_s).value_or(QString()));
    Blocks::orderedKeys(defaults.string(Blocks::orderKey).value_or(QString()));
    for (const Blocks::Entry& entry : Blocks::all()) {
        defaults.boolean(entry.key);
        defaults.readsAsTrue(Blocks::foldedKey(entry.key));
    }
    defaults.stringList(u"openSpotIDs"_s);
    defaults.string(u"openSpotIDs"_s);
    StrengthGroupsState::load(defaults).classifier();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLog();
    // A file of its own per input: the settings layer caches a file it has read by its path.
    static int count = 0;
    const QString path = folder().filePath(QString::number(++count) + u".conf"_s);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    launch(path);
    const QByteArray first = contents(path);
    launch(path);
    fuzz::check(contents(path) == first, "a second launch on the file the first one left changes nothing");
    QFile::remove(path);
    return 0;
}
