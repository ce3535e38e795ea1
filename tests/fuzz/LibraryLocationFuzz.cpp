// The environment variables that choose where the library and the preferences live. The input
// is CORVANE_STORE_URL, a NUL byte, then CORVANE_DEFAULTS_SUITE. The library's path comes back
// absolute and normal, and the preferences file always lies in the settings folder.
#include "Corvane/AppStartup.h"
#include "Corvane/app/AppDefaults.h"
#include "Corvane/platform/Preferences.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

using namespace corvane;
using namespace Qt::StringLiterals;

// Splits the input into the two variables, puts them into an environment of its own and not the
// process's, then checks the library's location and the preferences file made from it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    // A static initialiser, so the log is silenced and the folder checked once, before the first
    // input is used.
    static const bool quiet = [] {
        SystemLog::setSink([](const std::string&) {});
        return folder.isValid() || (std::abort(), false);
    }();
    (void)quiet;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Without a NUL byte the whole input is the first value and the second is empty. For a, NUL, b
    // the split is 1 and the second value starts at 2.
    const std::size_t split = std::min(bytes.find('\0'), bytes.size());
    const QString storeValue = QString::fromUtf8(bytes.substr(0, split));
    // Capped at the size, since substr throws when it starts beyond the end.
    const QString suiteValue = QString::fromUtf8(bytes.substr(std::min(split + 1, bytes.size())));
    QProcessEnvironment environment;
    environment.insert(u"CORVANE_STORE_URL"_s, storeValue);
    environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, suiteValue);

    const StoreLocation location = storeURL(environment);
    if (environment.value(u"CORVANE_STORE_URL"_s).isEmpty()) {
        fuzz::check(!location.override, "no override without a value");
    } else {
        fuzz::check(location.override && *location.override == location.url, "a value is the override");
        fuzz::check(location.url.is_absolute() && location.url == location.url.lexically_normal(),
                    "the library's path is absolute and normal");
    }

    const QString settings = folder.filePath(u"config"_s);
    const AppDefaults::Domain domain = AppDefaults::make(environment, settings);
    const QString file = QFileInfo(domain.preferences->filePath()).absoluteFilePath();
    // The added slash keeps out a sibling folder whose name merely starts the same, such as
    // config2.
    fuzz::check(file.startsWith(QDir(settings).absolutePath() + u'/'),
                "the preferences file lies in the settings folder");
    // Holds in one direction only: a valid suite name that does not isolate the run would pass.
    fuzz::check(!domain.isIsolated || AppDefaults::isSuiteName(environment.value(u"CORVANE_DEFAULTS_SUITE"_s)),
                "only a suite name isolates a run");
    return 0;
}
