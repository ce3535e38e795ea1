/*
 * Checks which appearance a Theme settles on and when it announces a change. In system mode the
 * window colour of the application palette decides, while a forced mode overrides it. The tests
 * set a palette, create the theme, record its signal and then count the announcements after each
 * further change.
 */
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;

namespace {

class ThemeTest : public GuiTest {
protected:
    // Only the Window role changes; the other colours are kept. The palette belongs to the whole
    // application, so each test sets its starting colour before it makes the theme.
    static void setWindowColour(const QColor& colour)
    {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Window, colour);
        QApplication::setPalette(palette);
    }

    // Every appearance the theme announces.
    static void record(Theme& theme, std::vector<Appearance>& into)
    {
        // The vector is held by reference and has to stay alive while the theme can still
        // announce.
        QObject::connect(&theme, &Theme::appearanceChanged, &theme, [&into](Appearance a) { into.push_back(a); });
    }
};

} // namespace

TEST(ThemeWithoutApplication, ReadsLight)
{
    // With an application alive there would be a palette to read, so the test stops here if one
    // exists.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const Theme theme;
    EXPECT_EQ(theme.appearance(), Appearance::light);
    EXPECT_EQ(Theme(ThemeMode::dark).appearance(), Appearance::dark);
}

TEST_F(ThemeTest, SystemFollowsTheApplicationPalette)
{
    setWindowColour(QColor(0xF0, 0xF0, 0xF0));
    Theme theme;
    EXPECT_EQ(theme.appearance(), Appearance::light);
    std::vector<Appearance> changes;
    record(theme, changes);

    setWindowColour(QColor(0x20, 0x22, 0x25));
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    EXPECT_EQ(changes, std::vector<Appearance>{Appearance::dark});

    // A palette change that keeps the lightness side announces nothing.
    setWindowColour(QColor(0x30, 0x30, 0x30));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ThemeTest, AForcedModeIgnoresThePalette)
{
    setWindowColour(QColor(0x20, 0x22, 0x25));
    Theme theme(ThemeMode::light);
    std::vector<Appearance> changes;
    record(theme, changes);
    setWindowColour(QColor(0xF0, 0xF0, 0xF0));
    setWindowColour(QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(theme.appearance(), Appearance::light);
    EXPECT_EQ(changes.size(), 0u);

    // The last palette was dark, so leaving forced light for system is the first announcement.
    // Forced dark then changes nothing, and forced light is the second.
    theme.setMode(ThemeMode::system);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    theme.setMode(ThemeMode::dark);
    EXPECT_EQ(changes.size(), 1u); // already dark
    theme.setMode(ThemeMode::light);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_FALSE(theme.isDark());
}
