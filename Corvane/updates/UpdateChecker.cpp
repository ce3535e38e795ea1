/*
 * Keeps what the program knows about a newer release and tells listeners through changed and
 * offerChanged. The constructor restores the last known state from the preferences; after that,
 * the schedule's wake and the user's checkNow both go through check, which stores a fetched
 * release and updates mNewer. The offer, its note and the version put off are all derived from or
 * compared with mNewer. noteRunningVersion has to run before presentPendingAfterUpdate, which
 * shows what it decided.
 */
#include "Corvane/updates/UpdateChecker.h"

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/updates/AnalyticsEvent.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// These names are the stored format: renaming one loses the value users already have under it.
const QString checkAutomaticallyKey = u"updatesCheckAutomatically"_s;
const QString laterVersionKey = u"updatesLaterVersion"_s;
const QString lastCheckedKey = u"updatesLastChecked"_s;
const QString lastReleaseKey = u"updatesLastRelease"_s;
const QString lastRunVersionKey = u"updatesLastRunVersion"_s;

// The timer has no parent, so whoever holds the returned pointer keeps it running, and letting go
// of the pointer stops it.
std::unique_ptr<QObject> hourlyTimer(std::chrono::seconds interval, std::function<void()> wake)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(interval);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), std::move(wake));
    timer->start();
    return timer;
}

// The name a failed check gives to what did not answer: the site's host, or for a local feed
// without a site just the file's name, "release.json" for "/tmp/release.json".
std::optional<QString> siteDomainOf(const std::optional<Endpoint>& site, const ReleaseFeed& feed)
{
    if (site)
        return site->root().host();
    if (feed.url() && feed.url()->isLocalFile())
        return QFileInfo(feed.url()->toLocalFile()).fileName();
    return std::nullopt;
}

// A version that cannot be parsed on either side counts as not above, so a build without a
// readable version is never offered anything.
bool isAbove(const std::optional<ReleaseVersion>& running, const QString& version)
{
    const std::optional<ReleaseVersion> offered = ReleaseVersion::from(version);
    return running && offered && *running < *offered;
}

} // namespace

UpdateChecker::UpdateChecker(Services services, QObject* parent)
    : UpdateOffer(parent), mServices(std::move(services)), mRunningVersion(mServices.runningVersion),
      mRunning(ReleaseVersion::from(mRunningVersion)), mSiteDomain(siteDomainOf(mServices.site, mServices.feed))
{
    // The lambda holds its own copy of the feed and does not refer back to the checker.
    if (mServices.fetch)
        mFetch = mServices.fetch;
    else
        mFetch = [feed = mServices.feed](QObject& context, ReleaseFeed::Done done) {
            feed.fetch(context, std::move(done));
        };
    if (!mServices.scheduler)
        mServices.scheduler = hourlyTimer;
    Preferences& defaults = mServices.defaults;
    mChecksAutomatically = defaults.boolean(checkAutomaticallyKey).value_or(true);
    mLaterVersion = defaults.string(laterVersionKey);
    if (const std::optional<QString> stored = defaults.string(lastCheckedKey)) {
        // A stored text that is not an ISO date is ignored, as if no check had been made.
        const QDateTime read = QDateTime::fromString(*stored, Qt::ISODate);
        if (read.isValid())
            mLastChecked = read;
    }
    // The stored release is compared again at each start: once the offered version is the one
    // running, it is no longer above and the offer is gone without a new fetch.
    if (const std::optional<ReleaseInfo> release = storedRelease(); release && isAbove(mRunning, release->version))
        mNewer = release;
}

UpdateChecker::~UpdateChecker() = default;

// fetch and scheduler are left unset here, so the constructor fills in the feed's own fetch and
// hourlyTimer.
std::unique_ptr<UpdateChecker> UpdateChecker::live(Preferences& defaults, AnalyticsRecorder analytics)
{
    return std::make_unique<UpdateChecker>(Services{
        .feed = ReleaseFeed::live(),
        .runningVersion = AppVersionLabel::current().version,
        .defaults = defaults,
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .analytics = std::move(analytics),
        .open = [](const QUrl& url) { QDesktopServices::openUrl(url); },
        .site = Endpoint::site(),
    });
}

std::optional<ReleaseInfo> UpdateChecker::storedRelease() const
{
    const std::optional<QString> stored = mServices.defaults.string(lastReleaseKey);
    if (!stored)
        return std::nullopt;
    return ReleaseInfo::fromStoredForm(stored->toUtf8());
}

// With 2.1 put off, an offered 2.1 or 2.0 stays deferred, while 2.2 is offered again. Without a
// readable version put off, nothing is deferred.
bool UpdateChecker::isNewerDeferred() const
{
    if (!mNewer)
        return false;
    const std::optional<ReleaseVersion> putOff = ReleaseVersion::from(mLaterVersion);
    const std::optional<ReleaseVersion> offered = ReleaseVersion::from(mNewer->version);
    return putOff && offered && !(*putOff < *offered);
}

void UpdateChecker::setOfferShown(bool shown)
{
    if (mOfferShown == shown)
        return;
    mOfferShown = shown;
    emit offerChanged();
    emit changed();
}

// Emits offerChanged only; check, the caller, emits changed itself once its state is complete.
void UpdateChecker::setNewer(std::optional<ReleaseInfo> newer)
{
    if (mNewer == newer)
        return;
    mNewer = std::move(newer);
    emit offerChanged();
}

// The previous version must be read before the running one overwrites it. A second call in the
// same run would find the running version as the previous one, and so no update.
void UpdateChecker::noteRunningVersion()
{
    Preferences& defaults = mServices.defaults;
    mPreviousRunVersion = defaults.string(lastRunVersionKey);
    if (mRunningVersion) {
        defaults.setString(lastRunVersionKey, *mRunningVersion);
        if (mPreviousRunVersion && *mPreviousRunVersion != *mRunningVersion && mServices.analytics.record)
            // The stored text may have been edited by hand: the event carries no more of it
            // than a version text may hold, so a full queue stays within its file's limit.
            mServices.analytics.record({AnalyticsEvent::Case::updateInstalled,
                                        {},
                                        mPreviousRunVersion->left(ReleaseInfo::versionLimit).toStdString(),
                                        mRunningVersion->toStdString(),
                                        {}});
    }
    // storedRelease still holds what an earlier check saved, which the next successful check
    // replaces; call this before a check can land.
    mPendingAfterUpdate = AfterUpdate::decide(mPreviousRunVersion, mRunningVersion, storedRelease());
}

void UpdateChecker::startSchedule()
{
    if (mSchedule)
        return;
    // The scheduler may hold the callback longer than the checker lives, hence the guard. The wake
    // below makes the first check now instead of one interval later.
    mSchedule = mServices.scheduler(wakeInterval, [guard = QPointer<UpdateChecker>(this)] {
        if (guard)
            guard->wake();
    });
    wake();
}

void UpdateChecker::wake()
{
    if (!mChecksAutomatically)
        return;
    // mLastAttempt is not stored, so the first wake of a run checks at once. Failed checks and
    // those from checkNow count as attempts too, and put off the next automatic one.
    if (mLastAttempt && mLastAttempt->secsTo(mServices.now()) < checkInterval.count())
        return;
    check();
}

void UpdateChecker::presentPendingAfterUpdate()
{
    if (!mPendingAfterUpdate)
        return;
    // Emptied as it is taken, so a second call shows nothing.
    const AfterUpdate pending = *std::exchange(mPendingAfterUpdate, std::nullopt);
    if (const auto* note = std::get_if<UpdateNote>(&pending.shown))
        mAfterUpdateNote = *note;
    else
        mAfterUpdateToast = std::get<ToastSpec>(pending.shown);
    emit changed();
}

// Without a release, the last checked time, the stored release and mNewer all stay as they were,
// so a failed check never withdraws an offer. done is not called once the checker is gone.
void UpdateChecker::check(std::function<void(const Outcome&)> done)
{
    mLastAttempt = mServices.now();
    auto landed = [guard = QPointer<UpdateChecker>(this),
                   done = std::move(done)](const std::optional<ReleaseInfo>& release) {
        if (!guard)
            return;
        UpdateChecker& checker = *guard;
        Outcome outcome;
        if (release) {
            const QDateTime now = checker.mServices.now();
            checker.mLastChecked = now;
            // Written as ISO text in UTC, the form the constructor reads back.
            checker.mServices.defaults.setString(lastCheckedKey, now.toUTC().toString(Qt::ISODate));
            checker.mServices.defaults.setString(lastReleaseKey, QString::fromUtf8(release->storedForm()));
            if (isAbove(checker.mRunning, release->version)) {
                checker.setNewer(release);
                outcome = {Outcome::Kind::newer, release};
            } else {
                // A feed that now names the running version or a lower one withdraws an earlier
                // offer.
                checker.setNewer(std::nullopt);
                outcome = {Outcome::Kind::upToDate, std::nullopt};
            }
            emit checker.changed();
        }
        // Runs last, so done sees mNewer already updated; checkNow relies on this.
        if (done)
            done(outcome);
    };
    mFetch(*this, std::move(landed));
}

void UpdateChecker::checkNow()
{
    // Holds back only a second request by the user; an automatic check may still be under way.
    if (mChecking)
        return;
    clearHelpAnswer();
    setChecking(true);
    // Capturing this is enough, because check drops done when the checker no longer exists.
    check([this](const Outcome& outcome) {
        setChecking(false);
        if (outcome.kind == Outcome::Kind::newer) {
            // Asking again forgets a version put off earlier.
            mLaterVersion.reset();
            mServices.defaults.remove(laterVersionKey);
            // Needed even when the offer is already on show: setOfferShown then emits nothing, yet
            // the version may have stopped being deferred.
            emit offerChanged();
            if (!isNewerDeferred() && mNewer)
                setOfferShown(true);
            emit changed();
            return;
        }
        mHelpAnswer = checkAnswer(mRunningVersion, outcome);
        emit changed();
    });
}

// A newer release gives no answer here, since the offer itself is the reply.
std::optional<Confirmation> UpdateChecker::checkAnswer(const std::optional<QString>& running,
                                                       const Outcome& outcome) const
{
    const QList<Confirmation::Answer> ok{{u"OK"_s, Confirmation::Answer::Role::plain}};
    switch (outcome.kind) {
    case Outcome::Kind::failed: {
        const QString message = mSiteDomain
                                    ? *mSiteDomain + u" didn\u2019t answer. Check your connection, then try again."_s
                                    : noFeedText();
        return Confirmation{u"Corvane couldn\u2019t check for updates"_s, message, ok};
    }
    case Outcome::Kind::upToDate: return Confirmation{u"You\u2019re up to date"_s, newestVersionMessage(running), ok};
    case Outcome::Kind::newer: return std::nullopt;
    }
    return std::nullopt;
}

QString UpdateChecker::noFeedText()
{
    return u"This build has no release feed to check."_s;
}

QString UpdateChecker::offerCaption(const std::optional<QString>& downloadHost)
{
    const QString install = u"Quit Corvane, then install the new version in place of this one."_s;
    if (!downloadHost)
        return install;
    return u"Download opens "_s + *downloadHost + u" in your browser. "_s + install;
}

// None while the newest release is put off, so listeners have to ask again after offerChanged.
std::optional<UpdateNote> UpdateChecker::offerNote() const
{
    if (!mNewer || isNewerDeferred())
        return std::nullopt;
    const std::optional<QString> downloadHost =
        mServices.site ? std::optional(mServices.site->root().host()) : std::nullopt;
    return UpdateNote{u"Corvane "_s + ReleaseInfo::shortVersion(mNewer->version) + u" is ready"_s,
                      u"You have "_s + mRunningVersion.value_or(QString()) + u"."_s,
                      mNewer->notes.mid(0, UpdateNote::newsLimit), offerCaption(downloadHost)};
}

// The version is stored, so the choice outlasts a restart and ends with a higher release or the
// user's next checkNow that finds one.
void UpdateChecker::later()
{
    setOfferShown(false);
    if (!mNewer)
        return;
    mLaterVersion = mNewer->version;
    mServices.defaults.setString(laterVersionKey, *mLaterVersion);
    emit offerChanged();
    emit changed();
}

// Turning this on does not check at once; the schedule keeps running either way, and its next wake
// follows the new value.
void UpdateChecker::setChecksAutomatically(bool on)
{
    mChecksAutomatically = on;
    mServices.defaults.setBoolean(checkAutomaticallyKey, on);
    emit changed();
}

void UpdateChecker::setChecking(bool checking)
{
    if (mChecking == checking)
        return;
    mChecking = checking;
    emit changed();
}

std::optional<QUrl> UpdateChecker::downloadURL() const
{
    return ReleaseFeed::downloadURL(mServices.site);
}

// Closes the offer without putting the version off, so offerNote still returns it afterwards.
// Without a site or an opener, closing is all that happens.
void UpdateChecker::download()
{
    setOfferShown(false);
    if (const std::optional<QUrl> page = downloadURL(); page && mServices.open)
        mServices.open(*page);
}

// Emits only when there was an answer to clear, so checkNow can call it every time without a
// needless signal.
void UpdateChecker::clearHelpAnswer()
{
    if (!mHelpAnswer)
        return;
    mHelpAnswer.reset();
    emit changed();
}

void UpdateChecker::clearAfterUpdateNote()
{
    if (!mAfterUpdateNote)
        return;
    mAfterUpdateNote.reset();
    emit changed();
}

void UpdateChecker::clearAfterUpdateToast()
{
    if (!mAfterUpdateToast)
        return;
    mAfterUpdateToast.reset();
    emit changed();
}

} // namespace corvane
