#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class ApplicationPaletteTest : public GuiTest {
protected:
    // The colours a platform widget takes from the application and from tooltips.
    static void expectTokens(Appearance appearance)
    {
        const QPalette app = QApplication::palette();
        EXPECT_EQ(app.color(QPalette::Window), Palette::windowBackground.resolve(appearance));
        EXPECT_EQ(app.color(QPalette::WindowText), Palette::textPrimary.resolve(appearance));
        EXPECT_EQ(app.color(QPalette::Base), Palette::surface.resolve(appearance));
        EXPECT_EQ(app.color(QPalette::Highlight), Palette::accent.resolve(appearance));
        EXPECT_EQ(app.color(QPalette::Disabled, QPalette::Text), Palette::textTertiary.resolve(appearance));
        const QPalette tips = QToolTip::palette();
        EXPECT_EQ(tips.color(QPalette::ToolTipBase), Palette::windowBackground.resolve(appearance));
        EXPECT_EQ(tips.color(QPalette::ToolTipText), Palette::textPrimary.resolve(appearance));
    }

    // A dark desktop, as its platform theme would hand the application.
    static void useDarkDesktop()
    {
        QPalette desktop = QApplication::palette();
        desktop.setColor(QPalette::Window, QColor(0x20, 0x22, 0x25));
        QApplication::setPalette(desktop);
    }
};

} // namespace

TEST_F(ApplicationPaletteTest, OnADarkDesktopSystemStaysDarkUnderOurOwnLightPalette)
{
    useDarkDesktop();
    Theme theme;
    ApplicationPalette palette(theme);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    expectTokens(Appearance::dark);

    theme.setMode(ThemeMode::light);
    expectTokens(Appearance::light);
    // Our light palette is not the desktop's: System reads the desktop's window colour it kept.
    theme.setMode(ThemeMode::system);
    EXPECT_EQ(theme.appearance(), Appearance::dark);
    expectTokens(Appearance::dark);
    EXPECT_EQ(Theme::systemAppearance(), Appearance::dark);
}

TEST_F(ApplicationPaletteTest, EveryThemeOfTheApplicationReadsTheDesktopForSystem)
{
    Theme appTheme(ThemeMode::dark);
    ApplicationPalette palette(appTheme);
    expectTokens(Appearance::dark);
    // A view's own theme in System mode follows the light desktop, not our dark palette.
    const Theme viewTheme;
    EXPECT_EQ(viewTheme.appearance(), Appearance::light);
}

TEST_F(ApplicationPaletteTest, ADesktopThemeChangeReadsTheDesktopPaletteAgain)
{
    // Dark when the palette goes on; the platform's own palette (light offscreen) is what a
    // theme change then reveals.
    useDarkDesktop();
    Theme theme;
    ApplicationPalette palette(theme);
    ASSERT_EQ(theme.appearance(), Appearance::dark);

    // Qt tells every window of a desktop theme change.
    QWidget first;
    QWidget second;
    for (QWidget* window : {&first, &second}) {
        QEvent change(QEvent::ThemeChange);
        QCoreApplication::sendEvent(window, &change);
    }
    EXPECT_EQ(theme.appearance(), Appearance::dark) << "read once the windows are through";
    QCoreApplication::processEvents();
    EXPECT_EQ(theme.appearance(), Appearance::light);
    expectTokens(Appearance::light);
}
