/*
 * Checks the words behind the settings search: which keyword entries and panes a query finds, the
 * line shown when it finds none, and the labels and captions of single rows. A query is trimmed,
 * lower-cased and looked up as one piece in an entry's search text, which joins the entry's
 * keywords with the words of its rows. Captions depend on the raw stored value, and one of them
 * also on the host given to the constructor.
 */
#include "Corvane/settings/SettingsWords.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The numbers (from 1) of the keyword entries a query matches.
std::vector<int> settingsWordsMatchedEntries(const SettingsWords& words, const QString& query)
{
    // Entries are identified by position, counted from 1, so inserting or reordering keyword
    // entries shifts the numbers expected below.
    std::vector<int> numbers;
    const auto& entries = SettingsWords::paneKeywords();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (words.matches(entries[i].keywords, query))
            numbers.push_back(static_cast<int>(i) + 1);
    return numbers;
}

} // namespace

TEST(SettingsWords, SevenPanesInSidebarOrderAndOnlyAnExactRawValueNamesOne)
{
    std::vector<QString> names;
    for (SettingsPane pane : settingsPaneTexts.cases())
        names.push_back(QString::fromUtf8(rawValue(pane)));
    EXPECT_EQ(names, (std::vector<QString>{u"Appearance"_s, u"Home"_s, u"Spot"_s, u"Analysis"_s, u"Preflop"_s,
                                           u"Strength Groups"_s, u"Privacy & Updates"_s}));
    // The lookup is exact: another case or a leading space names no pane.
    EXPECT_EQ(settingsPaneTexts.find("Preflop"), SettingsPane::preflop);
    EXPECT_EQ(settingsPaneTexts.find("preflop"), std::nullopt);
    EXPECT_EQ(settingsPaneTexts.find(" Preflop"), std::nullopt);
}

TEST(SettingsWords, AnEntrysSearchTextAddsItsRowsWords)
{
    const SettingsWords words;
    // Pins the length of the list, since the entry numbers used in these tests hold only for this
    // set of entries.
    ASSERT_EQ(SettingsWords::paneKeywords().size(), 23u);
    // The words appear twice because the entry's own keywords are followed by those of its row.
    EXPECT_EQ(words.searchText(u"theme system light dark"), u"theme system light dark theme system light dark"_s);
    // Entry 6 files no rows; a text that is no entry's is searched alone.
    EXPECT_EQ(words.searchText(SettingsWords::paneKeywords()[5].keywords), SettingsWords::paneKeywords()[5].keywords);
    EXPECT_EQ(words.searchText(u"Zebra Stripes"), u"zebra stripes"_s);
    // The nine Analysis rows are the catalogue's settings.
    const SettingsWords::Row pocket = SettingsWords::rowForSetting("analysisPocketPairRow");
    EXPECT_EQ(pocket.section, u"Pairs"_s);
    EXPECT_EQ(pocket.name, u"Pocket Pair (below top) row"_s);
    EXPECT_EQ(pocket.captionFor(u"anything"),
              u"A row for pocket pairs below top pair. Off: One Pair’s rows don’t add up to it."_s);
    // A missing caption is nullopt, not an empty string, so a caller can tell that there is
    // nothing to show.
    EXPECT_EQ(SettingsWords::rowForSetting("analysisBackdoorPlacement").captionFor(u"fold"), std::nullopt);
    EXPECT_EQ(SettingsWords::rowForSetting("analysisHighCardRows").label(u"AK"), u"Ace and king high"_s);
}

TEST(SettingsWords, QueriesFindTheirEntriesAsOneTrimmedLowerCasePiece)
{
    // The words of a query are not searched one by one: "grid colors" finds entry 3, while "colors
    // grid" finds nothing. A query of blanks finds no entry, although an empty string is contained
    // in every text.
    const SettingsWords words;
    const struct {
        QString query;
        std::vector<int> entries;
    } cases[] = {
        {u"grid colors"_s, {3}},
        {u"colors grid"_s, {}},
        {u"  THEME "_s, {1}},
        {u"\ttheme\t"_s, {1}},
        {u"privacy"_s, {23}},
        {u"usage data"_s, {23}},
        {u"villain 1"_s, {7}},
        {u"imported"_s, {5}},
        {u"tags"_s, {5, 6}},
        {u"round top"_s, {19}},
        {u"   "_s, {}},
        {u""_s, {}},
        // A line break is not a blank that trimming takes away.
        {u"theme\n"_s, {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.query.toStdString());
        EXPECT_EQ(settingsWordsMatchedEntries(words, entry.query), entry.entries);
    }
    EXPECT_EQ(words.matchingPanes(u"  THEME "), (std::set<SettingsPane>{SettingsPane::appearance}));
    // Both entries found for "tags" belong to Home, and the set names that pane once.
    EXPECT_EQ(words.matchingPanes(u"tags"), (std::set<SettingsPane>{SettingsPane::home}));
    // Preflop is not found here although its name contains the query, so a pane's name alone does
    // not make it match.
    EXPECT_EQ(words.matchingPanes(u"flop"), (std::set<SettingsPane>{SettingsPane::home, SettingsPane::analysis}));
    EXPECT_TRUE(words.matchingPanes(u"   ").empty());
}

TEST(SettingsWords, TheNoMatchLineKeepsTheTypedCaseAndShowsOnlyWhenNothingMatches)
{
    const SettingsWords words;
    // The blanks around the query go, but its capitals stay, unlike in the search itself.
    EXPECT_EQ(words.noMatchLine(u" Zebra "), u"No settings match “Zebra”. Clear the search to see them all."_s);
    // Angle brackets are passed on as typed, so the line is plain text and not prepared markup.
    EXPECT_EQ(words.noMatchLine(u"<b>Zebra</b>"),
              u"No settings match “<b>Zebra</b>”. Clear the search to see them all."_s);
    // A blank query finds nothing either, but no search was made, so there is no line to show.
    EXPECT_EQ(words.noMatchLine(u"   "), std::nullopt);
    EXPECT_EQ(words.noMatchLine(u""), std::nullopt);
    EXPECT_EQ(words.noMatchLine(u"Theme"), std::nullopt);
}

TEST(SettingsWords, CaptionsFollowTheStoredValue)
{
    const SettingsWords words;
    const SettingsWords::Row* round = words.row(u"Round Top % to whole hands");
    ASSERT_TRUE(round);
    const QString on = u"The last hand joins whole or not at all, whichever lands nearer the % you asked for."_s;
    const QString off = u"Exact combos: the last hand joins in part, to hit the % exactly."_s;
    EXPECT_EQ(round->captionFor(u"true"), on);
    // Only the exact text "true" counts as on. Anything else, even "TRUE" or "1", gets the caption
    // for off.
    for (const QString& raw : {u"TRUE"_s, u"false"_s, u"1"_s, u""_s})
        EXPECT_EQ(round->captionFor(raw), off) << raw.toStdString();
    EXPECT_EQ(round->captionForSwitch(true), on);
    EXPECT_EQ(round->captionTexts(), (QStringList{on, off}));

    const SettingsWords::Row* ranking = words.row(u"Ranking");
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->captionFor(u"sklanskyChubukov"), u"A fixed chart of hand strength."_s);
    // For a choice with several values, an unknown value or one in another case has no caption.
    // There is no fallback as there is for the switch above.
    EXPECT_EQ(ranking->captionFor(u"chen"), std::nullopt);
    EXPECT_EQ(ranking->captionFor(u"SklanskyChubukov"), std::nullopt);
    EXPECT_EQ(ranking->captionTexts().size(), 2);

    const SettingsWords::Row* theme = words.row(u"Theme");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->captionFor(u"Dark"), std::nullopt);
    EXPECT_TRUE(theme->captionTexts().isEmpty());
}

TEST(SettingsWords, APresetsLabelDropsTheDefaultMarkAndKeepsAUsersName)
{
    const SettingsWords words;
    const SettingsWords::Row* preset = words.row(u"Preset");
    ASSERT_TRUE(preset);
    // The mark is dropped only from the exact built-in name. The lower-case spelling further down
    // counts as a name of the user's own and keeps its suffix.
    EXPECT_EQ(preset->label(u"Corvane 5-tier (default)"), u"Corvane 5-tier"_s);
    EXPECT_EQ(preset->label(u"Classic 3-tier"), u"Classic 3-tier"_s);
    EXPECT_EQ(preset->label(u"My tiers"), u"My tiers"_s);
    EXPECT_EQ(preset->label(u"corvane 5-tier (default)"), u"corvane 5-tier (default)"_s);
}

TEST(SettingsWords, TheAutomaticCheckNamesTheFeedsHostAndIsFoundByIt)
{
    const SettingsWords named(u"corvane.example"_s);
    const SettingsWords::Row* automatic = named.row(u"Check for updates automatically");
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->captionFor(u""), u"Once a day, Corvane asks corvane.example for its newest version "
                                          u"number. Nothing about you or your spots is sent."_s);
    // The host comes from the constructor and not from the keyword list, so finding entry 22 shows
    // that the caption built from it is searched too.
    EXPECT_EQ(settingsWordsMatchedEntries(named, u"EXAMPLE"_s), std::vector<int>{22});
    // Without a host the sentence names none.
    const SettingsWords unnamed;
    EXPECT_EQ(unnamed.row(u"Check for updates automatically")->captionFor(u""),
              u"Once a day, Corvane checks for its newest version number. Nothing about you or your spots is sent."_s);
    EXPECT_TRUE(settingsWordsMatchedEntries(unnamed, u"example"_s).empty());
}
