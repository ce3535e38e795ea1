// The isolated preferences suite as a hand edit, another program or a broken disk leaves it: the
// input is the whole suite file. The suite opens in its own place whatever it holds, the user's own
// domain is never made or read for it, and a file set aside as damaged keeps every byte.
#include "Corvane/app/AppDefaults.h"
#include "Corvane/platform/Preferences.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/QuietLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

QByteArray suiteFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLog();
    // A folder of its own per input: the settings layer caches a file it has read by its path.
    QTemporaryDir config;
    if (!config.isValid())
        std::abort();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString suitePath = config.filePath(u"fuzz.conf"_s);
    {
        QFile file(suitePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != qint64(size))
            std::abort();
    }
    QProcessEnvironment environment;
    environment.insert(u"CORVANE_DEFAULTS_SUITE"_s, u"fuzz"_s);

    {
        const AppDefaults::Domain domain = AppDefaults::make(environment, config.path());
        fuzz::check(domain.preferences != nullptr, "a suite always opens");
        fuzz::check(domain.isIsolated, "a named suite stays isolated");
        fuzz::check(domain.preferences->filePath() == suitePath, "the suite opens in its own place");

        const QStringList aside = QDir(config.path()).entryList({u"fuzz.conf.damaged-*"_s}, QDir::AllEntries);
        fuzz::check(aside.size() <= 1, "a damaged suite is set aside once");
        if (aside.isEmpty())
            fuzz::check(suiteFileBytes(suitePath) == input, "a suite that opens is not rewritten by opening it");
        else
            fuzz::check(suiteFileBytes(config.filePath(aside.front())) == input, "a suite set aside keeps every byte");

        domain.preferences->setString(u"fuzzProbe"_s, u"kept, \"quoted\""_s);
        fuzz::check(domain.preferences->string(u"fuzzProbe"_s) == u"kept, \"quoted\""_s,
                    "a value written to the suite reads back");
    }
    fuzz::check(!QFileInfo::exists(config.filePath(u"Corvane/Corvane.conf"_s)),
                "the user's own domain is never made for a suite");
    return 0;
}
