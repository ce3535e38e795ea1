/*
 * Checks the window around the strength groups editor: where it is placed, that it is modal, how
 * its brush history plugs into the application's undo, and what is left after it closes. A fake
 * window system replaces real activation, so a test names the key window itself with makeKey.
 * openPanel opens the panel over a settings window, waits for it to appear and makes it key; after
 * that, painting goes to the view and the undo keys go to the panel.
 */
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/StrengthGroupsEditor.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/views/ranges/StrengthGroupsEditorPanel.h"
#include "Corvane/views/ranges/StrengthGroupsEditorView.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

namespace strengthpaneltest {

// Windows whose key status the test sets.
class PanelTestWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return key; }
    QWidget* focusWidget(const QWidget* window) const override { return window ? window->focusWidget() : nullptr; }
    void clearFocus(QWidget* window) override
    {
        if (window && window->focusWidget())
            window->focusWidget()->clearFocus();
    }

    // The pointer is set before the signal, so a listener that asks for keyWindow() gets the new
    // one.
    void makeKey(QWidget* window)
    {
        key = window;
        emit keyWindowChanged();
    }

    // Turns null when the window is deleted, so keyWindow() then returns null instead of a
    // dangling pointer.
    QPointer<QWidget> key;
};

TEST(StrengthGroupsEditorPanelPlacementTest, CentresOnTheSettingsWindowInsideTheVisibleFrame)
{
    using StrengthGroupsEditorPanel::placement;
    struct Case {
        const char* what;
        std::optional<QRectF> settings;
        std::optional<QRect> available;
        QPoint origin;
    };
    const QRect wide(0, 25, 2560, 1415);
    // The panel is 940 by 530, so its origin is the settings window's centre less 470 and 265. In
    // the first case that is 1000.5 - 470 = 530.5, rounded to 531, and 600 - 265 = 335. In the
    // second, 2250 - 470 = 1780 would pass the right limit of 2560 - 940 = 1620. In the fourth,
    // 400 - 470 = -70 and the right limit is 840 - 940 = -100, but the left edge at 40 wins over
    // both.
    const Case cases[] = {
        {"a settings window with midX 1000.5 rounds half away", QRectF(500, 300, 1001, 600), wide, {531, 335}},
        {"near the right edge the panel is pushed inside", QRectF(2000, 300, 500, 600), wide, {2560 - 940, 335}},
        {"near the top the top edge stays inside", QRectF(500, 0, 1000, 100), wide, {530, 25}},
        {"narrower than 940 the left edges meet", QRectF(100, 100, 600, 400), QRect(40, 0, 800, 1000), {40, 35}},
        {"no settings window: centred on the screen", std::nullopt, QRect(0, 0, 1940, 1530), {500, 500}},
        {"no screen: nothing is clamped", QRectF(-1000, -500, 400, 200), std::nullopt, {-1270, -665}},
    };
    for (const Case& c : cases) {
        const QRect placed = placement(c.settings, c.available);
        EXPECT_EQ(placed.topLeft(), c.origin) << c.what;
        EXPECT_EQ(placed.size(), QSize(940, 530)) << c.what;
    }
}

class StrengthGroupsEditorPanelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        undo = std::make_unique<UndoCenter>(windows);
        settings = std::make_unique<QWidget>();
        settings->setWindowTitle(u"Settings"_s);
        settings->resize(600, 400);
        settings->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.get()));
        windows.makeKey(settings.get());
    }

    void TearDown() override
    {
        // The panel was opened on the undo centre and over the settings window, so it goes before
        // them; if it has already closed, the pointer is null and delete does nothing.
        delete panel.data();
        settings.reset();
        undo.reset();
        GuiTest::TearDown();
    }

    // The ASSERTs in here return from this helper, not from the test that called it.
    void openPanel()
    {
        panel = StrengthGroupsEditorPanel::open(settings.get(), *prefs, theme, *undo);
        // It shows on the next turn of the event loop, not before open returns.
        ASSERT_FALSE(panel->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.data()));
        windows.makeKey(panel.data());
    }

    StrengthGroupsEditorView& view() const { return *panel->view(); }
    QPoint tileAt(int cell) const
    {
        const StrengthGroupsGridView& grid = *view().grid();
        return grid.mapTo(&view(), grid.tileRect(cell).center().toPoint());
    }
    int toneOf(int cell) const { return view().grid()->cells()[std::size_t(cell)].tone.index; }

    // One stroke over cells 84, 85 and 86: the 88 tile and the two to its right.
    void paintRow()
    {
        QTest::mousePress(&view(), Qt::LeftButton, {}, tileAt(6 * 13 + 6));
        QTest::mouseMove(&view(), tileAt(6 * 13 + 7));
        QTest::mouseMove(&view(), tileAt(6 * 13 + 8));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, tileAt(6 * 13 + 8));
    }

    PreferencesFile file;
    std::unique_ptr<Preferences> prefs = file.open();
    LogCapture log;
    Theme theme{ThemeMode::light};
    PanelTestWindows windows;
    std::unique_ptr<UndoCenter> undo;
    std::unique_ptr<QWidget> settings;
    // A QPointer, because the panel is deleted after closing and a test waits for this to turn
    // null.
    QPointer<StrengthGroupsEditorPanel::Panel> panel;
};

TEST_F(StrengthGroupsEditorPanelTest, IsAModalFramelessPanelOfItsSizeOverTheSettingsWindow)
{
    openPanel();
    EXPECT_EQ(panel->surfaceGeometry().size(), QSize(940, 530));
    EXPECT_EQ(view().size(), QSize(940, 530));
    EXPECT_EQ(panel->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel->windowTitle(), u"Edit Strength Groups"_s);
    // Uses the frame, title bar included, not the bare client area.
    const QRect expected = StrengthGroupsEditorPanel::placement(QRectF(settings->frameGeometry()),
                                                                settings->screen()->availableGeometry());
    EXPECT_EQ(panel->surfaceGeometry(), expected);
}

TEST_F(StrengthGroupsEditorPanelTest, WithoutAKeyWindowItIsCentredOnItsScreen)
{
    panel = StrengthGroupsEditorPanel::open(nullptr, *prefs, theme, *undo);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }));
    // With no settings window to go by, the screen is read from the panel once it is shown.
    const QRect available = panel->screen()->availableGeometry();
    EXPECT_EQ(panel->surfaceGeometry(), StrengthGroupsEditorPanel::placement(std::nullopt, available));
}

TEST_F(StrengthGroupsEditorPanelTest, CtrlZUndoesAWholeStrokeAndCtrlShiftZRedoesIt)
{
    openPanel();
    // Opening has registered the editor's own undo manager and the panel's window as the pane, so
    // undo keys in the panel act on the brush's history.
    EXPECT_EQ(undo->paneManager(), &panel->editor().undoManager());
    EXPECT_EQ(undo->paneWindow(), panel.data());
    const std::vector<int> cells = {6 * 13 + 6, 6 * 13 + 7, 6 * 13 + 8};
    // Read from the grid's tiles rather than the editor's state, so the view must have followed
    // the undo and redo too.
    auto tones = [&] {
        std::vector<int> out;
        for (const int cell : cells)
            out.push_back(toneOf(cell));
        return out;
    };
    const std::vector<int> before = tones();
    paintRow();
    const std::vector<int> painted = tones();
    // If the stroke changed nothing, the undo comparison below would hold for free.
    ASSERT_NE(painted, before);
    ASSERT_EQ(panel->editor().undoManager().stack()->count(), 1);

    QTest::keyClick(panel.data(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tones(), before);
    QTest::keyClick(panel.data(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tones(), painted);
}

TEST_F(StrengthGroupsEditorPanelTest, AfterClosingTheBrushHistoryIsGoneAndASecondOpeningStartsAfresh)
{
    openPanel();
    const std::optional<QString> stored = prefs->string(StrengthGroupsState::storageKey);
    paintRow();
    // zz cannot be read as a range, so the commit leaves an error behind; without it, the empty
    // error list after reopening would prove nothing.
    panel->editor().setDraft(u"zz"_s, 0);
    panel->editor().commitRange(0);
    ASSERT_TRUE(panel->editor().rangeError(0));
    QTest::mouseClick(view().cancelButton(), Qt::LeftButton);
    // The panel goes away on a later turn of the event loop, so its pointer is polled until null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel; }));
    EXPECT_EQ(undo->paneManager(), nullptr);
    EXPECT_EQ(undo->paneWindow(), nullptr);
    EXPECT_EQ(prefs->string(StrengthGroupsState::storageKey), stored);

    windows.makeKey(settings.get());
    // Ctrl+Z in the Settings window now reaches the spot's history, not the brush's.
    UndoManager spot;
    undo->setActive(&spot);
    EXPECT_EQ(undo->current(), &spot);

    openPanel();
    EXPECT_TRUE(panel->editor().rangeDrafts().empty());
    EXPECT_TRUE(panel->editor().rangeErrors().empty());
    EXPECT_EQ(panel->editor().undoManager().stack()->count(), 0);
}

TEST_F(StrengthGroupsEditorPanelTest, RendersWithABrushAndARangeErrorForALook)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    openPanel();
    StrengthGroupsEditor& editor = panel->editor();
    editor.setBrushPick(StrengthGroupsBrush::Target::group(1));
    paintRow();
    editor.setDraft(u"AKs, zz"_s, 1);
    editor.commitRange(1);
    // Lets pending layout run, so the picture includes the error and the new counts.
    QCoreApplication::processEvents();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            // The ratio scales pixels, not layout: a width of 940 gives 1410 pixels at 1.5, and
            // the panel itself keeps its size.
            QImage image((QSizeF(panel->size()) * ws).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ws);
            image.fill(Palette::workspaceBackground.resolve(theme.appearance()));
            panel->render(&image, {}, {}, QWidget::DrawChildren);
            EXPECT_TRUE(image.save(folder.filePath(
                u"strength-groups-panel-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws)))));
        }
    }
}

} // namespace strengthpaneltest
