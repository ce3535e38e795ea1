/*
 * Holds the state behind the first-launch sheet: whether it is owed, which page it shows, what was
 * answered and which legal pages can be opened. isSheetPending settles the stored pending flag,
 * and answer clears it directly unless a finish callback takes over. Both legal addresses derive
 * from one site root through legalLinkURL, so an unusable root leaves nothing to open and makes
 * hasNoPolicies true.
 */
#include "Corvane/app/FirstLaunch.h"

#include "Corvane/platform/Preferences.h"

#include <algorithm>
#include <system_error>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString pendingKey = u"firstLaunchSheetPending"_s;

} // namespace

std::optional<QUrl> legalLinkURL(LegalLink link, const QString& root)
{
    const QUrl site(root, QUrl::StrictMode);
    // The page name is appended as plain text, so the root has to end in "/": one ending in "app"
    // would give "appprivacy".
    if (!site.isValid() || site.scheme() != u"https"_s || site.host().isEmpty() || !root.endsWith(u'/'))
        return std::nullopt;
    const QUrl page(root + (link == LegalLink::privacy ? u"privacy"_s : u"terms"_s), QUrl::StrictMode);
    if (!page.isValid())
        return std::nullopt;
    return page;
}

FirstLaunch::FirstLaunch(Step step, Preferences& defaults, Recording recording, UrlOpener openURL, QString siteRoot,
                         QObject* parent)
    : QObject(parent), mStep(step), mDefaults(defaults), mRecording(std::move(recording)), mOpenURL(std::move(openURL)),
      mSiteRoot(std::move(siteRoot))
{
}

void FirstLaunch::setStep(Step step)
{
    if (step == mStep)
        return;
    mStep = step;
    emit stepChanged(step);
}

void FirstLaunch::answer(HeardFrom heardFrom)
{
    if (mStep != Step::question)
        return;
    mAnswered = heardFrom;
    // mAnswered is set first so that slots of stepChanged can read it. Closing before recording
    // makes a repeated answer stop at the page test above.
    setStep(Step::closed);
    // A set finish callback is left to store the flag as well, so neither the write nor record
    // below runs.
    if (mRecording.finish) {
        mRecording.finish(heardFrom);
        return;
    }
    mDefaults.setBoolean(pendingKey, false);
    if (mRecording.record)
        mRecording.record(heardFrom);
}

bool FirstLaunch::hasNoPolicies() const
{
    return std::ranges::none_of(legalLinks, [this](LegalLink link) { return legalURL(link).has_value(); });
}

QString FirstLaunch::noPoliciesLine() const
{
    const QString sends = mOutreach.usageData ? u"It sends anonymous usage data, which you can turn off in Settings"_s
                                              : u"It sends no usage data"_s;
    const QString checks =
        mOutreach.updateChecks ? u"asks once a day for the newest version number."_s : u"never checks for updates."_s;
    const QString join = mOutreach.usageData || mOutreach.updateChecks ? u", and "_s : u" and "_s;
    return u"This build has no privacy policy or terms to agree to. "_s + sends + join + checks;
}

void FirstLaunch::openURL(const QUrl& url) const
{
    // A missing page is an empty optional, which equals no URL.
    const bool legal = std::ranges::any_of(legalLinks, [&](LegalLink link) { return legalURL(link) == url; });
    if (legal && mOpenURL)
        mOpenURL(url);
}

const std::array<QString, 6>& FirstLaunch::existingUserKeys()
{
    static const std::array<QString, 6> keys{
        u"updatesLastRunVersion"_s,         u"openSpotIDs"_s,      u"migratedRangesToSwiftData_v1"_s,
        u"migratedWorkingRangeToSpot_v1"_s, u"sampleSpotSeeded"_s, u"homeSpotEverOpened"_s,
    };
    return keys;
}

bool FirstLaunch::isSheetPending(const std::filesystem::path& storeURL, Preferences& defaults)
{
    // A stored flag wins, so the key and file tests run only while none is stored.
    if (defaults.contains(pendingKey))
        return defaults.readsAsTrue(pendingKey);
    const auto& keys = existingUserKeys();
    const bool knownUser =
        std::any_of(keys.begin(), keys.end(), [&](const QString& key) { return defaults.contains(key); });
    std::error_code ignored;
    const bool pending = !knownUser && !std::filesystem::exists(storeURL, ignored);
    // Stored at once, so later calls give the same answer even after the store file has been
    // created.
    defaults.setBoolean(pendingKey, pending);
    return pending;
}

} // namespace corvane
