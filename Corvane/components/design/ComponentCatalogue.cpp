/*
 * Holds the gallery's catalogue as one table written out in code and answers questions about it by
 * walking that table. The group titles live in a single switch that the reverse lookup reads back,
 * so a title and its group cannot drift apart. The whole list is handed out by reference, while a
 * group's list is a fresh copy filtered from it, still in table order.
 */
#include "Corvane/components/design/ComponentCatalogue.h"

using namespace Qt::StringLiterals;

namespace corvane::ComponentCatalogue {

QString rawValue(Group group)
{
    // The last case leaves the switch for the return below it, so a string comes back on every
    // path.
    switch (group) {
    case Group::macControls: return u"The Mac's own controls"_s;
    case Group::pieces: return u"Corvane's pieces"_s;
    case Group::patterns: break;
    }
    return u"Patterns"_s;
}

std::optional<Group> groupFromRawValue(QStringView text)
{
    // A group is found only if allGroups lists it, so a new enumerator must go there as well as
    // into the switch. The match is exact, case included: "patterns" finds nothing.
    for (Group group : allGroups)
        if (text == rawValue(group))
            return group;
    return std::nullopt;
}

const std::vector<Entry>& all()
{
    // Filled on the first call and kept until the program ends, so the reference stays good
    // between calls. Rows name their group and states and leave built at its default, true. Their
    // order here is the order both lookups return.
    static const std::vector<Entry> entries{
        {u"PushButton"_s, Group::macControls, {u"enabled"_s, u"default"_s, u"disabled"_s, u"small"_s, u"regular"_s}},
        {u"PopUpButton"_s,
         Group::macControls,
         {u"a choice"_s, u"a menu of commands"_s, u"with a player's color"_s, u"disabled"_s}},
        {u"SegmentedControl"_s, Group::macControls, {u"one choice"_s, u"several at once"_s, u"disabled"_s}},
        {u"TextField"_s,
         Group::macControls,
         {u"empty"_s, u"filled"_s, u"focused"_s, u"error"_s, u"range text"_s, u"amount"_s, u"disabled"_s}},
        {u"Slider"_s, Group::macControls, {u"value"_s, u"at its lowest"_s, u"at its highest"_s, u"disabled"_s}},
        {u"Toggle"_s,
         Group::macControls,
         {u"checkbox off"_s, u"checkbox on"_s, u"switch off"_s, u"switch on"_s, u"disabled"_s}},
        {u"Block"_s,
         Group::pieces,
         {u"open"_s, u"folded"_s, u"with a tag"_s, u"with a tool icon"_s, u"Filters' Hit line and pills"_s,
          u"Notes' well"_s}},
        {u"CastChip"_s,
         Group::pieces,
         {u"Hero"_s, u"Villain 1"_s, u"Villain 2"_s, u"Villain 3"_s, u"active"_s, u"add a villain"_s}},
        {u"TabStrip"_s, Group::pieces, {u"Home"_s, u"a spot"_s, u"active"_s, u"untitled"_s}},
        {u"GridCell"_s,
         Group::pieces,
         {u"pair"_s, u"suited"_s, u"offsuit"_s, u"out of range"_s, u"part weight"_s, u"soft tone"_s, u"strength view"_s,
          u"dead"_s}},
        {u"PlayingCard"_s,
         Group::pieces,
         {u"red suit"_s, u"black suit"_s, u"empty slot"_s, u"used twice"_s, u"small"_s, u"a dead card"_s,
          u"the dead cards' +"_s, u"a dead card's \u2715"_s}},
        {u"FilterPill"_s, Group::pieces, {u"kept"_s, u"dropped"_s, u"dimmed"_s}},
        {u"AnalysisRow"_s,
         Group::pieces,
         {u"made hand"_s, u"draw"_s, u"no made hand"_s, u"sub-row"_s, u"folded"_s, u"kept"_s, u"deleted"_s}},
        {u"EquityResult"_s,
         Group::pieces,
         {u"exact"_s, u"estimate"_s, u"out of date"_s, u"hand against a range"_s, u"range against a range"_s}},
        {u"Banner"_s, Group::patterns, {u"one risk"_s, u"stacked"_s}},
        {u"Note"_s, Group::patterns, {u"a state"_s, u"an empty state"_s, u"with \u24D8"_s}},
        {u"Toast"_s, Group::patterns, {u"something happened"_s, u"nothing happened"_s}},
        {u"Confirmation"_s, Group::patterns, {u"names the thing"_s, u"with its count"_s}},
        {u"Coach mark"_s, Group::patterns, {u"with Next"_s, u"do-it step"_s}},
    };
    return entries;
}

std::vector<Entry> entries(Group group)
{
    // The copies belong to the caller. For Group::patterns the walk keeps the last five rows, from
    // "Banner" to "Coach mark".
    std::vector<Entry> inGroup;
    for (const Entry& entry : all())
        if (entry.group == group)
            inGroup.push_back(entry);
    return inGroup;
}

} // namespace corvane::ComponentCatalogue
