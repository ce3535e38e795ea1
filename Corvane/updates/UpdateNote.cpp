/*
 * Turns version texts and a stored release into the words shown about versions. Versions are
 * parsed only to compare them; the text itself carries the strings as given.
 */
#include "Corvane/updates/UpdateNote.h"

#include "Corvane/app/ReleaseVersion.h"

using namespace Qt::StringLiterals;

namespace corvane {

UpdateNote UpdateNote::afterUpdate(const QString& running, const QString& previous, const QStringList& notes)
{
    return {u"Corvane is now "_s + running, u"Updated from "_s + previous + u"."_s, notes.mid(0, newsLimit),
            std::nullopt};
}

std::optional<AfterUpdate> AfterUpdate::decide(const std::optional<QString>& previous,
                                               const std::optional<QString>& running,
                                               const std::optional<ReleaseInfo>& release)
{
    if (!previous || !running)
        return std::nullopt;
    const std::optional<ReleaseVersion> from = ReleaseVersion::from(*previous);
    const std::optional<ReleaseVersion> to = ReleaseVersion::from(*running);
    // Both results are tested before they are compared: 1.2 to 1.3 goes on, while 1.3 to 1.3 and
    // 1.3 to 1.2 stop here.
    if (!from || !to || !(*from < *to))
        return std::nullopt;
    // Matches parsed versions, so another spelling of the running version still fits. A release
    // version that does not parse gives none and cannot equal the value held here.
    if (release && !release->notes.isEmpty() && ReleaseVersion::from(release->version) == to)
        return AfterUpdate{UpdateNote::afterUpdate(*running, *previous, release->notes)};
    return AfterUpdate{ToastSpec{u"Updated to Corvane "_s + *running, true}};
}

QString newestVersionMessage(const std::optional<QString>& running)
{
    if (!running)
        return u"Corvane is the newest version."_s;
    return u"Corvane "_s + *running + u" is the newest version."_s;
}

} // namespace corvane
