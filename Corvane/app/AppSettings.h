#pragma once

#include "Corvane/app/WindowShapePolicy.h"
#include "CorvaneCore/preflop/HandRankingMode.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

class Preferences;

// The app's theme; the raw values are also the Theme picker's labels.
enum class ThemeMode : std::uint8_t { system, light, dark };

constexpr std::array<ThemeMode, 3> allThemeModes{ThemeMode::system, ThemeMode::light, ThemeMode::dark};

QString rawValue(ThemeMode mode);
// The mode whose raw value this is exactly; nothing for any other text.
std::optional<ThemeMode> themeModeFromRaw(const QString& text);

// How the suits of playing cards are coloured.
enum class CardColorMode : std::uint8_t { twoColor, fourColor };

constexpr std::array<CardColorMode, 2> allCardColorModes{CardColorMode::twoColor, CardColorMode::fourColor};

QString rawValue(CardColorMode mode);
// Only "twoColor" and "fourColor"; older stored spellings are read by AppSettings alone.
std::optional<CardColorMode> cardColorModeFromRaw(const QString& text);

// The deck stored at "cardColorMode", older spellings read too; two colours when absent.
CardColorMode storedCardColorMode(const Preferences& defaults);

// The ranking stored at "handRankingMode"; the chart's when absent or unreadable.
HandRankingMode storedHandRankingMode(const Preferences& defaults);

// The five app-wide preferences. Each is read once at construction and written back the
// moment it is assigned; changes made to the domain elsewhere are not observed.
class AppSettings final : public QObject {
    Q_OBJECT
    Q_PROPERTY(ThemeMode themeMode READ themeMode WRITE setThemeMode NOTIFY themeModeChanged)
    Q_PROPERTY(WindowShapePolicy windowShape READ windowShape WRITE setWindowShape NOTIFY windowShapeChanged)
    Q_PROPERTY(CardColorMode cardColorMode READ cardColorMode WRITE setCardColorMode NOTIFY cardColorModeChanged)
    Q_PROPERTY(
        HandRankingMode handRankingMode READ handRankingMode WRITE setHandRankingMode NOTIFY handRankingModeChanged)
    Q_PROPERTY(bool roundTopPercent READ roundTopPercent WRITE setRoundTopPercent NOTIFY roundTopPercentChanged)

public:
    // A fixed appearance; nothing means the application follows the system's.
    enum class Appearance : std::uint8_t { light, dark };
    using AppearanceSetter = std::function<void(std::optional<Appearance>)>;

    // Reads the preferences from defaults and sets the application's appearance through
    // setAppearance, now and whenever the theme is assigned.
    AppSettings(Preferences& defaults, AppearanceSetter setAppearance, QObject* parent = nullptr);

    ThemeMode themeMode() const { return mThemeMode; }
    WindowShapePolicy windowShape() const { return mWindowShape; }
    CardColorMode cardColorMode() const { return mCardColorMode; }
    HandRankingMode handRankingMode() const { return mHandRankingMode; }
    bool roundTopPercent() const { return mRoundTopPercent; }

    void setThemeMode(ThemeMode mode);
    void setWindowShape(WindowShapePolicy policy);
    void setCardColorMode(CardColorMode mode);
    void setHandRankingMode(HandRankingMode mode);
    void setRoundTopPercent(bool round);

    std::optional<Appearance> appearance() const;

    // Rewrites the keys older versions stored, before AppSettings is created; running it
    // again changes nothing.
    static void migrateLegacyKeys(Preferences& defaults);

signals:
    void themeModeChanged(ThemeMode mode);
    void windowShapeChanged(WindowShapePolicy policy);
    void cardColorModeChanged(CardColorMode mode);
    void handRankingModeChanged(HandRankingMode mode);
    void roundTopPercentChanged(bool round);

private:
    Preferences& mDefaults;
    AppearanceSetter mSetAppearance;
    ThemeMode mThemeMode = ThemeMode::system;
    WindowShapePolicy mWindowShape;
    CardColorMode mCardColorMode = CardColorMode::twoColor;
    HandRankingMode mHandRankingMode = HandRankingMode::sklanskyChubukov;
    bool mRoundTopPercent = true;
};

} // namespace corvane
