/*
 * Drives the Appearance and Spot panes through the real settings view with clicks and keys, and
 * checks that a choice reaches the control, the stored preference and the live setting or theme. A
 * test first stores any preferences it needs, then calls openOn, which builds AppSettings and the
 * view over them. The lookup helpers find sections, rows and controls by what they show, reading
 * the current column each time, so they still work after the pane or query changes.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/PreflopRangesPane.h"
#include "Corvane/views/settings/SampleCellsView.h"
#include "Corvane/views/settings/SettingsCard.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowDivider.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/SuitSymbolsView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The settings view with the panes installed, over its own preferences file and an
// AppSettings that sets the theme as the application's does.
class SettingsPanesTest : public GuiTest {
protected:
    // Only the preferences are opened here. The view waits for openOn, so that a test can store
    // values before the panes read them.
    void SetUp() override
    {
        GuiTest::SetUp();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        defaults = file.open();
    }

    // The view goes before the settings its panes were installed with. The shared pending request
    // is cleared again so that nothing carries over into a later test.
    void TearDown() override
    {
        view.reset();
        settings.reset();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    void openOn(SettingsPane pane)
    {
        // No stored look means following the system; otherwise dark or light is set on the theme.
        // Without this callback a choice in the pane would be stored and the fixture's theme would
        // stay as it was.
        settings = std::make_unique<AppSettings>(*defaults, [this](std::optional<AppSettings::Appearance> look) {
            theme.setMode(!look                                    ? ThemeMode::system
                          : *look == AppSettings::Appearance::dark ? ThemeMode::dark
                                                                   : ThemeMode::light);
        });
        view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{*defaults, theme, {}});
        installSettingsPanes(*view, *settings);
        view->setPane(pane);
        view->resize(760, 560);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Asks the view anew on each call, so the result belongs to the pane shown now.
    QWidget* column() const { return view->paneFrame()->column(); }

    // The sections the pane shows, top to bottom.
    std::vector<SettingsSection*> sections() const
    {
        // Hidden sections are left out. The rest are sorted by their height on the column, because
        // findChildren follows the order of the child objects, which need not be the order on
        // screen.
        std::vector<SettingsSection*> shown;
        for (SettingsSection* section : column()->findChildren<SettingsSection*>())
            if (section->isVisibleTo(column()))
                shown.push_back(section);
        std::sort(shown.begin(), shown.end(), [this](SettingsSection* a, SettingsSection* b) {
            return a->mapTo(column(), QPoint()).y() < b->mapTo(column(), QPoint()).y();
        });
        return shown;
    }

    // Hidden rows are not filtered out, so a comparison with an exact list also fails when an
    // unwanted row is merely hidden in the section.
    static QStringList rowTitles(SettingsSection* section)
    {
        QStringList titles;
        for (SettingsRow* row : section->findChildren<SettingsRow*>())
            titles << row->title()->text();
        return titles;
    }

    // Titles must match exactly. The result is null when the current pane or query shows no such
    // row, so tests assert it before use where a missing row is a likely failure.
    SettingsRow* row(const QString& title) const
    {
        for (SettingsRow* found : column()->findChildren<SettingsRow*>())
            if (found->title()->text() == title)
                return found;
        return nullptr;
    }

    // The row's control may be the wanted type itself or a container that holds it, so the control
    // is tried first and its descendants after. Null means there is no such row or no such control
    // in it.
    template<typename Control>
    Control* controlOf(const QString& title) const
    {
        SettingsRow* found = row(title);
        if (!found)
            return nullptr;
        if (auto* direct = qobject_cast<Control*>(found->control()))
            return direct;
        return found->control()->findChild<Control*>();
    }

    // Found by its label rather than its index, so a click names the choice as the user sees it;
    // null when no button has that text.
    static QAbstractButton* segment(SegmentedControl* control, const QString& title)
    {
        for (QAbstractButton* button : control->findChildren<QAbstractButton*>())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    // Members are destroyed in reverse order: the theme outlives the settings and view that use
    // it, and the preferences are closed before the file they were opened from.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    Theme theme{ThemeMode::system};
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<CorvaneSettingsView> view;
};

} // namespace

TEST_F(SettingsPanesTest, AppearanceShowsTwoUntitledCardsAndSpotItsNewSpotCard)
{
    openOn(SettingsPane::appearance);
    std::vector<SettingsSection*> shown = sections();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0]->title());
    EXPECT_FALSE(shown[1]->title());
    EXPECT_EQ(rowTitles(shown[0]), (QStringList{u"Theme"_s, u"Card colors"_s, u"Range grid colors"_s}));
    EXPECT_EQ(rowTitles(shown[1]), QStringList{u"Allow any window shape"_s});
    // Two hairlines in the first card: the rows under the first one.
    int hairlines = 0;
    // A divider counts only if it is visible and starts at or below the card's top edge, so the
    // topmost row adds nothing and three rows give two.
    for (SettingsRowDivider* divider : shown[0]->card()->findChildren<SettingsRowDivider*>())
        hairlines += divider->isVisibleTo(shown[0]->card()) && divider->geometry().top() >= 0 ? 1 : 0;
    EXPECT_EQ(hairlines, 2);
    EXPECT_EQ(row(u"Range grid colors"_s)->caption()->text(),
              u"Gray: the grid has no colors of its own, so Analysis’s colors stand out."_s);

    // The earlier section pointers belong to the pane just left, so the list is read again after
    // the switch.
    view->choosePane(SettingsPane::spot);
    shown = sections();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->headerTitle()->text(), u"NEW SPOT"_s);
    EXPECT_EQ(rowTitles(shown[0]), QStringList{u"Starts with"_s});
    EXPECT_EQ(row(u"Starts with"_s)->caption()->text(),
              u"Which slot is selected when you open a new spot. A Hero slot is always there."_s);
}

TEST_F(SettingsPanesTest, AQueryLeavesOnlyItsRowsWashedInTheirCards)
{
    struct Case {
        SettingsPane pane;
        QString query;
        QStringList cards;
    };
    // A query need not appear in the row's title. "gray" matches a row whose caption begins with
    // "Gray", and "villain" one whose title and caption lack the word though a choice of its
    // control has it.
    const std::vector<Case> cases{
        {SettingsPane::appearance, u"gray"_s, {u"Range grid colors"_s}},
        {SettingsPane::appearance, u"suits"_s, {u"Card colors"_s}},
        {SettingsPane::appearance, u"bar"_s, {u"Allow any window shape"_s}},
        {SettingsPane::spot, u"villain"_s, {u"Starts with"_s}},
    };
    openOn(SettingsPane::appearance);
    for (const Case& c : cases) {
        // The last query is cleared before the pane changes, so each case starts from an
        // unfiltered view.
        view->setQuery(QString());
        view->setPane(c.pane);
        view->setQuery(c.query);
        const std::vector<SettingsSection*> shown = sections();
        ASSERT_EQ(shown.size(), 1u) << c.query.toStdString();
        EXPECT_EQ(rowTitles(shown[0]), c.cards) << c.query.toStdString();
        EXPECT_TRUE(row(c.cards.front())->wash()) << c.query.toStdString();
    }
    // An empty query washes nothing.
    view->setQuery(QString());
    // The last case left the view on Spot, which has no such row.
    view->setPane(SettingsPane::appearance);
    ASSERT_TRUE(row(u"Range grid colors"_s));
    EXPECT_FALSE(row(u"Range grid colors"_s)->wash());
}

TEST_F(SettingsPanesTest, GridColorsReadTheStoredTextExactlyAndAClickStoresTheChoice)
{
    // The stored text is case-sensitive: "neutral" is not the "Neutral" that Gray stores, so the
    // control falls back to its first choice, Strong. It has to be set before openOn builds the
    // pane.
    defaults->setString(u"matrixCellColorMode"_s, u"neutral"_s);
    openOn(SettingsPane::appearance);
    auto* control = controlOf<SegmentedControl>(u"Range grid colors"_s);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->spec().titles, (QStringList{u"Strong"_s, u"Soft"_s, u"Gray"_s}));
    EXPECT_EQ(control->spec().chosen, std::vector<int>{0});
    auto* cells = row(u"Range grid colors"_s)->findChild<SampleCellsView*>();
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->mode(), MatrixCellColorMode::byType);
    EXPECT_EQ(cells->size(), QSize(106, 22));
    // The second cell starts at 34 + 2 = 36. Three cells of 34 with two gaps of 2 make 3 * 34 + 2
    // * 2 = 106, the width checked above.
    EXPECT_EQ(cells->cellRects()[1], QRectF(36, 0, 34, 22));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(cells);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), u"Sample cells"_s);
    // A screen reader meets the sample as one named element, with no separate cells to step
    // through.
    EXPECT_EQ(accessible->childCount(), 0);

    QTest::mouseClick(segment(control, u"Gray"_s), Qt::LeftButton);
    // The click has to change three things: the stored text, the chosen index and the sample
    // beside the control.
    EXPECT_EQ(defaults->string(u"matrixCellColorMode"_s), u"Neutral"_s);
    EXPECT_EQ(control->spec().chosen, std::vector<int>{2});
    EXPECT_EQ(cells->mode(), MatrixCellColorMode::neutral);
}

TEST_F(SettingsPanesTest, StartsWithShowsHeroOnlyForTheExactTextAndSpaceStoresIt)
{
    // "Hero" with a capital is not the stored form "hero", so both the control and spotStartsWith
    // read it as the villain default.
    defaults->setString(u"spotStartsWith"_s, u"Hero"_s);
    openOn(SettingsPane::spot);
    auto* control = controlOf<SegmentedControl>(u"Starts with"_s);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->spec().titles, (QStringList{u"Villain 1 range"_s, u"Hero"_s}));
    EXPECT_EQ(control->spec().chosen, std::vector<int>{0});
    EXPECT_EQ(spotStartsWith(*defaults), SpotStartsWith::villain);

    // From the first segment, Right moves to the second and Space chooses it, so the choice can be
    // made without a mouse.
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Right);
    QTest::keyClick(control, Qt::Key_Space);
    EXPECT_EQ(defaults->string(u"spotStartsWith"_s), u"hero"_s);
    EXPECT_EQ(spotStartsWith(*defaults), SpotStartsWith::hero);
    EXPECT_EQ(control->spec().chosen, std::vector<int>{1});
}

TEST_F(SettingsPanesTest, FourColorsRecolorTheSymbolsOverAFifthOfASecondAndAreStored)
{
    openOn(SettingsPane::appearance);
    auto* control = controlOf<SegmentedControl>(u"Card colors"_s);
    auto* symbols = row(u"Card colors"_s)->findChild<SuitSymbolsView*>();
    ASSERT_TRUE(control && symbols);
    // The theme follows the system here, so the expected colors are resolved for whichever look
    // the machine has.
    const Appearance look = theme.appearance();
    EXPECT_EQ(symbols->symbolColor(2), Palette::suitRed.resolve(look));
    EXPECT_EQ(symbols->symbolColor(3), Palette::suitBlack.resolve(look));

    QTest::mouseClick(segment(control, u"4-color"_s), Qt::LeftButton);
    EXPECT_EQ(defaults->string(u"cardColorMode"_s), u"fourColor"_s);
    // The setting and its stored text change at once; only the drawn symbols take time to follow.
    EXPECT_EQ(settings->cardColorMode(), CardColorMode::fourColor);
    QVariantAnimation& recolor = symbols->recolor();
    EXPECT_EQ(recolor.duration(), 200);
    EXPECT_EQ(recolor.easingCurve().type(), QEasingCurve::InOutCubic);
    ASSERT_EQ(recolor.state(), QAbstractAnimation::Running);
    // The animation is moved by hand instead of waiting for the clock. At 100 of 200 ms the symbol
    // must have left the old color and not yet reached the new one.
    recolor.setCurrentTime(100);
    const QColor midway = symbols->symbolColor(2);
    EXPECT_NE(midway, Palette::suitRed.resolve(look));
    EXPECT_NE(midway, Palette::suitBlue.resolve(look));
    EXPECT_NE(symbols->symbolColor(3), Palette::suitBlack.resolve(look));
    // At the end of the run symbol 2 has gone from red to blue and symbol 3 from black to green,
    // while 0 and 1 have the black and red they keep.
    recolor.setCurrentTime(200);
    EXPECT_EQ(symbols->symbolColor(2), Palette::suitBlue.resolve(look));
    EXPECT_EQ(symbols->symbolColor(3), Palette::suitGreen.resolve(look));
    EXPECT_EQ(symbols->symbolColor(0), Palette::suitBlack.resolve(look));
    EXPECT_EQ(symbols->symbolColor(1), Palette::suitRed.resolve(look));
}

TEST_F(SettingsPanesTest, DarkTurnsTheThemeDarkAtOnceAndSystemFollowsTheSystemAgain)
{
    openOn(SettingsPane::appearance);
    auto* control = controlOf<SegmentedControl>(u"Theme"_s);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->spec().titles, (QStringList{u"System"_s, u"Light"_s, u"Dark"_s}));
    // Nothing is stored yet, so the control opens on System.
    EXPECT_EQ(control->spec().chosen, std::vector<int>{0});
    QTest::mouseClick(segment(control, u"Dark"_s), Qt::LeftButton);
    // No events are processed in between: the click itself runs the settings callback, which sets
    // the theme before mouseClick returns.
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(defaults->string(u"themeMode"_s), rawValue(ThemeMode::dark));
    EXPECT_EQ(control->spec().chosen, std::vector<int>{2});
    QTest::mouseClick(segment(control, u"System"_s), Qt::LeftButton);
    EXPECT_EQ(theme.mode(), ThemeMode::system);
    // Compared with the system's own look, not a fixed one, because the machine running the test
    // may be light or dark.
    EXPECT_EQ(theme.appearance(), Theme::systemAppearance());
    EXPECT_EQ(defaults->string(u"themeMode"_s), rawValue(ThemeMode::system));
}

TEST_F(SettingsPanesTest, TheWindowShapeSwitchSetsTheRuleAndStoresIt)
{
    openOn(SettingsPane::appearance);
    auto* toggle = controlOf<MacToggle>(u"Allow any window shape"_s);
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isChecked());
    // Space only reaches the switch when it has the focus.
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(settings->windowShape().anyShape);
    EXPECT_EQ(defaults->boolean(u"allowAnyWindowShape"_s), true);
    EXPECT_TRUE(toggle->isChecked());
    // Aims at the drawn switch. Without a position mouseClick would hit the widget's center, which
    // need not lie on the indicator.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->indicatorRect().center().toPoint());
    EXPECT_EQ(defaults->boolean(u"allowAnyWindowShape"_s), false);
}
