#include "Corvane/settings/SettingsUpdates.h"

#include "Corvane/platform/Preferences.h"

#include <QLocale>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString automaticKey = u"updatesCheckAutomatically"_s;
const QString lastCheckedKey = u"updatesLastChecked"_s;

} // namespace

QString lastCheckedDateText(const QDateTime& when, const QDateTime& now)
{
    const QLocale english = QLocale::c();
    const QDateTime local = when.toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString day;
    if (local.date() == today)
        day = u"today"_s;
    else if (local.date() == today.addDays(-1))
        day = u"yesterday"_s;
    else
        day = english.toString(local.date(), u"MMM d, yyyy"_s);
    return day + u" at "_s + english.toString(local.time(), u"h:mm AP"_s);
}

SettingsUpdatesState SettingsUpdatesState::of(const SettingsUpdateChecker& updates, const QDateTime& now)
{
    SettingsUpdatesState state;
    state.version = updates.runningVersion();
    if (updates.isChecking())
        state.end = Checking{};
    else if (const std::optional<ReleaseInfo> newer = updates.newer())
        state.end = Ready{newer->version};
    else
        state.end = CheckNow{};
    if (const std::optional<QDateTime> last = updates.lastChecked())
        state.lastChecked = u"Last checked "_s + lastCheckedDateText(*last, now) + u"."_s;
    return state;
}

SettingsUpdates::SettingsUpdates(SettingsUpdateChecker& updates, Present present, QObject* parent)
    : QObject(parent), mUpdates(&updates), mPresent(std::move(present))
{
}

void SettingsUpdates::setAnswer(std::optional<Confirmation> answer)
{
    mAnswer = std::move(answer);
    if (mPresent)
        mPresent(mAnswer);
}

void SettingsUpdates::checkNow()
{
    if (!mUpdates || mUpdates->isChecking())
        return;
    setAnswer(std::nullopt);
    mUpdates->check([self = QPointer<SettingsUpdates>(this)](SettingsUpdateChecker::CheckResult result) {
        if (!self || !self->mUpdates)
            return;
        SettingsUpdateChecker& updates = *self->mUpdates;
        const auto ok = Confirmation::Answer{u"OK"_s, Confirmation::Answer::Role::plain};
        switch (result) {
        case SettingsUpdateChecker::CheckResult::failed:
            self->setAnswer(Confirmation{
                .question = u"Corvane couldn\u2019t check for updates"_s,
                .message = updates.feedHost() + u" didn\u2019t answer. Check your connection, then try again."_s,
                .answers = {ok}});
            break;
        case SettingsUpdateChecker::CheckResult::newer:
            self->setAnswer(std::nullopt);
            break;
        case SettingsUpdateChecker::CheckResult::upToDate: {
            const std::optional<QString> version = updates.runningVersion();
            self->setAnswer(Confirmation{.question = u"You\u2019re up to date"_s,
                                         .message = u"Corvane"_s + (version ? u" "_s + *version : QString())
                                                    + u" is the newest version."_s,
                                         .answers = {ok}});
            break;
        }
        }
    });
}

void SettingsUpdates::download()
{
    if (!mUpdates)
        return;
    mUpdates->setOfferShown(false);
    if (const std::optional<QUrl> page = mUpdates->downloadPage())
        mUpdates->open(*page);
}

FeedlessUpdateChecker::FeedlessUpdateChecker(Preferences& defaults, std::optional<QString> runningVersion,
                                             QString feedHost, UrlOpener openURL, QObject* parent)
    : SettingsUpdateChecker(parent), mDefaults(defaults), mVersion(std::move(runningVersion)),
      mFeedHost(std::move(feedHost)), mOpenURL(std::move(openURL))
{
}

std::optional<QDateTime> FeedlessUpdateChecker::lastChecked() const
{
    const std::optional<QString> stored = mDefaults.string(lastCheckedKey);
    if (!stored)
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(*stored, Qt::ISODateWithMs);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

bool FeedlessUpdateChecker::checksAutomatically() const
{
    return mDefaults.boolean(automaticKey).value_or(true);
}

void FeedlessUpdateChecker::setChecksAutomatically(bool on)
{
    mDefaults.setBoolean(automaticKey, on);
    emit checkStateChanged();
}

void FeedlessUpdateChecker::open(const QUrl& url)
{
    if (mOpenURL)
        mOpenURL(url);
}

void FeedlessUpdateChecker::check(std::function<void(CheckResult)> done)
{
    // Nothing to read: the answer comes on the next turn, as a read's would.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        if (done)
            done(CheckResult::failed);
    });
}

} // namespace corvane
