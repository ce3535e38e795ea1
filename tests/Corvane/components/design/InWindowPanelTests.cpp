/*
 * Tests the panel itself without an anchor object: where each kind is placed, what its shield lets
 * through, which keys and clicks dismiss it, and how it handles focus, fading and a change of
 * window. Each test takes panels from makePanel, shows content against a widget in the fixture's
 * window and then acts on it with real or synthetic events. The shared dismissals counter
 * separates the two ways out, since close() leaves it alone and a dismissal raises it. Work that
 * is put off to a later turn is checked after settle().
 */
#include "Corvane/app/OpenSheets.h"
#include "Corvane/components/design/InWindowPanel.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using PanelKind = InWindowPanel::Kind;

// The content has no parent; the panel takes it over on show(). The fixed size makes the card's
// frame predictable.
QWidget* fixedContent(QSize size)
{
    auto* content = new QWidget;
    content->setFixedSize(size);
    return content;
}

// Two fields, so focus can move inside the card.
QWidget* formContent()
{
    // The tests pick the fields with findChildren, which lists them in the order they were added:
    // at(0) is the first and at(1) the second.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLineEdit(u"first"_s));
    column->addWidget(new QLineEdit(u"second"_s));
    content->setFixedSize(300, 120);
    return content;
}

// A light 800 by 600 window with a button in the header area to anchor popovers and a field
// further down that holds the focus before a panel opens.
class InWindowPanelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        header = new QPushButton(u"Header"_s, window.get());
        header->setGeometry(10, 10, 80, 28);
        field = new QLineEdit(window.get());
        field->setGeometry(10, 300, 200, 24);
        activate(*window);
        // Comes after the window is active, so that the field really has the focus and a closing
        // panel has something to give it back to.
        field->setFocus();
    }
    void TearDown() override
    {
        // Panels go first, while their window still exists, and the theme last because the panels
        // were made with a reference to it.
        panels.clear();
        window.reset();
        theme.reset();
        GuiTest::TearDown();
    }

    // The reference stays valid when more panels are added, because the vector moves only the
    // owning pointers. The panels of a test all count into the same dismissals.
    InWindowPanel& makePanel(PanelKind kind)
    {
        panels.push_back(std::make_unique<InWindowPanel>(kind, u"Panel"_s, *theme));
        InWindowPanel& panel = *panels.back();
        panel.setOnDismiss([this] { ++dismissals; });
        return panel;
    }

    std::unique_ptr<Theme> theme;
    std::unique_ptr<QWidget> window;
    QPushButton* header = nullptr;
    QLineEdit* field = nullptr;
    std::vector<std::unique_ptr<InWindowPanel>> panels;
    int dismissals = 0;
};

} // namespace

TEST_F(InWindowPanelTest, PlacesEachKindByItsRule)
{
    // One placement example: the frame is the card's expected geometry in a window of the given
    // size.
    struct Case {
        PanelKind kind;
        QSize window;
        QSize card;
        QRect frame;
    };
    // Each card is centred across, as (800 - 400) / 2 = 200. The bottom margin is 14: the
    // switcher's top is 800 - 700 - 14 = 86, and the tall sheet's is 600 - 560 - 14 = 26. The
    // header band is 48 high, so a sheet normally starts at 56.
    const Case cases[] = {
        // A dimmed sheet's top sits at a sixth of the height, at most 150 down.
        {PanelKind::dimmedSheet, {800, 600}, {400, 300}, {200, 100, 400, 300}},
        {PanelKind::dimmedSheet, {800, 1200}, {400, 300}, {200, 150, 400, 300}},
        // The switcher hangs 150 down unless it would run past the bottom margin.
        {PanelKind::switcher, {800, 800}, {400, 700}, {200, 86, 400, 700}},
        // A sheet hangs 8 below the header band, or keeps the bottom margin.
        {PanelKind::sheet, {800, 600}, {400, 400}, {200, 56, 400, 400}},
        {PanelKind::sheet, {800, 600}, {400, 560}, {200, 26, 400, 560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.height());
        window->resize(c.window);
        InWindowPanel& panel = makePanel(c.kind);
        panel.show(fixedContent(c.card), window.get());
        ASSERT_TRUE(panel.isShown());
        EXPECT_EQ(panel.card()->geometry(), c.frame);
        // The surface reaches 56 beyond the card on each side, so a card at 200, 100 has its
        // surface at 144, 44.
        EXPECT_EQ(panel.surface()->geometry(), c.frame.adjusted(-56, -56, 56, 56));
        EXPECT_EQ(panel.cardSize(), QSizeF(c.card));
        panel.close();
    }
}

TEST_F(InWindowPanelTest, TheSheetKindsCountAsOpenSheetsOfTheirWindowWhileShown)
{
    // Maps each kind to the open sheets it should add: popovers and switchers add none.
    const std::pair<PanelKind, int> cases[] = {
        {PanelKind::popover, 0}, {PanelKind::sheet, 1}, {PanelKind::dimmedSheet, 1}, {PanelKind::switcher, 0}};
    for (const auto& [kind, count] : cases) {
        SCOPED_TRACE(int(kind));
        InWindowPanel& panel = makePanel(kind);
        panel.show(fixedContent({200, 100}), header);
        EXPECT_EQ(OpenSheets::shared().count(window.get()), count);
        panel.dismiss();
        EXPECT_EQ(OpenSheets::shared().count(window.get()), 0);
    }

    // Two sheets add up; one that moves to another window takes its count along.
    InWindowPanel& first = makePanel(PanelKind::sheet);
    InWindowPanel& second = makePanel(PanelKind::dimmedSheet);
    first.show(fixedContent({200, 100}), window.get());
    second.show(fixedContent({200, 100}), window.get());
    EXPECT_EQ(OpenSheets::shared().count(window.get()), 2);
    // Held by a pointer so that the test can destroy the window midway, with the panel still in
    // it.
    auto other = std::make_unique<QWidget>();
    other->resize(600, 400);
    activate(*other);
    // Showing the panel's own content against another window moves it there, and the count must
    // leave the first window in the same step.
    second.show(second.content(), other.get());
    EXPECT_EQ(OpenSheets::shared().count(window.get()), 1);
    EXPECT_EQ(OpenSheets::shared().count(other.get()), 1);
    // Destroying the window must take its panel down as well, without a call to close().
    other.reset();
    EXPECT_FALSE(second.isShown());
    first.close();
    EXPECT_EQ(OpenSheets::shared().count(window.get()), 0);
}

TEST_F(InWindowPanelTest, APopoverHangsUnderItsAnchorWithItsArrowOnTheAnchor)
{
    // The anchor spans 10 to 90, so its middle is 50 and a centred card 200 wide would start at
    // -50. The card is pushed to 14 instead, and the arrow still points at 50 because it sits 50 -
    // 14 = 36 into the card.
    InWindowPanel& panel = makePanel(PanelKind::popover);
    panel.show(fixedContent({200, 100}), header);
    // Centred on the anchor's middle (50) would leave the window: kept 14 from the edge.
    EXPECT_EQ(panel.card()->geometry(), QRect(14, 49, 200, 100));
    ASSERT_TRUE(panel.placement());
    EXPECT_EQ(panel.placement()->side, InWindowPlacement::Side::below);
    EXPECT_DOUBLE_EQ(panel.placement()->arrowX, 36);
    EXPECT_EQ(panel.shield(), nullptr);
    EXPECT_EQ(panel.scrim(), nullptr);
}

TEST_F(InWindowPanelTest, AMainWindowPlacesPanelsInItsCentralWidget)
{
    QMainWindow main;
    main.menuBar()->addMenu(u"File"_s);
    main.setCentralWidget(new QWidget);
    main.resize(800, 640);
    activate(main);
    const QRect area = InWindowPanel::contentArea(&main);
    // The menu bar has to take some height, or the offsets checked below would hold even for a
    // panel placed in the whole window.
    ASSERT_GT(area.top(), 0);
    InWindowPanel& panel = makePanel(PanelKind::dimmedSheet);
    panel.show(fixedContent({400, 300}), main.centralWidget());
    // No cap applies here: a sixth of the height reaches 150 only in an area 900 high, and this
    // window is 640.
    EXPECT_EQ(panel.card()->geometry().top(), area.top() + std::lround(area.height() / 6.0));
    // The menu bar stays usable.
    EXPECT_EQ(panel.shield()->geometry().top(), area.top() + 48);
}

TEST_F(InWindowPanelTest, TheDimmedSheetLeavesTheHeaderBandClickable)
{
    auto* below = new QPushButton(u"Below"_s, window.get());
    below->setGeometry(10, 200, 80, 28);
    // A child added to a window that is already visible stays hidden until it is shown itself.
    below->show();

    InWindowPanel& dimmed = makePanel(PanelKind::dimmedSheet);
    dimmed.show(fixedContent({300, 200}), window.get());
    EXPECT_EQ(dimmed.shield()->geometry(), QRect(0, 48, 800, 552));
    EXPECT_EQ(dimmed.scrim()->geometry(), QRect(0, 48, 800, 552));
    // The point lies on the header button, above the shield's top at 48. The next one lies on the
    // lower button, yet the shield covers it.
    EXPECT_EQ(window->childAt(50, 24), header);
    EXPECT_EQ(window->childAt(50, 210), dimmed.shield());
    dimmed.close();

    // A plain sheet shields the whole content area and dims nothing.
    InWindowPanel& sheet = makePanel(PanelKind::sheet);
    sheet.show(fixedContent({300, 200}), window.get());
    EXPECT_EQ(sheet.shield()->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(sheet.scrim(), nullptr);
    EXPECT_EQ(window->childAt(50, 24), sheet.shield());
}

TEST_F(InWindowPanelTest, AClickOnTheShieldReachesNothingAndDismissesOnlyTheSwitcher)
{
    int clicks = 0;
    auto* below = new QPushButton(u"Below"_s, window.get());
    below->setGeometry(10, 200, 80, 28);
    below->show();
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });

    for (PanelKind kind : {PanelKind::sheet, PanelKind::switcher}) {
        InWindowPanel& panel = makePanel(kind);
        panel.show(fixedContent({300, 200}), window.get());
        QWidget* target = window->childAt(20, 210);
        ASSERT_EQ(target, panel.shield());
        // The event is built by hand, so it needs the point in the shield's own coordinates as
        // well as on the screen.
        const QPointF local = target->mapFrom(window.get(), QPoint(20, 210));
        QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        // The same press closes the switcher and leaves the sheet open, which is why the two
        // rounds end with one dismissal.
        EXPECT_EQ(panel.isShown(), kind == PanelKind::sheet);
        // For the switcher this is a second close on a panel that is already gone, and it must not
        // count as a dismissal.
        panel.close();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(InWindowPanelTest, EscapeDismissesOnlyWithoutModifiers)
{
    // A modifier held with Escape, and whether the panel should go.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool dismissed;
    };
    const Case cases[] = {
        {Qt::NoModifier, true},    {Qt::ControlModifier, false}, {Qt::AltModifier, false},
        {Qt::MetaModifier, false}, {Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        // The counter is shared by the fixture, so it starts anew for each modifier.
        dismissals = 0;
        InWindowPanel& panel = makePanel(PanelKind::sheet);
        panel.show(formContent(), window.get());
        pressKey(Qt::Key_Escape, c.modifiers, u"\x1b"_s);
        EXPECT_EQ(panel.isShown(), !c.dismissed);
        EXPECT_EQ(dismissals, c.dismissed ? 1 : 0);
        // Takes down the sheets that ignored the key, so that they do not receive the next round's
        // Escape.
        panel.close();
        settle();
    }
}

TEST_F(InWindowPanelTest, CtrlWDismissesOrIsConsumedButNeverClosesTheTabBehind)
{
    int tabCloses = 0;
    auto* closeTab = new QAction(window.get());
    closeTab->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    window->addAction(closeTab);
    QObject::connect(closeTab, &QAction::triggered, [&] { ++tabCloses; });

    // Without a panel the key closes the tab.
    pressKey(Qt::Key_W, Qt::ControlModifier, u"\x17"_s);
    EXPECT_EQ(tabCloses, 1);

    int escapes = 0;
    InWindowPanel& guarded = makePanel(PanelKind::sheet);
    // With an escape handler set, Ctrl+W neither closes the panel nor calls the handler, but it is
    // still swallowed. Plain Escape does call the handler, and the panel stays.
    guarded.setOnEscape([&] { ++escapes; });
    guarded.show(formContent(), window.get());
    pressKey(Qt::Key_W, Qt::ControlModifier, u"\x17"_s);
    EXPECT_TRUE(guarded.isShown());
    EXPECT_EQ(escapes, 0);
    pressKey(Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s);
    EXPECT_TRUE(guarded.isShown());
    EXPECT_EQ(escapes, 1);
    guarded.close();

    InWindowPanel& plain = makePanel(PanelKind::popover);
    plain.show(formContent(), header);
    // Without a handler the key dismisses the panel, and tabCloses stays at 1 from the press made
    // before any panel was open.
    pressKey(Qt::Key_W, Qt::ControlModifier, u"\x17"_s);
    EXPECT_FALSE(plain.isShown());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(tabCloses, 1);
}

TEST_F(InWindowPanelTest, TheKeyHandlerComesFirstAndKeepsTheMenuFromTheKey)
{
    int saves = 0;
    auto* save = new QAction(window.get());
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    window->addAction(save);
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });

    InWindowPanel& panel = makePanel(PanelKind::sheet);
    int handled = 0;
    // Returning false passes the key on; returning true ends its way here, so the window's save
    // action does not run.
    panel.setOnKey([&](const KeyEvent& key) {
        if (!matches(MenuShortcut::saveSpot, key))
            return false;
        ++handled;
        return true;
    });
    panel.show(formContent(), window.get());
    pressKey(Qt::Key_S, Qt::ControlModifier, u"\x13"_s);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(saves, 0);

    // Keys the handler declines go on to the menu bar.
    panel.setOnKey({});
    pressKey(Qt::Key_S, Qt::ControlModifier, u"\x13"_s);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(panel.isShown());
}

TEST_F(InWindowPanelTest, APopoverGoesWhenFocusOrAClickLandsElsewhereASheetStays)
{
    InWindowPanel& popover = makePanel(PanelKind::popover);
    popover.show(formContent(), header);
    // Focus may be on the card itself or on something in it; either way it has left the field, so
    // setting it back there counts as leaving.
    EXPECT_TRUE(popover.card()->isAncestorOf(QApplication::focusWidget()) ||
                popover.card() == QApplication::focusWidget());
    field->setFocus();
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(dismissals, 1);

    // A dismissed panel can be shown again, here with new content.
    popover.show(formContent(), header);
    // The point lies outside the card and the header button, which starts at 10, and the event is
    // sent to the window itself.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(dismissals, 2);

    // Another window becoming active takes the popover away too.
    popover.show(formContent(), header);
    QWidget other;
    activate(other);
    EXPECT_FALSE(popover.isShown());
    EXPECT_EQ(dismissals, 3);

    activate(*window);
    InWindowPanel& sheet = makePanel(PanelKind::sheet);
    sheet.show(formContent(), window.get());
    // Both things that took the popover away happen to the sheet in turn, and the count must stay
    // at 3.
    field->setFocus();
    activate(other);
    EXPECT_TRUE(sheet.isShown());
    EXPECT_EQ(dismissals, 3);
}

TEST_F(InWindowPanelTest, APopoverTellsClicksInItsWindowByWhereTheyLand)
{
    InWindowPanel& popover = makePanel(PanelKind::popover);
    QWidget* content = formContent();
    popover.show(content, header);
    auto* inside = content->findChildren<QLineEdit*>().at(1);
    // The click moves the focus from one part of the card to another, which must not be taken for
    // leaving the popover.
    QTest::mouseClick(inside, Qt::LeftButton);
    EXPECT_TRUE(popover.isShown()) << "a click on the card";
    EXPECT_EQ(dismissals, 0);

    // The card covers 14 to 314 across and 49 to 169 down, so this point is well outside it.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 550));
    EXPECT_FALSE(popover.isShown()) << "a click on the window outside the card";
    EXPECT_EQ(dismissals, 1);
}

TEST_F(InWindowPanelTest, ShowingAgainReusesThePanelWithoutTakingFocus)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    QWidget* content = formContent();
    panel.show(content, window.get());
    const QPointer<QWidget> card = panel.card();
    const QPointer<QWidget> shield = panel.shield();
    auto* second = content->findChildren<QLineEdit*>().at(1);
    // Moves the focus off the place the panel chose, so that a second show() which set the focus
    // again would be noticed.
    second->setFocus();

    panel.show(content, window.get());
    EXPECT_EQ(panel.card(), card);
    EXPECT_EQ(panel.shield(), shield);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // New content replaces the old one in the same card.
    const QPointer<QWidget> old = content;
    QWidget* next = fixedContent({500, 200});
    panel.show(next, window.get());
    settle();
    EXPECT_EQ(panel.card(), card);
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(panel.content(), next);
    // The card fits the new content: (800 - 500) / 2 = 150 across, and still 48 + 8 = 56 down.
    EXPECT_EQ(panel.card()->geometry(), QRect(150, 56, 500, 200));
}

TEST_F(InWindowPanelTest, AnAnchorInAnotherWindowMovesThePanelThere)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    panel.show(formContent(), window.get());
    const QPointer<QWidget> oldCard = panel.card();

    QWidget other;
    other.resize(600, 400);
    activate(other);
    // The content is handed back to its own panel, so it has to survive the move although the card
    // around it is replaced.
    panel.show(panel.content(), &other);
    EXPECT_EQ(panel.parentWindow(), &other);
    EXPECT_NE(panel.card(), oldCard);
    EXPECT_EQ(panel.card()->parentWidget(), &other);
    // The old card may be deleted now or later, but it must no longer be visible. The move does
    // not count as a dismissal.
    EXPECT_TRUE(oldCard.isNull() || !oldCard->isVisible());
    EXPECT_EQ(dismissals, 0);
}

TEST_F(InWindowPanelTest, OpensOnTheFirstEditableFieldOnlyWhenAsked)
{
    InWindowPanel& plain = makePanel(PanelKind::sheet);
    plain.show(formContent(), window.get());
    EXPECT_EQ(QApplication::focusWidget(), plain.card());
    plain.close();

    InWindowPanel& asked = makePanel(PanelKind::sheet);
    // The request is made before show(), which is where the first focus is chosen.
    asked.requestFieldFocus();
    QWidget* content = formContent();
    // A read-only field cannot be edited, so the search has to pass it over and stop at the second
    // one.
    content->findChildren<QLineEdit*>().at(0)->setReadOnly(true);
    asked.show(content, window.get());
    EXPECT_EQ(QApplication::focusWidget(), content->findChildren<QLineEdit*>().at(1));
}

TEST_F(InWindowPanelTest, TabStaysInsideTheCard)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    QWidget* content = formContent();
    panel.show(content, window.get());
    const auto fields = content->findChildren<QLineEdit*>();
    // Starts on the last field, where Tab would otherwise go on to widgets outside the card. It
    // wraps to the first field, and Backtab wraps the other way.
    fields.at(1)->setFocus();
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), fields.at(0));
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), fields.at(1));
}

TEST_F(InWindowPanelTest, ClosingGivesFocusBackOnlyToAVisibleWindow)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    panel.show(formContent(), window.get());
    // The panel must really have taken the focus, or getting it back below would prove nothing.
    ASSERT_NE(QApplication::focusWidget(), field);
    panel.close();
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(InWindowPanelTest, ClosingTheWindowDismissesThePanel)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    panel.show(formContent(), window.get());
    // close() only hides this window, so the panel can still be asked about its state afterwards.
    window->close();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(InWindowPanelTest, ResizingTheWindowPlacesTheCardAgain)
{
    InWindowPanel& panel = makePanel(PanelKind::dimmedSheet);
    panel.show(fixedContent({400, 300}), window.get());
    window->resize(1000, 1200);
    settle();
    // The card is centred again at (1000 - 400) / 2 = 300. A sixth of 1200 would be 200, so the
    // cap of 150 applies.
    EXPECT_EQ(panel.card()->geometry(), QRect(300, 150, 400, 300));
    EXPECT_EQ(panel.shield()->geometry(), QRect(0, 48, 1000, 1152));
}

TEST_F(InWindowPanelTest, SizeReportsWithinHalfAPointLeaveTheCardWhereItIs)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    QWidget* content = fixedContent({400, 300});
    panel.show(content, window.get());
    content->setFixedSize(400, 200);
    // Differs from the shown 400 by 300 by less than half a point, so it is ignored, although the
    // content has in fact shrunk to 200. The next report is a real change and moves the card.
    panel.sizeReported(QSizeF(400.3, 300.4));
    EXPECT_EQ(panel.card()->geometry().height(), 300);
    panel.sizeReported(QSizeF(400, 200));
    EXPECT_EQ(panel.card()->geometry().height(), 200);
    // A content that changes its size on its own reports it on the next turn.
    content->setFixedSize(400, 250);
    settle();
    EXPECT_EQ(panel.card()->geometry().height(), 250);
}

TEST_F(InWindowPanelTest, AFadingCloseRunsOnceAndEndsOnlyForItsOwnPanel)
{
    InWindowPanel& panel = makePanel(PanelKind::dimmedSheet);
    panel.show(formContent(), window.get());
    int animations = 0;
    int closed = 0;
    double opacity = 1;
    std::function<void()> finish;
    InWindowPanel::ClosingFade fade;
    fade.duration = 0.25;
    fade.onClosed = [&] { ++closed; };
    // Keeps the completion instead of running it, so the fade stays open until the test calls
    // finish.
    fade.animate = [&](double duration, std::function<void(double)> setOpacity, std::function<void()> completion) {
        ++animations;
        EXPECT_DOUBLE_EQ(duration, 0.25);
        setOpacity(0);
        opacity = 0;
        finish = std::move(completion);
    };
    panel.fadeClose(fade);
    // A second request during a fade must be ignored, or two completions would compete for the
    // same panel.
    panel.fadeClose(fade);
    EXPECT_EQ(animations, 1);
    EXPECT_TRUE(panel.isShown());
    EXPECT_TRUE(panel.isFading());
    EXPECT_TRUE(panel.card()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The shield keeps swallowing clicks while the card fades.
    EXPECT_EQ(window->childAt(20, 210), panel.shield());
    // The completion closes the panel and drops its content, but it reports through onClosed and
    // not as a dismissal.
    finish();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(panel.content(), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dismissals, 0);

    // A fade whose panel was replaced before it ended does not report.
    panel.show(formContent(), window.get());
    panel.fadeClose(fade);
    panel.close();
    panel.show(formContent(), window.get());
    // This completion belongs to the fade that close() cut short. It arrives late and must neither
    // close the panel shown since nor raise closed.
    finish();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(closed, 1);

    // Without a panel there is nothing to fade.
    panel.close();
    panel.fadeClose(fade);
    // Still 2 from the two fades above: with nothing shown the animation is not even started.
    EXPECT_EQ(animations, 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(InWindowPanelTest, TheDefaultFadeEndsWithTheCompletion)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    panel.show(formContent(), window.get());
    bool closed = false;
    InWindowPanel::ClosingFade fade;
    // With no animate function set, the panel uses its own fade, and a zero duration keeps the
    // wait short.
    fade.duration = 0;
    fade.onClosed = [&] { closed = true; };
    panel.fadeClose(fade);
    // The number of passes is limited, so a completion that never comes fails the check below and
    // does not hang the test.
    for (int i = 0; i < 50 && !closed; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(panel.isShown());
}

TEST_F(InWindowPanelTest, AnAnchorThatIsNotShownMakesThePanelWait)
{
    auto* hidden = new QWidget(window.get());
    hidden->hide();
    InWindowPanel& panel = makePanel(PanelKind::popover);
    panel.show(formContent(), hidden);
    EXPECT_TRUE(panel.isWaiting());
    EXPECT_FALSE(panel.isShown());
    hidden->show();
    // Tells the panel by hand that its anchor is now in the window; the waiting content is then
    // shown without another show().
    panel.anchorMoved(window.get());
    EXPECT_TRUE(panel.isShown());
    EXPECT_FALSE(panel.isWaiting());

    // Leaving the window closes at once and reports the dismissal on the next turn.
    panel.anchorMoved(nullptr);
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(dismissals, 0);
    settle();
    EXPECT_EQ(dismissals, 1);

    // Hidden and shown again within the turn, as a page flipped away and back: the panel stays.
    panel.show(formContent(), hidden);
    ASSERT_TRUE(panel.isShown());
    panel.anchorMoved(nullptr);
    // Coming back before the turn ends must cancel the pending report, so the count stays at 1
    // after settling.
    panel.anchorMoved(window.get());
    settle();
    EXPECT_TRUE(panel.isShown());
    EXPECT_EQ(dismissals, 1);
}

TEST_F(InWindowPanelTest, TheCardIsFoundFromItsContentAndNamedForAccessibility)
{
    InWindowPanel& panel = makePanel(PanelKind::sheet);
    QWidget* content = formContent();
    panel.show(content, window.get());
    // The lookup starts from a field deep in the content and still finds the panel. The window's
    // own field has no card around it and gives null.
    EXPECT_EQ(InWindowPanel::of(content->findChildren<QLineEdit*>().at(0)), &panel);
    EXPECT_EQ(InWindowPanel::of(field), nullptr);
    panel.setLabel(u"Save Spot"_s);
    EXPECT_EQ(panel.card()->accessibleName(), u"Save Spot"_s);
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(panel.card());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->role(), QAccessible::Dialog);
    panel.close();

    InWindowPanel& popover = makePanel(PanelKind::popover);
    popover.show(formContent(), header);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(popover.card());
    ASSERT_NE(pane, nullptr);
    // A popover does not block its window, so it is announced as a pane where the sheet above is a
    // dialog.
    EXPECT_EQ(pane->role(), QAccessible::Pane);
}
