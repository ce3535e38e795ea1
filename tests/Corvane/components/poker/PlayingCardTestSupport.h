#pragma once

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/equity/NextCardModel.h"
#include "CorvaneCore/ranges/RangeCell.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corvane::cardtest {

// "As", "Td": test cards by their text.
inline Card card(const char* text)
{
    return *Card::from(text);
}

// A colour as a light / dark pair, for comparing against the values the interface specifies.
inline NamedColor lightDark(std::uint32_t light, std::uint32_t dark)
{
    return {{light}, {dark}};
}

// Cards under test: a theme, the settings that choose the deck, and a window with a workspace
// context to lay them into.
class CardTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        defaults = file.open();
        settings = std::make_unique<AppSettings>(*defaults, AppSettings::AppearanceSetter{});
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
    }
    void TearDown() override
    {
        window.reset(); // before the application goes
        settings.reset();
        defaults.reset();
        GuiTest::TearDown();
    }

    // Shows the window at the size of its one child, at a position the pointer can reach.
    void show(QWidget& child)
    {
        child.adjustSize();
        window->resize(child.size());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    Theme theme{ThemeMode::light};
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

// Next Card colours over a turn grid: every card without a live value but those given, against
// "Hero vs Villain 1".
inline BoardPickerColors pickerColors(const std::map<int, NextCard::Cell::Live>& live)
{
    NextCard::Grid grid;
    grid.street = NextCard::Street::turn;
    grid.board = {card("As"), card("7d"), card("2c")};
    grid.now = QStringLiteral("52.3%");
    grid.worse = QStringLiteral("12 worse");
    grid.better = QStringLiteral("30 better");
    grid.same = QStringLiteral("5 same");
    grid.rows.assign(4, {});
    for (int suit = 0; suit < SUIT_NB; ++suit)
        for (int position = 0; position < RANK_NB; ++position)
            grid.rows[std::size_t(suit)].push_back({Card(rankAt(RANK_NB - 1 - position), *suitFromRaw(suit)), {}});
    for (const auto& [index, value] : live) {
        const Card dealt = Card::fromIndex(index);
        grid.rows[std::size_t(rawValue(dealt.suit()))][std::size_t(gridPosition(dealt.rank()))].live = value;
    }
    return {grid, QStringLiteral("Hero vs Villain 1")};
}

// Fills a sheet on the window background in light and dark at workspace scales 1 and 1.5, shows
// it, and writes it at twice its pixels, as on a high-density screen, to <stem>-light-ws1.png and
// so on under the build folder. fill returns what to do once the sheet is up.
using SheetFill = std::function<std::function<void()>(QWidget& sheet, const Theme& theme, double scale)>;

inline void renderSheets(const QString& stem, const SheetFill& fill)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(scale);
            Theme theme(mode);
            test::WindowBackdrop sheet(theme);
            (new WorkspaceContext(&sheet))->setScale(scale);
            const std::function<void()> shown = fill(sheet, theme, scale);
            sheet.resize(sheet.sizeHint());
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            if (shown)
                shown();
            QApplication::processEvents();
            const QString name =
                QStringLiteral("%1-%2-ws%3.png")
                    .arg(stem, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"),
                         QString::number(scale));
            QImage image(sheet.size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            sheet.render(&image);
            EXPECT_TRUE(image.save(folder.filePath(name))) << name.toStdString();
        }
    }
}

} // namespace corvane::cardtest
