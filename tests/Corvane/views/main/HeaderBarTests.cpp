/*
 * Exercises a header bar on a bare window 1240 pixels wide: its fixed layout, icon buttons, panel
 * menu, and what a double click does. The fixture owns the services handed to the bar, and make()
 * builds window, workspace context and bar in that order, then runs the event loop so that
 * geometry can be read. The tests act through the bar's own buttons and menu actions. They read
 * the effect back from the preferences, a command listener, a counter or the window state.
 */
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "tests/Corvane/app/MenuFakes.h"
#include "tests/Corvane/app/window/TitleBarFakes.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class HeaderBarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        // The fake blocks are built on the opened preferences, so the file has to be opened first.
        defaults = file.open();
        blocks = std::make_unique<menutest::FakeBlocks>(*defaults);
    }
    void TearDown() override
    {
        // The window goes first because its header was given the raw pointer from blocks.get().
        // The preferences outlive the blocks that were built on them.
        window.reset();
        blocks.reset();
        defaults.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // The argument stands for the stored title bar preference, and nullopt means that none is set.
    // Each call replaces the window, so a header returned by an earlier call must not be used
    // afterwards.
    HeaderBar& make(std::optional<QString> doubleClick = std::nullopt)
    {
        window = std::make_unique<QWidget>();
        new WorkspaceContext(window.get());
        auto* header = new HeaderBar(HeaderBar::Services{
                                         .theme = *theme,
                                         .label = label,
                                         .bus = bus,
                                         .blocks = blocks.get(),
                                         .updates = &updates,
                                         .openSettings = [this] { ++settingsOpened; },
                                         .doubleClickPreference = [doubleClick] { return doubleClick; },
                                     },
                                     window.get());
        window->resize(1240, HeaderBar::barHeight);
        // No layout is installed on the bare window, so the header is given the same size by hand.
        header->resize(1240, HeaderBar::barHeight);
        window->show();
        // Delivers the pending show and layout events, so positions are final when the caller gets
        // the header.
        QCoreApplication::processEvents();
        return *header;
    }

    std::unique_ptr<Theme> theme;
    AppVersionLabel label = AppVersionLabel::from(u"1.2"_s, u"34"_s);
    CommandBus bus;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    std::unique_ptr<menutest::FakeBlocks> blocks;
    titlebartest::FakeUpdateOffer updates;
    int settingsOpened = 0;
    std::unique_ptr<QWidget> window;
};

// Lists the entries in order, so an index into the result is also an index into menu.actions(). A
// separator without text becomes a dash, while one that carries text, as a menu section does,
// keeps it.
QStringList menuTexts(const QMenu& menu)
{
    QStringList list;
    for (const QAction* action : menu.actions())
        list << (action->isSeparator() && action->text().isEmpty() ? u"—"_s : action->text());
    return list;
}

} // namespace

TEST_F(HeaderBarTest, LaysTheLockupAndTheTrailingItemsOutAtFixedPoints)
{
    HeaderBar& header = make();
    EXPECT_EQ(header.height(), 48);
    EXPECT_EQ(header.lockup()->x(), 16);
    // QRect::right() is x + width - 1, so a margin of 16 pixels in a width of 1240 puts the last
    // column at 1223.
    EXPECT_EQ(header.trailing()->geometry().right(), 1240 - 16 - 1);
    // A button 28 pixels high, centred in the 48-pixel bar, starts at (48 - 28) / 2 = 10.
    EXPECT_EQ(header.settingsButton()->mapTo(&header, QPoint(0, 0)).y(), 10);

    // The header does not follow the workspace scale.
    WorkspaceContext::find(window.get())->setScale(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(header.height(), 48);
    EXPECT_EQ(header.settingsButton()->size(), QSize(28, 28));
    EXPECT_EQ(header.lockup()->x(), 16);
}

TEST_F(HeaderBarTest, TheIconButtonsOpenTheSettingsAndThePanelMenu)
{
    HeaderBar& header = make();
    EXPECT_EQ(header.settingsButton()->toolTip(), plainToolTip(u"Settings (Ctrl+,)"_s));
    EXPECT_EQ(header.panelMenuButton()->toolTip(), plainToolTip(u"Panel Menu"_s));
    EXPECT_EQ(header.panelMenuButton()->accessibleName(), u"Panel Menu"_s);
    EXPECT_EQ(header.settingsButton()->symbol(), Symbol::gearshape);
    EXPECT_EQ(header.panelMenuButton()->symbol(), Symbol::line3Horizontal);
    header.settingsButton()->click();
    EXPECT_EQ(settingsOpened, 1);

    // Without an offer the row holds the two icon buttons, panel menu first.
    EXPECT_FALSE(header.trailing()->updateButton());
    EXPECT_LT(header.panelMenuButton()->x(), header.settingsButton()->x());
    updates.offer(titlebartest::release13());
    ASSERT_TRUE(header.trailing()->updateButton());
    // The update button has only just joined the row, so the events must run before its position
    // is compared.
    QCoreApplication::processEvents();
    EXPECT_LT(header.trailing()->updateButton()->x(), header.panelMenuButton()->x());

    // Hovering lights an icon button up.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers at once, so the hover state can be read on the next line without a real
    // pointer or a turn of the event loop.
    QCoreApplication::sendEvent(header.settingsButton(), &enter);
    EXPECT_TRUE(header.settingsButton()->isHovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(header.settingsButton(), &leave);
    EXPECT_FALSE(header.settingsButton()->isHovering());
}

TEST_F(HeaderBarTest, ThePanelMenuTogglesTheBlocksAndHoldsThePanelItems)
{
    HeaderBar& header = make();
    // Hidden before the menu is read, so one list shows both an unticked and a ticked block. In
    // the texts below, QMenu draws what follows the tab in the shortcut column.
    defaults->setBoolean(u"blockDeadVisible"_s, false);
    QMenu& menu = *header.panelMenu();
    EXPECT_EQ(menuTexts(menu), (QStringList{u"Blocks"_s, u"Board\tCtrl+1"_s, u"Hand\tCtrl+8"_s, u"Analysis\tCtrl+2"_s,
                                            u"Filters\tCtrl+3"_s, u"Equity\tCtrl+4"_s, u"Dead Cards\tCtrl+5"_s,
                                            u"Notes\tCtrl+6"_s, u"Range Adjustments\tCtrl+7"_s, u"Next Card\tCtrl+9"_s,
                                            u"—"_s, u"Customize Panel\u2026"_s, u"Reset Layout"_s}));
    // The actions are picked by position: "Blocks" is 0, Board 1, Dead Cards 6, the dash 10,
    // Customize Panel 11 and Reset Layout 12. An entry added in between shifts the later indices.
    QAction* dead = menu.actions()[6];
    EXPECT_TRUE(dead->isCheckable());
    EXPECT_FALSE(dead->isChecked());
    EXPECT_TRUE(menu.actions()[1]->isChecked());
    // The shortcuts belong to the View menu; these entries only show them.
    EXPECT_TRUE(dead->shortcut().isEmpty());

    dead->trigger();
    EXPECT_EQ(defaults->boolean(u"blockDeadVisible"_s), true);

    int customize = 0;
    bus.listen(Command::customizePanel, &bus, [&] { ++customize; });
    menu.actions()[11]->trigger();
    EXPECT_EQ(customize, 1);

    // Both blocks now differ from what the reset leaves. Board goes from hidden to shown and Dead
    // Cards from shown to hidden, so a reset that merely showed every block would fail here.
    defaults->setBoolean(u"blockBoardVisible"_s, false);
    menu.actions()[12]->trigger();
    EXPECT_EQ(defaults->boolean(u"blockBoardVisible"_s), true);
    EXPECT_EQ(defaults->boolean(u"blockDeadVisible"_s), false);
    EXPECT_TRUE(header.panelMenu()->actions()[1]->isChecked());
}

// A menu is a window of its own: it takes no font from the header, so it is given the design's.
TEST_F(HeaderBarTest, ThePanelMenuIsSetInTheDesignsType)
{
    HeaderBar& header = make();
    QTest::mouseClick(header.panelMenuButton(), Qt::LeftButton);
    QMenu* menu = header.panelMenu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    const QFont font = menu->font();
    ASSERT_FALSE(font.families().isEmpty());
    EXPECT_EQ(font.families().front(), TypeStyle::interfaceFamily());
    // QFontInfo describes the font actually matched, whose size can differ slightly from the one
    // asked for, hence the tolerance of one pixel.
    EXPECT_NEAR(QFontInfo(font).pixelSize(), TypeStyle::control.pixelSize(1), 1.0);
    // Closes the popup before TearDown destroys the window it was opened from.
    menu->hide();
}

TEST_F(HeaderBarTest, ADoubleClickDoesWhatTheTitleBarPreferenceSays)
{
    struct Case {
        std::optional<QString> preference;
        HeaderDoubleClick action;
    };
    const Case cases[] = {
        {u"Minimize"_s, HeaderDoubleClick::minimize}, {u"None"_s, HeaderDoubleClick::none},
        {u"Maximize"_s, HeaderDoubleClick::zoom},     {u"minimize"_s, HeaderDoubleClick::zoom},
        {std::nullopt, HeaderDoubleClick::zoom},
    };
    // The match is case-sensitive: "Minimize" minimizes, but "minimize" falls through to zoom,
    // just as a missing preference does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preference.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(headerDoubleClick(c.preference), c.action);
    }

    // Each make() brings a fresh window, so the state left by one double click cannot affect the
    // next check.
    make(u"None"_s).doubleClicked();
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    make(u"Minimize"_s).doubleClicked();
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    make().doubleClicked();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}
