// The update state as the preferences keep it, after a hand edit, another version or a damaged
// file: the input gives each of the five keys a text of its own, or none. The checker made from
// it offers only a showable release above the running version, names versions in its offer
// within their short form, records at most one update with a bounded previous version, and
// touches nothing outside what it owns: no page opens, the feed is read only by the schedule,
// and of the preferences only the running version is written.
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "Corvane/updates/UpdateChecker.h"
#include "tests/fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <map>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// In the order the input gives them; the stored release, last, takes the rest of the input.
const std::array<QString, 5> updateKeys{u"updatesCheckAutomatically"_s, u"updatesLaterVersion"_s,
                                        u"updatesLastChecked"_s, u"updatesLastRunVersion"_s, u"updatesLastRelease"_s};
const QString runningVersion = u"1.3"_s;

std::map<QString, std::optional<QString>> stored(const Preferences& defaults)
{
    std::map<QString, std::optional<QString>> values;
    for (const QString& key : updateKeys)
        values[key] = defaults.string(key);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "UpdateStateFuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    // A folder of its own per input: the settings layer caches a file it has read by its path.
    QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString path = folder.filePath(u"state.conf"_s);
    fuzz::FuzzInput input(data, size);
    {
        Preferences written(path);
        for (const QString& key : updateKeys) {
            const std::uint8_t present = input.byte();
            const std::string_view text = key == u"updatesLastRelease" ? input.rest() : input.text();
            if (present % 2 == 1)
                written.setString(key, QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }

    Preferences defaults(path);
    const std::map<QString, std::optional<QString>> before = stored(defaults);
    std::vector<AnalyticsEvent> events;
    std::vector<QUrl> opened;
    int fetches = 0;
    std::function<void()> wake;
    {
        UpdateChecker checker(UpdateChecker::Services{
            .feed = ReleaseFeed(std::nullopt, std::nullopt),
            .runningVersion = runningVersion,
            .defaults = defaults,
            .now = [] { return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC); },
            .analytics = {[&events](const AnalyticsEvent& event) { events.push_back(event); }},
            .open = [&opened](const QUrl& url) { opened.push_back(url); },
            .site = Endpoint::fromSetting(u"https://corvane.example/"_s),
            .scheduler =
                [&wake](std::chrono::seconds, std::function<void()> wakeUp) {
                    wake = std::move(wakeUp);
                    return std::make_unique<QObject>();
                },
            .fetch =
                [&fetches](QObject&, ReleaseFeed::Done done) {
                    ++fetches;
                    done(std::nullopt);
                },
        });
        checker.noteRunningVersion();
        checker.startSchedule();
        checker.presentPendingAfterUpdate();

        if (const std::optional<ReleaseInfo> newer = checker.newer()) {
            fuzz::check(ReleaseInfo::isShowableVersion(newer->version), "an offered version is showable");
            fuzz::check(*checker.running() < *ReleaseVersion::from(newer->version),
                        "an offered version is above the running one");
        }
        if (const std::optional<UpdateNote> offer = checker.offerNote()) {
            fuzz::check(!checker.isNewerDeferred(), "a version put off is not offered");
            fuzz::check(offer->title ==
                            u"Corvane "_s + ReleaseInfo::shortVersion(checker.newer()->version) + u" is ready"_s,
                        "the offer names the version in its short form");
            fuzz::check(offer->news.size() <= 3, "the offer shows at most three notes");
        }
        fuzz::check(fetches <= (checker.checksAutomatically() ? 1 : 0), "only the schedule reads the feed");
    }
    fuzz::check(opened.empty(), "no page opens");
    fuzz::check(events.size() <= 1, "at most one update is recorded");
    for (const AnalyticsEvent& event : events) {
        fuzz::check(event.event == AnalyticsEvent::Case::updateInstalled, "only an update is recorded");
        fuzz::check(QString::fromStdString(event.from).size() <= ReleaseInfo::versionLimit,
                    "the previous version is recorded within a version's length");
        fuzz::check(event.to == runningVersion.toStdString(), "the update is to the running version");
    }
    std::map<QString, std::optional<QString>> after = stored(defaults);
    fuzz::check(after[u"updatesLastRunVersion"_s] == runningVersion, "the running version is stored");
    after[u"updatesLastRunVersion"_s] = before.at(u"updatesLastRunVersion"_s);
    // The schedule's read fails, and a failed read stores nothing.
    fuzz::check(after == before, "of the update state only the running version is written");
    fuzz::check(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ==
                    QStringList{u"state.conf"_s},
                "nothing but the preferences file is written");
    return 0;
}
