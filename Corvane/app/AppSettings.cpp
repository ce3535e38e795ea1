/*
 * Keeps the app-wide preferences as typed values in memory and as text or booleans in the
 * preferences domain. The constructor reads each key once, replacing what it cannot read with a
 * default, and writes nothing back. Each setter then updates the member, stores the value and
 * signals last, so a listener already finds the new value in both places. migrateLegacyKeys works
 * on the same domain and has to run before construction to have an effect on what is read later.
 */
#include "Corvane/app/AppSettings.h"

#include "Corvane/platform/Preferences.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString themeModeKey = u"themeMode"_s;
const QString windowShapeKey = u"allowAnyWindowShape"_s;
const QString cardColorModeKey = u"cardColorMode"_s;
const QString handRankingModeKey = u"handRankingMode"_s;
const QString roundTopPercentKey = u"roundTopPercentToWholeHands"_s;

const QString highCardRowsKey = u"analysisHighCardRows"_s;
const QString highCardSplitsKey = u"statsShowHighCardSplits"_s;
const QString highCardsPlacementKey = u"analysisHighCardsPlacement"_s;

QString rawText(HandRankingMode mode)
{
    const std::string_view raw = rawValue(mode);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

} // namespace

CardColorMode storedCardColorMode(const Preferences& defaults)
{
    // Older versions stored a label, in English or Russian, rather than the case name.
    const std::optional<QString> text = defaults.string(cardColorModeKey);
    if (text == u"fourColor"_s || text == u"4-color"_s || text == u"4 \u0446\u0432\u0435\u0442\u0430"_s)
        return CardColorMode::fourColor;
    // Missing and unknown texts end here along with "twoColor", so a damaged value still gives a
    // usable deck.
    return CardColorMode::twoColor;
}

HandRankingMode storedHandRankingMode(const Preferences& defaults)
{
    const std::optional<QString> text = defaults.string(handRankingModeKey);
    if (!text)
        return HandRankingMode::sklanskyChubukov;
    // The bytes need a name of their own: the string_view only points into them, and they must
    // live until the lookup returns.
    const QByteArray utf8 = text->toUtf8();
    return handRankingModeFromRaw(std::string_view(utf8.constData(), std::size_t(utf8.size())))
        .value_or(HandRankingMode::sklanskyChubukov);
}

QString rawValue(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::system: return u"System"_s;
    case ThemeMode::light: return u"Light"_s;
    case ThemeMode::dark: return u"Dark"_s;
    }
    return {};
}

std::optional<ThemeMode> themeModeFromRaw(const QString& text)
{
    // The comparison is exact, case included: "Dark" gives dark, while "dark" gives nothing.
    for (ThemeMode mode : allThemeModes)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

QString rawValue(CardColorMode mode)
{
    return mode == CardColorMode::fourColor ? u"fourColor"_s : u"twoColor"_s;
}

std::optional<CardColorMode> cardColorModeFromRaw(const QString& text)
{
    for (CardColorMode mode : allCardColorModes)
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

// A missing or unknown theme becomes system. Rounding is on unless the key exists and reads as
// false, so a new user gets true. The members are set before the body runs, since appearance()
// reads mThemeMode.
AppSettings::AppSettings(Preferences& defaults, AppearanceSetter setAppearance, QObject* parent)
    : QObject(parent), mDefaults(defaults), mSetAppearance(std::move(setAppearance)),
      mThemeMode(themeModeFromRaw(defaults.string(themeModeKey).value_or(QString())).value_or(ThemeMode::system)),
      mWindowShape(WindowShapePolicy::from(defaults)), mCardColorMode(storedCardColorMode(defaults)),
      mHandRankingMode(storedHandRankingMode(defaults)),
      mRoundTopPercent(!defaults.contains(roundTopPercentKey) || defaults.readsAsTrue(roundTopPercentKey))
{
    // The setter may be empty, and calling an empty std::function throws.
    if (mSetAppearance)
        mSetAppearance(appearance());
}

// Assigning the current mode again still stores it and applies the appearance; only the signal is
// held back.
void AppSettings::setThemeMode(ThemeMode mode)
{
    const bool changed = mThemeMode != mode;
    mThemeMode = mode;
    mDefaults.setString(themeModeKey, rawValue(mode));
    if (mSetAppearance)
        mSetAppearance(appearance());
    if (changed)
        emit themeModeChanged(mode);
}

void AppSettings::setWindowShape(WindowShapePolicy policy)
{
    // Compared before the assignment, as afterwards the two would be equal and no change would
    // ever be signalled.
    const bool changed = mWindowShape != policy;
    mWindowShape = policy;
    mDefaults.setBoolean(windowShapeKey, policy.anyShape);
    if (changed)
        emit windowShapeChanged(policy);
}

void AppSettings::setCardColorMode(CardColorMode mode)
{
    const bool changed = mCardColorMode != mode;
    mCardColorMode = mode;
    // Stores the case name, so an older label such as "4-color" stays in the domain until the
    // first assignment and is then replaced by "fourColor" or "twoColor".
    mDefaults.setString(cardColorModeKey, rawValue(mode));
    if (changed)
        emit cardColorModeChanged(mode);
}

void AppSettings::setHandRankingMode(HandRankingMode mode)
{
    const bool changed = mHandRankingMode != mode;
    mHandRankingMode = mode;
    mDefaults.setString(handRankingModeKey, rawText(mode));
    if (changed)
        emit handRankingModeChanged(mode);
}

void AppSettings::setRoundTopPercent(bool round)
{
    const bool changed = mRoundTopPercent != round;
    mRoundTopPercent = round;
    mDefaults.setBoolean(roundTopPercentKey, round);
    if (changed)
        emit roundTopPercentChanged(round);
}

std::optional<AppSettings::Appearance> AppSettings::appearance() const
{
    switch (mThemeMode) {
    case ThemeMode::light: return Appearance::light;
    case ThemeMode::dark: return Appearance::dark;
    case ThemeMode::system: break;
    }
    return std::nullopt;
}

void AppSettings::migrateLegacyKeys(Preferences& defaults)
{
    // An existing new key wins over the old flag. Otherwise a true flag becomes "AKQ" and a false
    // one "A". This has to come before the loop below, which deletes the flag it reads.
    if (!defaults.contains(highCardRowsKey) && defaults.contains(highCardSplitsKey))
        defaults.setString(highCardRowsKey, defaults.readsAsTrue(highCardSplitsKey) ? u"AKQ"_s : u"A"_s);
    for (const QString& key : {highCardSplitsKey, u"statsDisplayMode"_s, u"analysisAceHighRows"_s})
        defaults.remove(key);
    if (defaults.string(highCardsPlacementKey) == u"bluff"_s)
        defaults.setString(highCardsPlacementKey, u"nomade"_s);
}

} // namespace corvane
