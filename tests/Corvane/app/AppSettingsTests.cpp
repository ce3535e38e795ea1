/*
 * Tests how the settings are read from a preferences file, written back to it and announced. Each
 * test writes raw key lines or starts from an empty file, opens preferences on it and builds the
 * settings over them, with an optional callback that receives the fixed appearance. Results are
 * checked twice where it matters: through the getters and signals, and through preferences opened
 * anew on the same file. The last test covers the separate static migration of older keys, which
 * works on preferences alone.
 */
#include "Corvane/app/AppSettings.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <map>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace {

using SettingsAppearance = AppSettings::Appearance;

// The five values a settings object reports, with the defaults expected from an empty file.
// Comparing them together means that a case for one key also fails if another setting moves.
struct Read {
    ThemeMode theme = ThemeMode::system;
    bool anyShape = false;
    CardColorMode cards = CardColorMode::twoColor;
    HandRankingMode ranking = HandRankingMode::sklanskyChubukov;
    bool roundTop = true;

    bool operator==(const Read&) const = default;
};

Read readAll(const AppSettings& settings)
{
    return Read{settings.themeMode(), settings.windowShape().anyShape, settings.cardColorMode(),
                settings.handRankingMode(), settings.roundTopPercent()};
}

// Every key and its stored text, to compare a domain before and after.
std::map<QString, QString> storedValues(const PreferencesFile& file)
{
    std::map<QString, QString> values;
    // Opens preferences of its own instead of asking the settings under test, so the map shows
    // what reached the file's store.
    const auto preferences = file.open();
    // A key whose value cannot be read as text gets a marker instead of being left out, so it
    // still makes a comparison fail.
    for (const QString& key : preferences->settings().allKeys())
        values[key] = preferences->string(key).value_or(u"(not text)"_s);
    return values;
}

} // namespace

TEST(AppSettings, ReadsEachPreferenceByItsRules)
{
    struct Case {
        QByteArray lines;
        Read expected;
    };
    const Read defaults;
    // Changes a copy of the defaults, so each case names just the field its line should affect.
    auto with = [&](auto change) {
        Read read = defaults;
        change(read);
        return read;
    };
    // Names must match exactly, and an unknown one gives the default: "dark" leaves the theme at
    // system. The two flags follow different rules: "1" does not turn on allowAnyWindowShape,
    // whereas "0" does turn off roundTopPercentToWholeHands. The card colours accept older
    // spellings beside "fourColor", but not "fourcolor".
    const Case cases[] = {
        {"", defaults},
        {"themeMode=Light", with([](Read& r) { r.theme = ThemeMode::light; })},
        {"themeMode=Dark", with([](Read& r) { r.theme = ThemeMode::dark; })},
        {"themeMode=dark", defaults},
        {"themeMode=System", defaults},
        {"themeMode=Light, Dark", defaults},
        {"allowAnyWindowShape=true", with([](Read& r) { r.anyShape = true; })},
        {"allowAnyWindowShape=1", defaults},
        {"allowAnyWindowShape=yes", defaults},
        {"cardColorMode=fourColor", with([](Read& r) { r.cards = CardColorMode::fourColor; })},
        {"cardColorMode=4-color", with([](Read& r) { r.cards = CardColorMode::fourColor; })},
        {"cardColorMode=4 \xD1\x86\xD0\xB2\xD0\xB5\xD1\x82\xD0\xB0",
         with([](Read& r) { r.cards = CardColorMode::fourColor; })},
        {"cardColorMode=fourcolor", defaults},
        {"cardColorMode=twoColor", defaults},
        {"handRankingMode=equityVsRandom", with([](Read& r) { r.ranking = HandRankingMode::equityVsRandom; })},
        {"handRankingMode=EquityVsRandom", defaults},
        {"roundTopPercentToWholeHands=false", with([](Read& r) { r.roundTop = false; })},
        {"roundTopPercentToWholeHands=true", defaults},
        {"roundTopPercentToWholeHands=0", with([](Read& r) { r.roundTop = false; })},
        {"roundTopPercentToWholeHands=1", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        // A file of its own per case: QSettings caches a file it has read by its path.
        PreferencesFile file;
        // The cases leave out the line end, so it is added here; the empty case becomes a blank
        // line and must read as all defaults.
        file.write(c.lines + '\n');
        const auto preferences = file.open();
        // No appearance callback is given, so the settings must also work without one.
        const AppSettings settings(*preferences, {});
        EXPECT_EQ(readAll(settings), c.expected);
    }
}

TEST(AppSettings, WritesEachAssignmentAtOnceInItsStoredForm)
{
    PreferencesFile file;
    const auto preferences = file.open();
    AppSettings settings(*preferences, {});
    // Collect the signals' values in order, so both a missing and a repeated signal show up in the
    // comparison.
    std::vector<ThemeMode> themes;
    std::vector<WindowShapePolicy> shapes;
    QObject::connect(&settings, &AppSettings::themeModeChanged, [&](ThemeMode mode) { themes.push_back(mode); });
    QObject::connect(&settings, &AppSettings::windowShapeChanged,
                     [&](WindowShapePolicy policy) { shapes.push_back(policy); });

    settings.setThemeMode(ThemeMode::dark);
    // Assigning the value already held must not signal again: two calls with dark leave one entry
    // in the list of themes.
    settings.setThemeMode(ThemeMode::dark);
    settings.setWindowShape(WindowShapePolicy{true});
    settings.setCardColorMode(CardColorMode::fourColor);
    settings.setHandRankingMode(HandRankingMode::equityVsRandom);
    settings.setRoundTopPercent(false);

    EXPECT_EQ(themes, std::vector<ThemeMode>{ThemeMode::dark});
    EXPECT_EQ(shapes, std::vector<WindowShapePolicy>{WindowShapePolicy{true}});
    // The full map is compared, so a stray key would fail as well. Flags are stored as the words
    // "true" and "false", the form in which the reading test accepts them.
    const std::map<QString, QString> expected{
        {u"themeMode"_s, u"Dark"_s},
        {u"allowAnyWindowShape"_s, u"true"_s},
        {u"cardColorMode"_s, u"fourColor"_s},
        {u"handRankingMode"_s, u"equityVsRandom"_s},
        {u"roundTopPercentToWholeHands"_s, u"false"_s},
    };
    EXPECT_EQ(storedValues(file), expected);

    // Reads everything back through a second settings object while the first still exists, which
    // shows that no closing or explicit save is needed before the values can be seen.
    const auto reopened = file.open();
    const AppSettings next(*reopened, {});
    EXPECT_EQ(readAll(next),
              (Read{ThemeMode::dark, true, CardColorMode::fourColor, HandRankingMode::equityVsRandom, false}));
}

TEST(AppSettings, SetsTheAppearanceAtStartAndOnEveryThemeChange)
{
    PreferencesFile file;
    file.write("themeMode=Dark\n");
    const auto preferences = file.open();
    // An empty optional stands for following the system; a value is a fixed appearance.
    std::vector<std::optional<SettingsAppearance>> applied;
    AppSettings settings(*preferences,
                         [&](std::optional<SettingsAppearance> appearance) { applied.push_back(appearance); });

    settings.setThemeMode(ThemeMode::system);
    settings.setThemeMode(ThemeMode::light);

    // Three entries from two assignments: the first comes from the constructor, which applies the
    // stored Dark before any setter is called. Going to system passes an empty optional, then
    // light passes a fixed appearance.
    const std::vector<std::optional<SettingsAppearance>> expected{SettingsAppearance::dark, std::nullopt,
                                                                  SettingsAppearance::light};
    EXPECT_EQ(applied, expected);
    EXPECT_EQ(file.open()->string(u"themeMode"_s), u"Light"_s);
}

TEST(AppSettings, ReturningToSystemAfterDarkStoresSystemAndDropsTheFixedAppearance)
{
    PreferencesFile file;
    const auto preferences = file.open();
    // Starts empty, the same value the test ends with, so the check for dark in between is what
    // proves that the callback ran.
    std::optional<SettingsAppearance> current;
    AppSettings settings(*preferences, [&](std::optional<SettingsAppearance> appearance) { current = appearance; });
    settings.setThemeMode(ThemeMode::dark);
    EXPECT_EQ(current, SettingsAppearance::dark);
    settings.setThemeMode(ThemeMode::system);
    EXPECT_EQ(current, std::nullopt);
    EXPECT_EQ(settings.appearance(), std::nullopt);
    // System is written out as a value; the key is not removed.
    EXPECT_EQ(file.open()->string(u"themeMode"_s), u"System"_s);
}

TEST(AppSettings, KeepsALegacyCardColourValueUntilTheColoursChange)
{
    PreferencesFile file;
    file.write("cardColorMode=4-color\n");
    const auto preferences = file.open();
    AppSettings settings(*preferences, {});
    EXPECT_EQ(settings.cardColorMode(), CardColorMode::fourColor);
    // Reading maps the old spelling to fourColor but leaves the file alone, so opening the
    // settings does not rewrite a user's stored value.
    EXPECT_EQ(file.open()->string(u"cardColorMode"_s), u"4-color"_s);

    // Only an assignment that changes the colours replaces the old text, here with the current
    // spelling of the new value.
    settings.setCardColorMode(CardColorMode::twoColor);
    EXPECT_EQ(file.open()->string(u"cardColorMode"_s), u"twoColor"_s);
}

TEST(AppSettings, RawValuesAreExact)
{
    EXPECT_EQ(themeModeFromRaw(u"Dark"_s), ThemeMode::dark);
    EXPECT_EQ(themeModeFromRaw(u"dark"_s), std::nullopt);
    EXPECT_EQ(cardColorModeFromRaw(u"fourColor"_s), CardColorMode::fourColor);
    // The conversion itself knows just the current names. The older spellings are accepted when
    // the settings read the stored key, so code that calls this function directly must not expect
    // them.
    EXPECT_EQ(cardColorModeFromRaw(u"4-color"_s), std::nullopt);
    QStringList labels;
    // Pins the order of the list as well as the stored names.
    for (ThemeMode mode : allThemeModes)
        labels << rawValue(mode);
    EXPECT_EQ(labels, (QStringList{u"System"_s, u"Light"_s, u"Dark"_s}));
}

TEST(AppSettings, MigratesLegacyKeysOnceAndAgainChangesNothing)
{
    struct Case {
        QByteArray before;
        std::map<QString, QString> after;
    };
    // The old split flag becomes a row list, "AKQ" for true or 1 and "A" for false, and the old
    // key goes away. A row list that is already there wins: with "AK" stored, true does not
    // overwrite it. Two other old keys are dropped with no successor, while themeMode beside them
    // stays. The placement "bluff" becomes "nomade" by exact match only, so "Bluff" is kept.
    const Case cases[] = {
        {"statsShowHighCardSplits=true\n", {{u"analysisHighCardRows"_s, u"AKQ"_s}}},
        {"statsShowHighCardSplits=false\n", {{u"analysisHighCardRows"_s, u"A"_s}}},
        {"statsShowHighCardSplits=1\n", {{u"analysisHighCardRows"_s, u"AKQ"_s}}},
        {"statsShowHighCardSplits=true\nanalysisHighCardRows=AK\n", {{u"analysisHighCardRows"_s, u"AK"_s}}},
        {"statsDisplayMode=grid\nanalysisAceHighRows=true\nthemeMode=Dark\n", {{u"themeMode"_s, u"Dark"_s}}},
        {"analysisHighCardsPlacement=bluff\n", {{u"analysisHighCardsPlacement"_s, u"nomade"_s}}},
        {"analysisHighCardsPlacement=Bluff\n", {{u"analysisHighCardsPlacement"_s, u"Bluff"_s}}},
        {"analysisHighCardsPlacement=value\n", {{u"analysisHighCardsPlacement"_s, u"value"_s}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        PreferencesFile file;
        file.write(c.before);
        // The preferences opened here are a temporary that is destroyed at the end of this
        // statement, before the stored values are read.
        AppSettings::migrateLegacyKeys(*file.open());
        EXPECT_EQ(storedValues(file), c.after);
        // The second run starts from migrated keys and must leave them as they are, so the
        // migration can be repeated without harm to the values.
        AppSettings::migrateLegacyKeys(*file.open());
        EXPECT_EQ(storedValues(file), c.after);
    }
}
