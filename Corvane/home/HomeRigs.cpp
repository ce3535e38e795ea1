/*
 * Translates developer environment variables into the states the Home page should stage. The
 * variables are read once into a shared value, and a separate function for each one matches its
 * text against the spots or folders passed in. Those functions compare names exactly, including
 * case, and hand back ids rather than models.
 */
#include "Corvane/home/HomeRigs.h"

#include "Corvane/app/RigRun.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/platform/QStringText.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace corvane::HomeRigs {

namespace {

// Keeps a variable set to empty text apart from an unset one; value() alone returns an empty
// string for both.
std::optional<QString> variable(const QProcessEnvironment& environment, const char* name)
{
    const QString key = QString::fromLatin1(name);
    if (!environment.contains(key))
        return std::nullopt;
    return environment.value(key);
}

// Matching uses this shown name, so "Untitled" selects unnamed spots too.
QString shownName(const SpotModel& spot)
{
    return spot.name().empty() ? QStringLiteral("Untitled") : toQString(spot.name());
}

} // namespace

const Variables& Variables::environment()
{
    static const Variables read = [] {
        const QProcessEnvironment& environment = processEnvironment();
        // On the user's own library or preferences the page stages nothing.
        if (!RigRun::admits(environment))
            return Variables{};
        return Variables{variable(environment, "CORVANE_FOLDERS_DRAGWASH"),
                         variable(environment, "CORVANE_TAGS_EDITOR"), variable(environment, "CORVANE_FOLDERS_SELECT")};
    }();
    return read;
}

std::optional<TagEditorStage> tagEditorStage(const QString& value, const HomeFoldersQuery::Spots& spots)
{
    QString name = value;
    bool inStarred = false;
    // Only the two known suffixes are cut off; a spot called "Hand #3" keeps its full name.
    if (const qsizetype mark = value.indexOf(u'#'); mark >= 0) {
        const QStringView place = QStringView(value).mid(mark + 1);
        if (place == u"starred" || place == u"folder") {
            name = value.left(mark);
            inStarred = place == u"starred";
        }
    }
    for (const auto& spot : spots)
        if (shownName(*spot) == name)
            return TagEditorStage{spot->id(), inStarred};
    // The name goes in as an argument: it may hold anything.
    SystemLog::write("[TagsEditorRig] no spot named '" + name.toStdString() +
                     "' — nothing staged (grammar: <name>, <name>#starred, <name>#folder)");
    return std::nullopt;
}

std::optional<std::set<Uuid>> selectedSpotIDs(const QString& value, const HomeFoldersQuery::Spots& spots)
{
    if (value == u"1")
        return std::nullopt;
    std::set<QString> names;
    // "Alpha, Beta" gives the names "Alpha" and "Beta", and every saved spot bearing one of them
    // is selected, duplicates included. An empty value gives one empty name, which no spot shows,
    // so the result is an empty set rather than none.
    for (const QString& part : value.split(u','))
        names.insert(part.trimmed());
    std::set<Uuid> ids;
    for (const auto& spot : spots)
        if (!spot->isDraft() && names.contains(shownName(*spot)))
            ids.insert(spot->id());
    return ids;
}

std::optional<DragWashStage> dragWashStage(const QString& value, const HomeFoldersQuery::Snapshot& snapshot)
{
    static constexpr QStringView emptySuffix = u"#empty";
    const bool onPlaceholder = value.endsWith(emptySuffix);
    const QString name = onPlaceholder ? value.chopped(emptySuffix.size()) : value;
    // The stage below takes the front loose spot, so the list must not be empty.
    if (snapshot.loose.empty())
        return std::nullopt;
    for (const auto& folder : snapshot.folders)
        if (toQString(folder->name()) == name)
            return DragWashStage{snapshot.loose.front()->id(), folder->id(), onPlaceholder};
    return std::nullopt;
}

} // namespace corvane::HomeRigs
