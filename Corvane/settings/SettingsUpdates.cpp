/*
 * Computes what the Updates section shows and runs the check a user starts there.
 * SettingsUpdatesState::of takes a snapshot of the checker, with the date put into words, while
 * SettingsUpdates starts a check, marks the checker busy and keeps the answer. Each change of the
 * answer is announced by answerChanged.
 */
#include "Corvane/settings/SettingsUpdates.h"

#include "Corvane/updates/UpdateChecker.h"

#include <array>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString settingsUpdatesTime(const QTime& time)
{
    // Hours 0 and 12 both show as 12, so 0:05 gives "12:05 AM" and 14:05 gives "2:05 PM".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QString::number(hour) + u':' + QString::number(time.minute()).rightJustified(2, u'0') +
           (time.hour() < 12 ? u" AM"_s : u" PM"_s);
}

QString settingsUpdatesDay(const QDate& day, const QDate& today)
{
    if (day == today)
        return u"today"_s;
    if (day == today.addDays(-1))
        return u"yesterday"_s;
    if (day == today.addDays(1))
        return u"tomorrow"_s;
    static const std::array<QString, 12> months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                                u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // Months count from 1, so May is read at index 4; the day must be a valid date.
    return months[std::size_t(day.month() - 1)] + u' ' + QString::number(day.day()) + u", "_s +
           QString::number(day.year());
}

} // namespace

QString SettingsUpdatesState::dateText(const QDateTime& when, const QDateTime& now, const QTimeZone& zone)
{
    // Both moments move to the same zone before their dates are compared. The comparison is by
    // calendar day: 23:30 seen at 0:30 is already "yesterday at 11:30 PM".
    const QDateTime local = when.toTimeZone(zone);
    return settingsUpdatesDay(local.date(), now.toTimeZone(zone).date()) + u" at "_s +
           settingsUpdatesTime(local.time());
}

SettingsUpdatesState SettingsUpdatesState::of(const UpdateChecker& updates, const QDateTime& now, const QTimeZone& zone)
{
    SettingsUpdatesState state;
    state.version = updates.runningVersion();
    // A running check wins over a newer release that is already known.
    if (updates.isChecking())
        state.end = {VersionEnd::Kind::checking, {}};
    else if (const std::optional<ReleaseInfo> newer = updates.newer())
        state.end = {VersionEnd::Kind::ready, newer->version};
    if (const std::optional<QDateTime>& checked = updates.lastChecked())
        state.lastChecked = u"Last checked "_s + dateText(*checked, now, zone) + u"."_s;
    return state;
}

SettingsUpdates::SettingsUpdates(UpdateChecker& updates, QObject* parent) : QObject(parent), mUpdates(&updates) {}

void SettingsUpdates::setAnswer(std::optional<Confirmation> answer)
{
    if (mAnswer == answer)
        return;
    mAnswer = std::move(answer);
    emit answerChanged();
}

void SettingsUpdates::clearAnswer()
{
    setAnswer(std::nullopt);
}

void SettingsUpdates::check()
{
    if (!mUpdates || mUpdates->isChecking())
        return;
    setAnswer(std::nullopt);
    // Set before the call, so that an answer arriving at once still clears the flag last.
    mUpdates->setChecking(true);
    mUpdates->check(
        [self = QPointer<SettingsUpdates>(this), updates = mUpdates](const UpdateChecker::Outcome& outcome) {
            if (!updates)
                return;
            // The busy flag is cleared even when this object is gone; otherwise the checker would
            // refuse later checks.
            updates->setChecking(false);
            if (self)
                self->setAnswer(updates->checkAnswer(updates->runningVersion(), outcome));
        });
}

} // namespace corvane
