#pragma once

#include <QString>
#include <QStringList>

#include <set>

namespace corvane {

class Preferences;
class SpotModel;
class SpotStore;

// What the tag editor of a spot on Home does: each change is written at once under its own
// reason, and a tag the library has never held records one usage event.
namespace SpotTagEdits {

// "Tags for " and the spot's name, "Untitled" for an empty one.
QString title(const SpotModel& spot);
// The tags whose trimmed, lower-cased form is not archived, in their order.
QStringList visibleTags(const QStringList& tags, const std::set<QString>& archived);
// The tags of the other saved spots to offer, archived ones left out.
QStringList suggestions(const SpotModel& spot, const SpotStore& store, const Preferences& defaults);

// Adds the typed text, trimmed, bringing an archived tag back; false for a blank text, which
// changes nothing and leaves the field as typed.
bool addTyped(SpotModel& spot, const QString& input, SpotStore& store, Preferences& defaults);
// Adds a suggestion as it is.
void addSuggested(SpotModel& spot, const QString& tag, SpotStore& store, const Preferences& defaults);
// Drops every entry equal to the tag ignoring case; writes only when something went.
void remove(SpotModel& spot, const QString& tag, SpotStore& store);

} // namespace SpotTagEdits

} // namespace corvane
