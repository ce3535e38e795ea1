/*
 * Decides which suit combinations of a hand a rule keeps, describes the rule in words, and stores
 * it as JSON. admits is the single test behind the kept lists and the counts, and phrase words its
 * scopes to match, so a change to one scope has to be made in both. toggle edits the suit sets in
 * place. Reading JSON is strict: a malformed rule throws DataCorrupted instead of taking defaults.
 */
#include "Corvane/ranges/SuitRule.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/ClassMeta.h"
#include "CorvaneCore/base/Error.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString word(Suit s)
{
    switch (s) {
    case Suit::spades: return u"spade"_s;
    case Suit::hearts: return u"heart"_s;
    case Suit::diamonds: return u"diamond"_s;
    case Suit::clubs: return u"club"_s;
    }
    return {};
}

// The set's suit words in suit order, each after the prefix.
QStringList words(SuitSet set, const QString& prefix)
{
    QStringList items;
    for (Suit s : allSuits)
        if (set.contains(s))
            items << prefix + word(s);
    return items;
}

// "a", "a or b", "a, b or c": no comma before the conjunction.
QString listPhrase(const QStringList& items, const QString& conjunction)
{
    // An empty list gives an empty text and a single item stands alone; with three, the first two
    // are joined by a comma and the last follows the conjunction.
    if (items.size() < 2)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(u", "_s) + u' ' + conjunction + u' ' + items.last();
}

bool showsAll(SuitSet shown, SuitSet suits, SuitSet excluded)
{
    // With no wanted suits the first half holds by itself, so a rule that only excludes suits
    // works as well.
    return (shown & suits) == suits && (shown & excluded).isEmpty();
}

} // namespace

bool SuitRule::admits(const HandCombo& combo) const
{
    if (isEmpty())
        return true;
    const Suit high = combo.card1().suit();
    // A suited combination shows just one suit, so a contains rule that wants two suits never
    // admits it.
    const SuitSet shown{high, combo.card2().suit()};
    switch (scope) {
    case SuitRuleScope::contains: return showsAll(shown, suits, excluded);
    case SuitRuleScope::highCard:
        // A pair has no higher card, so both its suits count and all wanted ones must show. With
        // spades and hearts wanted, aces pass only as the spade and heart pair, while ace-king
        // passes whenever its ace is either suit.
        if (combo.isPocketPair())
            return showsAll(shown, suits, excluded);
        return (suits.isEmpty() || suits.contains(high)) && !excluded.contains(high);
    case SuitRuleScope::excludes: return (shown & (suits | excluded)).isEmpty();
    }
    return false;
}

void SuitRule::toggle(Suit suit)
{
    // In this scope both sets mean suits to avoid, as in admits, so clearing a suit has to remove
    // it from both.
    if (scope == SuitRuleScope::excludes) {
        if (avoidedSuits().contains(suit)) {
            suits.erase(suit);
            excluded.erase(suit);
        } else {
            suits.insert(suit);
        }
        return;
    }
    if (suits.contains(suit)) {
        suits.erase(suit);
    } else {
        suits.insert(suit);
        // Keeps a suit from being wanted and excluded at once. Taking a suit out of the wanted set
        // does not put it back among the excluded.
        excluded.erase(suit);
    }
}

// The conjunctions follow admits: contains needs all its suits and says "and", highCard needs one
// and says "or". Wanting spades and hearts without clubs reads "with a spade and a heart and no
// club". Ask only for a rule that is not empty, as summaryLine does, or nothing follows the
// opening words.
QString SuitRule::phrase() const
{
    QStringList parts;
    switch (scope) {
    case SuitRuleScope::contains:
        if (!suits.isEmpty())
            parts << listPhrase(words(suits, u"a "_s), u"and"_s);
        if (!excluded.isEmpty())
            parts << u"no "_s + listPhrase(words(excluded, {}), u"or"_s);
        return u"with "_s + parts.join(u" and "_s);
    case SuitRuleScope::highCard:
        if (!suits.isEmpty())
            parts << listPhrase(words(suits, u"a "_s), u"or"_s);
        if (!excluded.isEmpty())
            parts << u"not "_s + listPhrase(words(excluded, u"a "_s), u"or"_s);
        return u"whose high card is "_s + parts.join(u" and "_s);
    case SuitRuleScope::excludes: return u"without "_s + listPhrase(words(avoidedSuits(), u"a "_s), u"or"_s);
    }
    return {};
}

QString SuitRule::summaryLine(const std::set<int>& cells) const
{
    if (isEmpty())
        return u"Every suit. Click a suit to keep only some combos."_s;
    const KeptCount count = keptCount(cells);
    return u"Only combos "_s + phrase() + u" \u00B7 "_s + NumberFormat::grouped(count.kept).toQString() + u" of "_s +
           pluralized(u"combo", count.total);
}

std::vector<HandCombo> SuitRule::keptCombos(int row, int col) const
{
    std::vector<HandCombo> kept;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        if (admits(combo))
            kept.push_back(combo);
    }
    return kept;
}

SuitRule::KeptCount SuitRule::keptCount(const std::set<int>& cells) const
{
    KeptCount count;
    for (const int cell : cells)
        for (const int index : ClassMeta::cellCombos(cell)) {
            // Counts each combination of the cell, with no regard to cards already out;
            // admittedCombos is the count that leaves those aside.
            ++count.total;
            count.kept += admits(HandCombo::fromIndex(index));
        }
    return count;
}

SuitRule::AdmittedCount SuitRule::admittedCombos(std::span<const HandCombo> combos, CardMask blocked) const
{
    AdmittedCount count;
    for (const HandCombo& combo : combos) {
        // One shared card is enough to block a combination, which then counts neither as live nor
        // as admitted.
        if (combo.mask() & blocked)
            continue;
        ++count.live;
        count.admitted += admits(combo);
    }
    return count;
}

namespace {

nlohmann::json suitNumbers(SuitSet set)
{
    nlohmann::json numbers = nlohmann::json::array();
    for (Suit s : allSuits)
        if (set.contains(s))
            numbers.push_back(rawValue(s));
    return numbers;
}

SuitSet suitsFrom(const nlohmann::json& numbers)
{
    if (!numbers.is_array())
        throw DataCorrupted("A suit rule's suits must be a list of suit numbers.");
    SuitSet set;
    for (const nlohmann::json& number : numbers) {
        // The range is checked on the wide number before it is narrowed: 4294967296 cast straight
        // to int would typically become 0 and pass as a suit.
        const auto suit =
            number.is_number_integer() && number.get<std::int64_t>() >= 0 && number.get<std::int64_t>() < SUIT_NB
                ? suitFromRaw(int(number.get<std::int64_t>()))
                : std::nullopt;
        if (!suit)
            throw DataCorrupted("A suit rule's suits must be numbers from 0 to 3.");
        set.insert(*suit);
    }
    return set;
}

} // namespace

void to_json(nlohmann::json& j, const SuitRule& rule)
{
    j = nlohmann::json{{"scope", RangeGroupFields::scopeName(rule.scope)},
                       {"suits", suitNumbers(rule.suits)},
                       {"excluded", suitNumbers(rule.excluded)}};
}

void from_json(const nlohmann::json& j, SuitRule& rule)
{
    // No key has a default: a rule without exclusions still needs an empty "excluded" list, which
    // to_json writes.
    if (!j.is_object() || !j.contains("scope") || !j.contains("suits") || !j.contains("excluded"))
        throw DataCorrupted("A suit rule needs the keys \"scope\", \"suits\" and \"excluded\".");
    const nlohmann::json& scope = j.at("scope");
    const std::string name = scope.is_string() ? scope.get<std::string>() : std::string();
    // Decoded into a local and assigned at the end, so a throw on the way leaves the caller's rule
    // as it was.
    SuitRule decoded;
    bool known = false;
    for (SuitRuleScope candidate : allSuitRuleScopes)
        if (RangeGroupFields::scopeName(candidate) == name) {
            decoded.scope = candidate;
            known = true;
        }
    if (!known)
        throw DataCorrupted("A suit rule's scope must be \"contains\", \"highCard\" or \"excludes\".");
    decoded.suits = suitsFrom(j.at("suits"));
    decoded.excluded = suitsFrom(j.at("excluded"));
    rule = decoded;
}

} // namespace corvane
