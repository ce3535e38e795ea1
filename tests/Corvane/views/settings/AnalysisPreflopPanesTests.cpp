/*
 * Drives the Analysis and Preflop settings panes through their widgets and compares what is shown
 * with what is stored. A test may first seed the preferences, then openOn builds the settings
 * object, the view and the panes over them. Widgets are found by their visible row titles, worked
 * by mouse or keyboard, and the preferences are read back. The panes and the assertions share one
 * Preferences object, so a test sees a control's write without reopening anything.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/PreflopRangesPane.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// SetUp opens only the preferences, leaving a test free to store values before openOn. The finders
// below go through view, so they work only after openOn has run.
class AnalysisPreflopPanesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The request object is shared by the whole process, and a view takes a pending pane when
        // it is made. One left over from another test would otherwise reach this one.
        SettingsPaneRequests::shared().setPending(std::nullopt);
        defaults = file.open();
    }

    void TearDown() override
    {
        // The view goes before settings, because its panes were installed over that object.
        view.reset();
        settings.reset();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    // Returns void because ASSERT_TRUE needs that. A failure here leaves only this helper, not the
    // test that called it.
    void openOn(SettingsPane pane)
    {
        // The appearance callback does nothing, so a test run changes no application-wide look.
        settings = std::make_unique<AppSettings>(*defaults, [](std::optional<AppSettings::Appearance>) {});
        view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{*defaults, theme, {}});
        // Content is installed before a pane is chosen and shown, so the first showing already has
        // its rows.
        installSettingsPanes(*view, *settings);
        view->setPane(pane);
        view->resize(760, 560);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Asked of the view on each call instead of being kept, so the finders follow a change of
    // pane.
    QWidget* column() const { return view->paneFrame()->column(); }

    // Each shown section's title with its rows' titles, top to bottom.
    std::vector<std::pair<QString, QStringList>> layoutShown() const
    {
        // findChildren answers in object-tree order, so the visible sections are collected first
        // and then sorted by position.
        std::vector<SettingsSection*> shown;
        for (SettingsSection* section : column()->findChildren<SettingsSection*>())
            if (section->isVisibleTo(column()))
                shown.push_back(section);
        // Both positions are mapped into the column, which makes them comparable even if two
        // sections have different direct parents.
        std::sort(shown.begin(), shown.end(), [this](SettingsSection* a, SettingsSection* b) {
            return a->mapTo(column(), QPoint()).y() < b->mapTo(column(), QPoint()).y();
        });
        std::vector<std::pair<QString, QStringList>> laid;
        for (SettingsSection* section : shown) {
            QStringList titles;
            for (SettingsRow* row : section->findChildren<SettingsRow*>())
                titles << row->title()->text();
            // A section without a title is listed under an empty string.
            laid.emplace_back(section->title().value_or(QString()), titles);
        }
        return laid;
    }

    // Gives the first row whose title matches exactly, hidden rows included, or null. Section
    // titles are not looked at, so "Backdoor draws" finds the row and not the section of the same
    // name.
    SettingsRow* row(const QString& title) const
    {
        for (SettingsRow* found : column()->findChildren<SettingsRow*>())
            if (found->title()->text() == title)
                return found;
        return nullptr;
    }
    // Null means either no such row or a control of another kind, so asserting on the result
    // checks both.
    MacToggle* toggle(const QString& title) const
    {
        SettingsRow* found = row(title);
        return found ? qobject_cast<MacToggle*>(found->control()) : nullptr;
    }
    PopUpButton* popUp(const QString& title) const
    {
        SettingsRow* found = row(title);
        return found ? qobject_cast<PopUpButton*>(found->control()) : nullptr;
    }

    // Chooses a menu item the way a user would: a click opens the menu, then the matching action
    // is triggered. A missing button, menu or item is a fatal failure of this helper.
    static void pick(PopUpButton* button, const QString& title)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->menu());
        QAction* item = nullptr;
        // Qt derives iconText from the action's text without the mnemonic ampersand, so the
        // comparison is with the plain label.
        for (QAction* action : button->menu()->actions())
            if (action->iconText() == title)
                item = action;
        ASSERT_TRUE(item) << title.toStdString();
        item->trigger();
        // Triggering the action in code bypasses the menu's own mouse handling, which would have
        // closed it, so it is closed by hand.
        button->menu()->close();
    }

    // Flips a switch by the Space key. The mouse path is covered separately, by the click on
    // Broadway's indicator.
    static void press(MacToggle* control)
    {
        ASSERT_TRUE(control);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
    }

    // Members are destroyed in reverse order, so the file, the preferences and the theme outlive
    // the settings and the view built over them. Keep this order when adding fields.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    Theme theme{ThemeMode::light};
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<CorvaneSettingsView> view;
};

} // namespace

// Nothing is written before opening, so each state seen here comes from a default. The expected
// list also fixes the order of the sections and of the rows within them.
TEST_F(AnalysisPreflopPanesTest, WithNothingStoredTheAnalysisPaneShowsTheCataloguesDefaults)
{
    openOn(SettingsPane::analysis);
    const std::vector<std::pair<QString, QStringList>> expected{
        {u"Rows"_s, {u"Percentage bars"_s}},
        {u"Board plays"_s, {u"Board plays section"_s, u"Paired-board breakdown"_s}},
        {u"Pairs"_s, {u"Pocket Pair (below top) row"_s}},
        {u"High cards"_s, {u"Overcards and high cards"_s, u"High-card rows"_s}},
        {u"Draws"_s, {u"Draw history (river)"_s}},
        {u"Backdoor draws"_s, {u"Backdoor draws"_s, u"Backdoor-only hands row (flop)"_s}},
    };
    EXPECT_EQ(layoutShown(), expected);
    for (const auto& [title, on] :
         std::vector<std::pair<QString, bool>>{{u"Percentage bars"_s, true},
                                               {u"Board plays section"_s, true},
                                               {u"Paired-board breakdown"_s, true},
                                               {u"Pocket Pair (below top) row"_s, false},
                                               {u"Draw history (river)"_s, false},
                                               {u"Backdoor-only hands row (flop)"_s, false}}) {
        ASSERT_TRUE(toggle(title)) << title.toStdString();
        EXPECT_EQ(toggle(title)->isChecked(), on) << title.toStdString();
    }
    EXPECT_EQ(popUp(u"Overcards and high cards"_s)->spec().title, u"In No Made Hands"_s);
    EXPECT_EQ(popUp(u"Backdoor draws"_s)->spec().title, u"In Draws"_s);
    EXPECT_EQ(popUp(u"High-card rows"_s)->spec().title, u"Ace high"_s);
    EXPECT_EQ(row(u"Paired-board breakdown"_s)->caption()->text(),
              u"On a paired board, No Made Hands is split by kicker."_s);
}

// Switching off a setting dims and disables the row that depends on it but must not touch that
// row's own value.
TEST_F(AnalysisPreflopPanesTest, ARowWaitsForTheSettingItNeedsAndKeepsItsValue)
{
    openOn(SettingsPane::analysis);
    press(toggle(u"Board plays section"_s));
    EXPECT_EQ(defaults->boolean(u"analysisBoardPlays"_s), false);
    // The row pointer is kept across both presses, so the pane has to update the row in place and
    // not replace it.
    SettingsRow* paired = row(u"Paired-board breakdown"_s);
    EXPECT_DOUBLE_EQ(paired->labelOpacity(), 0.45);
    EXPECT_FALSE(paired->control()->isEnabled());
    EXPECT_TRUE(paired->control()->toolTip().contains(u"Needs Board plays section"_s))
        << paired->control()->toolTip().toStdString();
    // The dependent key is still absent and its switch still reads on, so turning the first
    // setting back on restores the row as it was.
    EXPECT_FALSE(defaults->contains(u"analysisPairedBreakdown"_s));
    EXPECT_TRUE(toggle(u"Paired-board breakdown"_s)->isChecked());
    press(toggle(u"Board plays section"_s));
    EXPECT_DOUBLE_EQ(paired->labelOpacity(), 1.0);
    EXPECT_TRUE(paired->control()->isEnabled());

    pick(popUp(u"Overcards and high cards"_s), u"Hide"_s);
    EXPECT_EQ(defaults->string(u"analysisHighCardsPlacement"_s), u"hide"_s);
    SettingsRow* rows = row(u"High-card rows"_s);
    EXPECT_DOUBLE_EQ(rows->labelOpacity(), 0.45);
    EXPECT_FALSE(rows->control()->isEnabled());
    EXPECT_TRUE(rows->control()->toolTip().contains(u"Needs Overcards and high cards shown"_s));
    pick(popUp(u"Overcards and high cards"_s), u"Own section"_s);
    // The menu shows a label while the preferences hold a short code: "Own section" is stored as
    // "sep" and "Hide" as "hide". Of these two, only "hide" disables the High-card rows control.
    EXPECT_EQ(defaults->string(u"analysisHighCardsPlacement"_s), u"sep"_s);
    EXPECT_TRUE(rows->control()->isEnabled());
    EXPECT_DOUBLE_EQ(rows->labelOpacity(), 1.0);
}

// Values are stored before openOn, so the pane is built from them. "AKQJ" matches no menu item:
// the button shows an empty title and nothing chosen.
TEST_F(AnalysisPreflopPanesTest, StoredValuesShowAsStoredAndAnUnknownChoiceStaysStored)
{
    defaults->setString(u"analysisHighCardRows"_s, u"AKQJ"_s);
    defaults->setString(u"analysisHighCardsPlacement"_s, u"hide"_s);
    defaults->setBoolean(u"analysisDrawHistory"_s, true);
    openOn(SettingsPane::analysis);
    EXPECT_FALSE(popUp(u"High-card rows"_s)->spec().chosen);
    EXPECT_EQ(popUp(u"High-card rows"_s)->spec().title, QString());
    // Disabled because the placement is stored as "hide", not because the stored choice is
    // unknown.
    EXPECT_FALSE(popUp(u"High-card rows"_s)->isEnabled());
    EXPECT_TRUE(toggle(u"Draw history (river)"_s)->isChecked());
    // Showing the pane must not replace the unknown value with a default.
    EXPECT_EQ(defaults->string(u"analysisHighCardRows"_s), u"AKQJ"_s);
}

TEST_F(AnalysisPreflopPanesTest, QueriesLeaveOnlyTheirRowsAndSections)
{
    openOn(SettingsPane::analysis);
    struct Case {
        SettingsPane pane;
        QString query;
        std::vector<std::pair<QString, QStringList>> shown;
    };
    // The query need not be in a row's title: "kicker" is in a caption, and "ace high" is a value
    // of the pop-up. "broadway" keeps all four family rows, not just the one so named.
    const std::vector<Case> cases{
        {SettingsPane::analysis, u"kicker"_s, {{u"Board plays"_s, {u"Paired-board breakdown"_s}}}},
        {SettingsPane::analysis, u"ace high"_s, {{u"High cards"_s, {u"High-card rows"_s}}}},
        {SettingsPane::preflop, u"sklansky"_s, {{u"Top % ranking"_s, {u"Ranking"_s}}}},
        {SettingsPane::preflop, u"sklansky-chubukov chart"_s, {{u"Top % ranking"_s, {u"Ranking"_s}}}},
        {SettingsPane::preflop,
         u"broadway"_s,
         {{u"Type rows in Analysis"_s, {u"Pocket Pairs"_s, u"Broadway"_s, u"Aces"_s, u"Connectors"_s}}}},
    };
    for (const Case& c : cases) {
        // The old query is cleared before the pane changes, since a query that only another pane
        // matches makes the view switch to that pane.
        view->setQuery(QString());
        view->setPane(c.pane);
        view->setQuery(c.query);
        EXPECT_EQ(layoutShown(), c.shown) << c.query.toStdString();
        // Checks the first row of each expected section. For "broadway" that is Pocket Pairs, so
        // the wash also covers a row whose title lacks the query.
        for (const auto& [section, rows] : c.shown)
            EXPECT_TRUE(row(rows.front())->wash()) << c.query.toStdString();
    }
}

// Both captions describe the current choice, so they are read again after each change. The two
// controls are looked up once and must survive the updates.
TEST_F(AnalysisPreflopPanesTest, RankingAndRoundingShowTheirCaptionsAndStoreTheChoice)
{
    openOn(SettingsPane::preflop);
    PopUpButton* ranking = popUp(u"Ranking"_s);
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->spec().items, (QStringList{u"Equity vs a random hand"_s, u"Sklansky-Chubukov chart"_s}));
    EXPECT_EQ(ranking->spec().title, u"Sklansky-Chubukov chart"_s);
    EXPECT_EQ(row(u"Ranking"_s)->caption()->text(), u"A fixed chart of hand strength."_s);
    MacToggle* round = toggle(u"Round Top % to whole hands"_s);
    ASSERT_TRUE(round);
    EXPECT_TRUE(round->isChecked());
    EXPECT_EQ(row(u"Round Top % to whole hands"_s)->caption()->text(),
              u"The last hand joins whole or not at all, whichever lands nearer the % you asked for."_s);

    pick(ranking, u"Equity vs a random hand"_s);
    EXPECT_EQ(defaults->string(u"handRankingMode"_s), u"equityVsRandom"_s);
    EXPECT_EQ(row(u"Ranking"_s)->caption()->text(),
              u"Ranks all 169 hands by their all-in equity against a random hand."_s);
    EXPECT_EQ(ranking->spec().title, u"Equity vs a random hand"_s);

    press(round);
    EXPECT_EQ(defaults->boolean(u"roundTopPercentToWholeHands"_s), false);
    EXPECT_FALSE(round->isChecked());
    EXPECT_EQ(row(u"Round Top % to whole hands"_s)->caption()->text(),
              u"Exact combos: the last hand joins in part, to hit the % exactly."_s);
}

// Whole states are compared, not just the one entry, so a switch that altered buckets or presets
// on the way would fail too.
TEST_F(AnalysisPreflopPanesTest, FamilySwitchesWriteOnlyTheirEntryOfAFreshlyLoadedState)
{
    openOn(SettingsPane::preflop);
    auto* families = column()->findChild<PreflopRangesPane*>();
    ASSERT_TRUE(families);
    EXPECT_EQ(layoutShown().front().second,
              (QStringList{u"Pocket Pairs"_s, u"Broadway"_s, u"Aces"_s, u"Connectors"_s}));
    for (MacToggle* family : families->switches())
        EXPECT_TRUE(family->isChecked()) << family->options().label.toStdString();
    ASSERT_TRUE(families->section()->footer());
    QWidget* footerBox = families->section()->footer();
    // The footer may be the text widget itself or a box that holds one; both are accepted.
    auto* footer = qobject_cast<SettingsText*>(footerBox) ? qobject_cast<SettingsText*>(footerBox)
                                                          : footerBox->findChild<SettingsText*>();
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text(), u"A family you switch off leaves the Type rows."_s);

    const StrengthGroupsState before = StrengthGroupsState::load(*defaults);
    // The switches follow the row order: 0 Pocket Pairs, 1 Broadway, 2 Aces, 3 Connectors.
    MacToggle* broadway = families->switches()[1];
    // The click is aimed at the middle of the indicator, since the widget's own centre may lie
    // outside it.
    QTest::mouseClick(broadway, Qt::LeftButton, {}, broadway->indicatorRect().center().toPoint());
    StrengthGroupsState expected = before;
    expected.typeVisibility[u"Broadway"_s] = false;
    EXPECT_EQ(StrengthGroupsState::load(*defaults), expected);
    EXPECT_FALSE(broadway->isChecked());
    EXPECT_TRUE(families->switches()[0]->isChecked());

    press(broadway);
    // Switching back on is expected as an explicit true, not as the entry's removal.
    expected.typeVisibility[u"Broadway"_s] = true;
    EXPECT_EQ(StrengthGroupsState::load(*defaults), expected);
    EXPECT_TRUE(broadway->isChecked());
}

TEST_F(AnalysisPreflopPanesTest, ASwitchKeepsEverythingElseAndFollowsAStateSavedElsewhere)
{
    // Fills the buckets, the remainder name and the presets, so a switch that saved only its own
    // part would lose something the comparison sees.
    StrengthGroupsState stored;
    stored.buckets = {{u"Nuts"_s, u"AA,KK"_s}, {u"Good"_s, u"QQ-TT,AKs"_s}};
    stored.remainderName = u"Rest"_s;
    stored.activePreset = u"Mine"_s;
    stored.userPresets = {{u"Mine"_s, stored.buckets, u"Rest"_s}, {u"Other"_s, {{u"Top"_s, u"AA"_s}}, u"Else"_s}};
    // Only Aces has an entry. A family without one counts as on.
    stored.typeVisibility = {{u"Aces"_s, false}};
    stored.save(*defaults);
    openOn(SettingsPane::preflop);
    auto* families = column()->findChild<PreflopRangesPane*>();
    ASSERT_TRUE(families);
    EXPECT_FALSE(families->switches()[2]->isChecked());

    press(families->switches()[3]);
    StrengthGroupsState expected = stored;
    expected.typeVisibility[u"Connectors"_s] = false;
    EXPECT_EQ(StrengthGroupsState::load(*defaults), expected);

    // The strength-groups editor saves while the pane shows: the switches redraw from it.
    StrengthGroupsState edited = expected;
    // Replaces the whole map, so the false entries of Aces and Connectors are gone and both must
    // read on again, while Pocket Pairs turns off.
    edited.typeVisibility = {{u"Pocket Pairs"_s, false}};
    edited.save(*defaults);
    // No events are processed after the save, so the switches must have followed it before save
    // returned.
    EXPECT_FALSE(families->switches()[0]->isChecked());
    EXPECT_TRUE(families->switches()[2]->isChecked());
    EXPECT_TRUE(families->switches()[3]->isChecked());
}
