/*
 * Holds which kinds Home's search covers and keeps that choice in the preferences. save writes a
 * word for each flag that is on, and load turns the words back into flags, so both must keep the
 * same key and spellings.
 */
#include "Corvane/home/HomeSearchScopes.h"

#include "Corvane/platform/Preferences.h"

#include <QStringList>

namespace corvane {

using namespace Qt::StringLiterals;

std::vector<HomeSearchScopes::Scope> HomeSearchScopes::allScopes()
{
    return {Scope::spots, Scope::folders};
}

QString HomeSearchScopes::title(Scope scope)
{
    return scope == Scope::spots ? u"Spots"_s : u"Folders"_s;
}

QString HomeSearchScopes::help(Scope scope)
{
    return u"Include "_s + title(scope).toLower() + u" in the search (one of the two stays on)"_s;
}

HomeSearchScopes HomeSearchScopes::load(const Preferences& preferences)
{
    const auto stored = preferences.stringList(QString::fromLatin1(homeSearchScopesKey));
    if (!stored)
        return {};
    const bool spots = stored->contains(u"spots"_s);
    const bool folders = stored->contains(u"folders"_s);
    // Each flag also turns on when the other word is absent: {"folders"} gives folders alone,
    // while an empty list gives both.
    return {spots || !folders, folders || !spots};
}

void HomeSearchScopes::save(Preferences& preferences) const
{
    QStringList stored;
    if (spots)
        stored.append(u"spots"_s);
    if (folders)
        stored.append(u"folders"_s);
    preferences.setStringList(QString::fromLatin1(homeSearchScopesKey), stored);
}

} // namespace corvane
