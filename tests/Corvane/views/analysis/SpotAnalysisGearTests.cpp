/*
 * Opens the Analysis gear of one spot with real clicks and checks its popup against the spot's
 * override map and the stored preferences. A published board decides whether the gear shows and
 * how many rows its popup has; a stored override decides the switch, the arrow, the reset button
 * and the gear's spoken name. Changes go through the session or a click, then events run, then the
 * widgets are read. Callbacks are logged in one list so that their order can be compared.
 */
#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotAnalysisGear.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"
#include "tests/Corvane/views/analysis/SpotAnalysisTestSupport.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace spotanalysisgeartest {

// The Analysis gear of one spot in a window whose scale the test sets.
class SpotAnalysisGearTest : public spotanalysistest::SpotAnalysisWindowTest {
protected:
    void SetUp() override
    {
        SpotAnalysisWindowTest::SetUp();
        // The preferences are prepared before the gear is built and before publish loads strength
        // groups from them. The flop is published before the window is shown, since the gear is
        // visible only on a known flop or later street.
        StrengthGroupsState::prepareAtLaunch(*prefs);
        gear = new SpotAnalysisGear(
            session, *prefs, [this] { calls << u"open"_s; }, theme, window.get());
        column->addWidget(gear, 0, Qt::AlignRight | Qt::AlignTop);
        column->addStretch();
        publish({"Ah", "7d", "2c"});
        showWindow(QSize(440, 680));
    }

    void publish(const std::vector<std::string_view>& board)
    {
        // The groups come straight from the preferences; a preset stored in the spot does not
        // change them here. The spot's other overrides still count, as the base class reads the
        // settings through the session.
        publishAnalysis(board, "AA,KK,AKs,T9s", StrengthGroupsState::load(*prefs));
    }
    void openPopup() { SpotAnalysisWindowTest::openPopup(*gear); }
    // Null while there is no popup, and toggle passes that on; it is also null when the row's
    // control is another kind of widget. Tests look rows up again after a change instead of
    // keeping the pointer.
    SpotPopupRow* row(std::string_view key) const { return gear->popup() ? gear->popup()->row(key) : nullptr; }
    MacToggle* toggle(std::string_view key) const
    {
        return row(key) ? qobject_cast<MacToggle*>(row(key)->control()) : nullptr;
    }

    SpotAnalysisGear* gear = nullptr;
    // Gets "open" when the gear's settings callback runs; a test may log other events in between.
    QStringList calls;
};

TEST_F(SpotAnalysisGearTest, ShowsOnAKnownFlopWithTheRowsOfTheStreet)
{
    struct Case {
        std::vector<std::string_view> board;
        bool shows;
        std::size_t rows;
    };
    const Case cases[] = {
        {{}, false, 0},
        {{"Ah", "7d"}, false, 0},
        {{"Ah", "??", "2c"}, false, 0},
        {{"Ah", "7d", "2c"}, true, 8},
        {{"Ah", "7d", "2c", "??"}, true, 6},
        {{"Ah", "7d", "2c", "Kc", "3s"}, true, 7},
    };
    for (const Case& c : cases) {
        publish(c.board);
        EXPECT_EQ(gear->isVisible(), c.shows) << c.board.size();
        if (!c.shows)
            continue;
        openPopup();
        ASSERT_TRUE(gear->popup());
        EXPECT_EQ(gear->popup()->rows().size(), c.rows) << c.board.size();
        EXPECT_EQ(static_cast<QWidget*>(gear->popup()->frame())->width(), SpotPopupFrame::width);
        // A second click on the gear closes the popup. The next case needs that, because openPopup
        // clicks only when nothing is open and the rows are counted on a fresh popup.
        QTest::mouseClick(gear, Qt::LeftButton);
        EXPECT_FALSE(gear->isPopupShown());
    }
}

TEST_F(SpotAnalysisGearTest, TheDotFollowsTheStoredAnalysisKeysAndAnExistingPreset)
{
    // The dot is judged through the spoken name, which gains "differs from Settings" along with
    // it. A preset name counts only if such a preset exists, and a key the gear does not know
    // leaves the name plain.
    struct Case {
        SpotOverrides map;
        QString label;
    };
    const QString plain = u"Analysis in this spot"_s;
    const QString differs = u"Analysis in this spot, differs from Settings"_s;
    const Case cases[] = {
        {{}, plain},
        {{{"analysisBoardPlays", "true"}}, differs},
        {{{"preflopStrengthPreset", "Classic 3-tier"}}, differs},
        {{{"preflopStrengthPreset", "No Such Preset"}}, plain},
        {{{"x-future", "1"}}, plain},
    };
    for (const Case& c : cases) {
        session.setAnalysisOverrides(c.map);
        QCoreApplication::processEvents();
        EXPECT_EQ(gear->objectName(), u"spot-analysis-gear"_s);
        EXPECT_EQ(gear->accessibleName(), c.label);
    }
}

TEST_F(SpotAnalysisGearTest, AStoredFalseShowsOffWithItsArrowAndDimsTheDependentRow)
{
    // The preference is set to on explicitly, so the false stored by the click below is sure to
    // differ from it.
    prefs->setBoolean(u"analysisBoardPlays"_s, true);
    openPopup();
    ASSERT_TRUE(toggle("analysisBoardPlays"));
    EXPECT_TRUE(toggle("analysisBoardPlays")->isChecked());
    // With no value stored in the spot there is nothing to take back, hence no arrow, no mark and
    // a disabled reset.
    EXPECT_FALSE(row("analysisBoardPlays")->useDefaultButton());
    EXPECT_FALSE(row("analysisBoardPlays")->marks().differs);
    EXPECT_TRUE(row("analysisPairedBreakdown")->isEnabled());
    EXPECT_FALSE(gear->popup()->frame()->resetButton()->spec().isEnabled);

    // A real click on the switch stores the spot's own value.
    QTest::mouseClick(toggle("analysisBoardPlays"), Qt::LeftButton, {},
                      toggle("analysisBoardPlays")->indicatorRect().center().toPoint());
    QCoreApplication::processEvents();
    // A second override is added so that the arrow's click further down can be seen to remove its
    // own key and leave this one.
    session.modifyAnalysisOverrides([](SpotOverrides& map) { map["analysisHighCardRows"] = "AK"; });
    QCoreApplication::processEvents();
    EXPECT_EQ(session.analysisOverrides().at("analysisBoardPlays"), "false");
    // The click writes to the spot's map only; the preference keeps its value, and the arrow's
    // name quotes it as On.
    EXPECT_EQ(prefs->boolean(u"analysisBoardPlays"_s), true);
    EXPECT_FALSE(toggle("analysisBoardPlays")->isChecked());
    ASSERT_TRUE(row("analysisBoardPlays")->useDefaultButton());
    EXPECT_EQ(row("analysisBoardPlays")->useDefaultButton()->accessibleName(), u"Use the default (On)"_s);
    EXPECT_TRUE(row("analysisBoardPlays")->marks().differs);
    // The paired breakdown depends on the board plays section: it is disabled while that is off
    // for this spot, and its tooltip names what it needs.
    EXPECT_FALSE(row("analysisPairedBreakdown")->isEnabled());
    EXPECT_TRUE(row("analysisPairedBreakdown")->toolTip().contains(u"Needs Board plays section"_s));
    EXPECT_TRUE(gear->popup()->frame()->resetButton()->spec().isEnabled);
    EXPECT_EQ(gear->accessibleName(), u"Analysis in this spot, differs from Settings"_s);

    // The arrow takes back that key alone.
    QTest::mouseClick(row("analysisBoardPlays")->useDefaultButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(session.analysisOverrides(), (SpotOverrides{{"analysisHighCardRows", "AK"}}));
    EXPECT_TRUE(toggle("analysisBoardPlays")->isChecked());
    EXPECT_TRUE(row("analysisPairedBreakdown")->isEnabled());
    // Taking back a value updates the rows in place; the popup must not close under the user's
    // pointer.
    EXPECT_TRUE(gear->isPopupShown());
}

TEST_F(SpotAnalysisGearTest, ResetEmptiesTheWholeMapOnlyWhenAKnownKeyIsStored)
{
    // A key that the popup has no row for does not enable reset, and a click on the disabled
    // button leaves the map as it was.
    session.setAnalysisOverrides({{"x-future", "1"}});
    openPopup();
    PushButton* reset = gear->popup()->frame()->resetButton();
    EXPECT_FALSE(reset->spec().isEnabled);
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(session.analysisOverrides(), (SpotOverrides{{"x-future", "1"}}));

    // Two known keys enable the button, and the click then empties the map, the unknown key
    // included.
    session.setAnalysisOverrides({{"x-future", "1"}, {"analysisBoardPlays", "false"}, {"analysisHighCardRows", "AK"}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(reset->spec().isEnabled);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(session.analysisOverrides().empty());
    // Overrides are kept out of the undo history, both when set and when reset.
    EXPECT_FALSE(session.undoManager().canUndo());
}

TEST_F(SpotAnalysisGearTest, OpenSettingsClosesThePopupThenAsksForTheAnalysisPane)
{
    SettingsPaneRequests& requests = SettingsPaneRequests::shared();
    // The request object is shared, so a request left by an earlier test is cleared first;
    // otherwise takePending below could return that one.
    requests.setPending(std::nullopt);
    const auto connection = QObject::connect(&requests, &SettingsPaneRequests::paneRequested, [&] {
        // Logs whether the popup was still open at the moment of the signal. If it closed only
        // afterwards, the entry would read "request while open" and the comparison would fail.
        calls << (gear->isPopupShown() ? u"request while open"_s : u"request"_s);
    });
    openPopup();
    QTest::mouseClick(gear->popup()->frame()->openSettingsButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The lambda captures the test's state by reference, and the shared sender lives on after the
    // test, so the connection must end here.
    QObject::disconnect(connection);
    EXPECT_FALSE(gear->isPopupShown());
    EXPECT_EQ(calls, (QStringList{u"request"_s, u"open"_s}));
    // Taking the request also clears it, which the next line confirms: a pane is asked for once.
    EXPECT_EQ(requests.takePending(), SettingsPane::analysis);
    EXPECT_EQ(requests.pending(), std::nullopt);
}

TEST_F(SpotAnalysisGearTest, RendersOnAFlopAndARiver)
{
    session.setAnalysisOverrides({{"analysisBoardPlays", "false"}, {"analysisHighCardsPlacement", "sep"}});
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const auto& [street, board] :
         {std::pair{u"flop"_s, std::vector<std::string_view>{"Ah", "7d", "2c"}},
          std::pair{u"river"_s, std::vector<std::string_view>{"Ah", "7d", "2c", "Kc", "3s"}}}) {
        publish(board);
        // Two streets, two modes and two scales give eight pictures. The popup is opened anew for
        // each, after mode and scale are set.
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            theme.setMode(mode);
            for (const double ws : {1.0, 1.5}) {
                context->setScale(ws);
                QCoreApplication::processEvents();
                openPopup();
                ASSERT_TRUE(gear->popup());
                QCoreApplication::processEvents();
                // The frame's lengths are points at every scale.
                EXPECT_EQ(static_cast<QWidget*>(gear->popup()->frame())->width(), SpotPopupFrame::width);
                const QImage shot = window->grab().toImage();
                EXPECT_TRUE(shot.save(folder.filePath(u"spot-analysis-popup-%1-%2-ws%3.png"_s.arg(
                    street, mode == ThemeMode::light ? u"light"_s : u"dark"_s, QString::number(ws)))));
                // Closes the popup so that the next round's openPopup builds it under the new
                // scale.
                QTest::mouseClick(gear, Qt::LeftButton);
            }
        }
    }
}

} // namespace spotanalysisgeartest
