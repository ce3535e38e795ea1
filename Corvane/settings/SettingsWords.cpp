/*
 * Builds the table of settings rows with their captions and choices, and searches it. The
 * constructor fills mRows from fixed rows, the Analysis catalogue and the type families. A search
 * goes through the keyword entries: each entry leads to its rows by position and name, their
 * visible words are joined into one text, and the normalized query is looked for in it.
 * matchingPanes collects the panes of the entries that match, and noMatchLine speaks up when there
 * are none.
 */
#include "Corvane/settings/SettingsWords.h"

#include "Corvane/app/SettingsWords.h"
#include "Corvane/app/SiteAddress.h"
#include "Corvane/home/HomeSearch.h"

#include <QUrl>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Choice = AnalysisCatalog::Choice;

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The values are listed in the member order of Row, so a change to that order has to be made here
// too.
SettingsWords::Row plainRow(SettingsPane pane, std::optional<QString> section, QString name,
                            std::optional<SettingsWords::Caption> caption = std::nullopt,
                            std::vector<Choice> choices = {})
{
    return {pane, std::move(section), std::move(name), std::move(caption), std::move(choices)};
}

QString updatesCaption(const QString& host)
{
    // Both openings run into the same ending; without a host the caption begins "Once a day,
    // Corvane checks for its newest version number."
    const QString asks = host.isEmpty() ? u"Once a day, Corvane checks"_s : u"Once a day, Corvane asks "_s + host;
    return asks + u" for its newest version number. Nothing about you or your spots is sent."_s;
}

// The rows each keyword entry files, by name, in the entries' order; entry 6 (the tag
// manager) has none.
const std::vector<std::vector<QString>>& entryRowNames()
{
    // This list runs parallel to paneKeywords(): the position of an entry there picks the names
    // here, so an entry added, removed or moved in one has to follow in the other. The names are
    // matched exactly against Row::name, and one that finds no row is skipped silently. For the
    // Analysis rows that name is the catalogue's title, so a new title there has to be copied
    // here.
    static const std::vector<std::vector<QString>> names{
        {u"Theme"_s},
        {u"Card colors"_s},
        {u"Range grid colors"_s},
        {u"Allow any window shape"_s},
        {u"Show auto tags"_s},
        {},
        {u"Starts with"_s},
        {u"Percentage bars"_s},
        {u"Board plays section"_s},
        {u"Paired-board breakdown"_s},
        {u"Pocket Pair (below top) row"_s},
        {u"Overcards and high cards"_s},
        {u"High-card rows"_s},
        {u"Draw history (river)"_s},
        {u"Backdoor draws"_s},
        {u"Backdoor-only hands row (flop)"_s},
        {u"Pocket Pairs"_s, u"Broadway"_s, u"Aces"_s, u"Connectors"_s},
        {u"Ranking"_s},
        {u"Round Top % to whole hands"_s},
        {u"Preset"_s},
        {u"Version"_s},
        {u"Check for updates automatically"_s},
        {u"Share anonymous usage data"_s, u"Privacy policy"_s},
    };
    return names;
}

} // namespace

SettingsWords::Caption SettingsWords::Caption::fixedText(QString text)
{
    // The kind is not set here, so the text counts as fixed only as long as that is the default of
    // Caption.
    Caption caption;
    caption.text = std::move(text);
    return caption;
}

SettingsWords::Caption SettingsWords::Caption::byChoice(std::vector<std::pair<QString, QString>> table)
{
    Caption caption;
    caption.kind = Kind::byChoice;
    caption.table = std::move(table);
    return caption;
}

SettingsWords::Caption SettingsWords::Caption::bySwitch(QString on, QString off)
{
    Caption caption;
    caption.kind = Kind::bySwitch;
    caption.on = std::move(on);
    caption.off = std::move(off);
    return caption;
}

std::optional<QString> SettingsWords::Row::captionFor(QStringView raw) const
{
    // No result has two causes: the row has no caption, or its caption goes by choice and the
    // table lacks the raw value.
    if (!caption)
        return std::nullopt;
    switch (caption->kind) {
    case Caption::Kind::fixed: return caption->text;
    // Only the exact text "true" counts as on; anything else, "True" included, gives the off line.
    case Caption::Kind::bySwitch: return raw == u"true" ? caption->on : caption->off;
    case Caption::Kind::byChoice:
        for (const auto& [value, line] : caption->table)
            if (value == raw)
                return line;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> SettingsWords::Row::captionForSwitch(bool isOn) const
{
    // The two literals have to agree with the comparison in captionFor.
    return captionFor(isOn ? u"true" : u"false");
}

QStringList SettingsWords::Row::captionTexts() const
{
    if (!caption)
        return {};
    switch (caption->kind) {
    case Caption::Kind::fixed: return {caption->text};
    case Caption::Kind::bySwitch: return {caption->on, caption->off};
    case Caption::Kind::byChoice: {
        QStringList texts;
        // The lines come in the order of the choices, not of the caption's table. A table line
        // whose value is not among the choices is left out, and so is a choice without a line.
        for (const Choice& choice : choices)
            if (const std::optional<QString> line = captionFor(text(choice.raw)))
                texts << *line;
        return texts;
    }
    }
    return {};
}

QString SettingsWords::Row::label(QStringView raw) const
{
    // Raw values are compared exactly. In the "Range grid colors" row "Neutral" gives "Gray",
    // while "neutral" matches nothing and comes back as it is.
    for (const Choice& choice : choices)
        if (text(choice.raw) == raw)
            return text(choice.label);
    return raw.toString();
}

SettingsWords::SettingsWords(const QString& feedHost)
{
    using Kind = SettingsPane;
    // In each choice the raw value comes first and the label second, as in {"By type", "Strong"}.
    // Changing a label alters only what is shown and searched; changing a raw value breaks the
    // match with what is stored.
    mRows = {
        plainRow(Kind::appearance, {}, u"Theme"_s, {}, {{"System", "System"}, {"Light", "Light"}, {"Dark", "Dark"}}),
        plainRow(Kind::appearance, {}, u"Card colors"_s, {}, {{"twoColor", "2-color"}, {"fourColor", "4-color"}}),
        plainRow(Kind::appearance, {}, u"Range grid colors"_s,
                 Caption::fixedText(u"Gray: the grid has no colors of its own, so Analysis’s colors stand out."_s),
                 {{"By type", "Strong"}, {"Soft", "Soft"}, {"Neutral", "Gray"}}),
        plainRow(Kind::appearance, {}, u"Allow any window shape"_s,
                 Caption::fixedText(u"Lets the window get very wide or very tall. Blocks then sit in more columns, "
                                    u"or empty space shows under the range bar."_s)),
        plainRow(Kind::home, u"Auto tags"_s, u"Show auto tags"_s,
                 Caption::fixedText(
                     u"Tags Corvane adds by itself, like the street. You can search them but not edit them."_s)),
        plainRow(Kind::spot, u"New spot"_s, u"Starts with"_s,
                 Caption::fixedText(u"Which slot is selected when you open a new spot. A Hero slot is always there."_s),
                 {{"villain", "Villain 1 range"}, {"hero", "Hero"}}),
    };
    // These rows follow the fixed ones, so if a catalogue title equalled one of the names above,
    // row() would return the earlier row.
    for (const AnalysisCatalog::Setting& setting : AnalysisCatalog::settings())
        mRows.push_back(fromSetting(setting));
    for (const QString& family : typeFamilies())
        mRows.push_back(plainRow(Kind::preflop, u"Type rows in Analysis"_s, family));
    // The values in the caption's table have to equal the raw values of the choices below, since
    // captionTexts looks up each line by its choice.
    mRows.push_back(
        plainRow(Kind::preflop, u"Top % ranking"_s, u"Ranking"_s,
                 Caption::byChoice(
                     {{u"equityVsRandom"_s, u"Ranks all 169 hands by their all-in equity against a random hand."_s},
                      {u"sklanskyChubukov"_s, u"A fixed chart of hand strength."_s}}),
                 {{"equityVsRandom", "Equity vs a random hand"}, {"sklanskyChubukov", "Sklansky-Chubukov chart"}}));
    mRows.push_back(plainRow(
        Kind::preflop, u"Top % ranking"_s, u"Round Top % to whole hands"_s,
        Caption::bySwitch(u"The last hand joins whole or not at all, whichever lands nearer the % you asked for."_s,
                          u"Exact combos: the last hand joins in part, to hit the % exactly."_s)));
    mRows.push_back(plainRow(Kind::strengthGroups, {}, u"Preset"_s, {},
                             {{"Corvane 5-tier (default)", "Corvane 5-tier"}, {"Classic 3-tier", "Classic 3-tier"}}));
    mRows.push_back(plainRow(Kind::privacyUpdates, u"Updates"_s, u"Version"_s));
    mRows.push_back(plainRow(Kind::privacyUpdates, u"Updates"_s, u"Check for updates automatically"_s,
                             Caption::fixedText(updatesCaption(feedHost))));
    mRows.push_back(plainRow(Kind::privacyUpdates, u"Usage data"_s, u"Share anonymous usage data"_s,
                             Caption::fixedText(u"A random install ID and a few events: launches, updates, features "
                                                u"used. Never your spots, ranges, hands, name or email."_s)));
    mRows.push_back(plainRow(Kind::privacyUpdates, {}, u"Privacy policy"_s));
}

const std::array<QString, 4>& SettingsWords::typeFamilies()
{
    // The same four names stand in entryRowNames(), which is how the search reaches these rows;
    // rename them in both places.
    static const std::array<QString, 4> families{u"Pocket Pairs"_s, u"Broadway"_s, u"Aces"_s, u"Connectors"_s};
    return families;
}

const std::vector<SettingsWords::KeywordEntry>& SettingsWords::paneKeywords()
{
    using Kind = SettingsPane;
    // The keyword text is also the identity of an entry: rowsByKeywords finds it by comparing the
    // whole string, so of two entries with equal text only the first would be reached. The order
    // counts as well, because the position selects the row names.
    static const std::vector<KeywordEntry> entries{
        {Kind::appearance, u"theme system light dark"_s},
        {Kind::appearance, u"card colors deck 2-color 4-color suits"_s},
        {Kind::appearance, u"matrix cell color by type neutral pairs suited offsuit tinted"_s},
        {Kind::appearance, u"allow any window shape wide tall blocks columns empty space range bar"_s},
        {Kind::home,
         u"show auto tags street chips preflop flop turn river home spots imported tournament cash hand history"_s},
        {Kind::home, u"tags manage add rename delete archive archived restore permanently"_s},
        {Kind::spot, u"starts with hero villain range new spot"_s},
        {Kind::analysis, u"percentage bars display"_s},
        {Kind::analysis, u"board plays section"_s},
        {Kind::analysis, u"paired board breakdown kicker board plays"_s},
        {Kind::analysis, u"pocket pair below top pairs"_s},
        {Kind::analysis, u"overcards high cards placement"_s},
        {Kind::analysis, u"high card rows ace king queen which tiers high cards"_s},
        {Kind::analysis, u"draw history river draws"_s},
        {Kind::analysis, u"backdoor draws placement flop inside badged"_s},
        {Kind::analysis, u"backdoor only hands row flop draws draw"_s},
        {Kind::preflop, u"type overlay pocket pairs broadway aces connectors families"_s},
        {Kind::preflop, u"ranking sklansky chubukov equity vs random"_s},
        {Kind::preflop, u"round top whole hands"_s},
        {Kind::strengthGroups, u"preset strength groups paint groups matrix brush swatch color"_s},
        {Kind::privacyUpdates, u"updates version check now checking last checked ready download"_s},
        {Kind::privacyUpdates, u"updates check for updates automatically"_s},
        {Kind::privacyUpdates, u"analytics"_s},
    };
    return entries;
}

SettingsWords::Row SettingsWords::fromSetting(const AnalysisCatalog::Setting& setting)
{
    std::optional<Caption> caption;
    if (setting.caption)
        caption = Caption::fixedText(text(*setting.caption));
    // The stored key is not kept in the row, so a caller that needs it has to hold on to it.
    return plainRow(SettingsPane::analysis, text(setting.section), text(setting.title), std::move(caption),
                    setting.choices);
}

SettingsWords::Row SettingsWords::rowForSetting(std::string_view key)
{
    const auto& byKey = AnalysisCatalog::settingByKey();
    const auto found = byKey.find(key);
    // An unknown key still gives a usable row, named after the key and without section, caption or
    // choices, so callers need no check.
    return found == byKey.end() ? plainRow(SettingsPane::analysis, {}, text(key)) : fromSetting(*found->second);
}

const SettingsWords::Row* SettingsWords::row(QStringView name) const
{
    // The pointer leads into mRows and holds only while this object lives and its rows stay as
    // they are. Names are compared exactly, and the first match wins.
    const auto found = std::find_if(mRows.begin(), mRows.end(), [name](const Row& row) { return row.name == name; });
    return found == mRows.end() ? nullptr : &*found;
}

std::vector<const SettingsWords::Row*> SettingsWords::rowsByKeywords(QStringView keywords) const
{
    const std::vector<KeywordEntry>& entries = paneKeywords();
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [keywords](const KeywordEntry& e) { return e.keywords == keywords; });
    if (entry == entries.end())
        return {};
    std::vector<const Row*> filed;
    // The distance from the first entry is the index into the parallel list. An entry with an
    // empty list, such as the tag manager's, ends up with no rows and is searched by its keywords
    // alone.
    for (const QString& name : entryRowNames()[static_cast<std::size_t>(entry - entries.begin())])
        if (const Row* found = row(name))
            filed.push_back(found);
    return filed;
}

QString SettingsWords::searchText(QStringView keywords) const
{
    // The keywords open the text even when no entry has them, so the result then holds just those
    // words in lower case.
    QStringList parts{keywords.toString()};
    for (const Row* filed : rowsByKeywords(keywords)) {
        if (filed->section)
            parts << *filed->section;
        parts << filed->name << filed->captionTexts();
        // Labels are added but raw values are not: "4-color" can be found, "fourColor" cannot.
        for (const Choice& choice : filed->choices)
            parts << text(choice.label);
    }
    // The parts become one string, so a match may run across the border of two. The theme entry
    // reads "theme system light dark theme system light dark", where "dark theme" is found across
    // the border but "light theme" is not found at all.
    return parts.join(u' ').toLower();
}

bool SettingsWords::matches(QStringView keywords, QStringView query) const
{
    const QString needle = normalizedQuery(query);
    // The empty needle is ruled out first, because every string contains it and each entry would
    // match. The query is looked for as one piece, so its words have to stand next to each other
    // in the same order.
    return !needle.isEmpty() && searchText(keywords).contains(needle);
}

std::set<SettingsPane> SettingsWords::matchingPanes(QStringView query) const
{
    std::set<SettingsPane> panes;
    // An empty query gives the same empty set as one without matches; noMatchLine tells the two
    // apart by testing the query itself.
    if (normalizedQuery(query).isEmpty())
        return panes;
    // The set keeps a pane once however many of its entries match. "river", for example, finds
    // both the home pane, through the auto tags, and the analysis pane, through the draw history.
    for (const KeywordEntry& entry : paneKeywords())
        if (matches(entry.keywords, query))
            panes.insert(entry.pane);
    return panes;
}

std::optional<QString> SettingsWords::noMatchLine(QStringView query) const
{
    if (normalizedQuery(query).isEmpty() || !matchingPanes(query).empty())
        return std::nullopt;
    // The qualifier is needed because this method hides the free function of the same name. The
    // line quotes the trimmed query, not the search key the comparison used.
    return corvane::noMatchLine(u"settings", trimmedQuery(query));
}

QString settingsFeedHost()
{
    const QUrl site(siteRootSetting());
    // Any scheme but https gives an empty host, and updatesCaption then uses the wording that
    // names no host.
    return site.scheme() == u"https" ? site.host() : QString();
}

QString SettingsWords::trimmedQuery(QStringView query)
{
    // This form is for showing the query to the user; normalizedQuery gives the one that is
    // compared.
    return HomeSearch::trimmedOfBlanks(query);
}

QString SettingsWords::normalizedQuery(QStringView query)
{
    // The key is compared with text that searchText has put in lower case, so both sides have to
    // keep to the same form.
    return HomeSearch::searchKey(query);
}

} // namespace corvane
