/*
 * Tests the settings window's frame: the pane list, the search field, the pane title and content,
 * the alerts and the sidebar's drawing. Each test gets a shown view over its own preferences,
 * without the real panes installed, and a test that needs content supplies a small fill. Typed
 * text becomes the query, which decides the shown pane, the dots in the list, the no-match note
 * and which rows a fill adds. Pane requests travel through one process-wide object, so the fixture
 * clears it before and after each test.
 */
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneDelegate.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPaneList.h"
#include "Corvane/views/settings/SettingsPaneListModel.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/settings/SettingsPaneFill.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A settings view over its own preferences file, shown at the window's opening size.
class CorvaneSettingsViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Must come before the view is made, since a new view opens on a pending pane and the
        // tests count on starting at Appearance.
        SettingsPaneRequests::shared().setPending(std::nullopt);
        defaults = file.open();
        view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{*defaults, theme, {}});
        view->resize(760, 560);
        view->show();
        // The window is made active because several tests check keyboard focus, which a widget
        // gets only in the active window.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void TearDown() override
    {
        // The view is gone before the pending pane is cleared, so no live view is left to act on
        // the shared object.
        view.reset();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    // Null if the field's editor were anything but a QLineEdit.
    QLineEdit* searchEditor() const { return qobject_cast<QLineEdit*>(view->searchField()->editor()); }

    // Replaces the search text by typing, as a user would.
    void typeQuery(const QString& text) const
    {
        QLineEdit* editor = searchEditor();
        editor->setFocus();
        editor->selectAll();
        // Backspace deletes the selection, and with an empty text nothing more is typed, so
        // typeQuery(QString()) clears the search. For longer text the field passes through each
        // prefix on its way to the full query.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // Lets queued work from the typing run before the caller checks the result.
        QCoreApplication::processEvents();
    }

    // The result is a set, so tests compare which panes are dotted, whatever the order.
    std::set<SettingsPane> dottedPanes() const
    {
        std::set<SettingsPane> dotted;
        for (SettingsPane pane : settingsPaneTexts.cases())
            if (view->paneModel().showsDot(pane))
                dotted.insert(pane);
        return dotted;
    }

    // visualRect answers in the viewport's coordinates, so clicks at these positions must be sent
    // to the list's viewport and not to the list.
    QRect paneRow(SettingsPane pane) const
    {
        return view->paneList()->visualRect(view->paneModel().index(SettingsPaneListModel::rowOf(pane)));
    }

    // The file, the preferences and the theme are declared before the view that uses them, so they
    // are destroyed after it.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    Theme theme{ThemeMode::light};
    std::unique_ptr<CorvaneSettingsView> view;
};

} // namespace

TEST_F(CorvaneSettingsViewTest, OpensOnAppearanceWithTheSevenPanesInOrder)
{
    EXPECT_EQ(view->pane(), SettingsPane::appearance);
    EXPECT_TRUE(view->query().isEmpty());
    EXPECT_EQ(view->paneFrame()->title()->text(), u"Appearance"_s);
    // Names are read through the model's display data, in row order, so this fixes both the
    // wording and the order that later tests rely on.
    QStringList names;
    for (int row = 0; row < view->paneModel().rowCount(); ++row)
        names << view->paneModel().index(row).data().toString();
    EXPECT_EQ(names, (QStringList{u"Appearance"_s, u"Home"_s, u"Spot"_s, u"Analysis"_s, u"Preflop"_s,
                                  u"Strength Groups"_s, u"Privacy & Updates"_s}));
    EXPECT_EQ(view->paneList()->currentIndex().row(), 0);
    EXPECT_EQ(view->searchField()->spec().label, u"Search settings"_s);
    EXPECT_EQ(searchEditor()->placeholderText(), u"Search settings\u2026"_s);
    EXPECT_FALSE(view->noMatchNote());
}

TEST_F(CorvaneSettingsViewTest, AQueryFoundNowhereShowsTheNoteWithoutDismissOrDots)
{
    typeQuery(u" Zebra "_s);
    // The query keeps its spaces as typed. Only the matching and the note's text trim them, so "
    // Zebra " is quoted as “Zebra”.
    EXPECT_EQ(view->query(), u" Zebra "_s);
    ASSERT_TRUE(view->noMatchNote());
    EXPECT_EQ(view->noMatchNote()->spec().text, u"No settings match “Zebra”. Clear the search to see them all."_s);
    EXPECT_FALSE(view->noMatchNote()->spec().showsInfo);
    EXPECT_FALSE(view->noMatchNote()->dismissButton());
    EXPECT_TRUE(view->noMatchNote()->isVisible());
    EXPECT_TRUE(dottedPanes().empty());
    // With no match anywhere there is no pane to switch to, so the shown one stays.
    EXPECT_EQ(view->pane(), SettingsPane::appearance);
    // A query of spaces is no query: no note, no dots, no wash.
    typeQuery(u"   "_s);
    EXPECT_FALSE(view->noMatchNote());
    EXPECT_TRUE(dottedPanes().empty());
    EXPECT_FALSE(view->context().noMatches());
    // Without a query each row counts as matching but gets no wash, so a pane shows in full and
    // unmarked.
    EXPECT_TRUE(view->context().rowMatches(u"theme system light dark"));
    EXPECT_EQ(view->context().rowWash(u"theme system light dark"), std::nullopt);
}

TEST_F(CorvaneSettingsViewTest, AQueryOnlyAnotherPaneHasSwitchesToItAndClearingStaysThere)
{
    typeQuery(u"villain 1"_s);
    EXPECT_EQ(view->pane(), SettingsPane::spot);
    EXPECT_EQ(view->paneFrame()->title()->text(), u"Spot"_s);
    EXPECT_EQ(view->paneList()->currentIndex().row(), SettingsPaneListModel::rowOf(SettingsPane::spot));
    // Spot is the only match and is now the shown pane, so no dot is left to draw.
    EXPECT_TRUE(dottedPanes().empty());
    // The row's words hold "villain" but no "1", and it is still washed, so a row need not contain
    // the whole query.
    EXPECT_EQ(view->context().rowWash(u"starts with hero villain range new spot"), Palette::accentSoft);
    EXPECT_FALSE(view->context().rowMatches(u"theme system light dark"));
    // Clearing brings the rows back into view but does not return to the pane shown before the
    // search.
    typeQuery(QString());
    EXPECT_EQ(view->pane(), SettingsPane::spot);
    EXPECT_TRUE(view->context().rowMatches(u"theme system light dark"));
}

// Spot does not match and two other panes do, so there is no single pane to switch to. The view
// stays and marks both.
TEST_F(CorvaneSettingsViewTest, AQueryOnTwoOtherPanesKeepsThePaneAndDotsBoth)
{
    view->choosePane(SettingsPane::spot);
    // "color" is in Appearance's grid and card colours and in the strength groups' swatch.
    typeQuery(u"color"_s);
    EXPECT_EQ(view->pane(), SettingsPane::spot);
    EXPECT_EQ(dottedPanes(), (std::set<SettingsPane>{SettingsPane::appearance, SettingsPane::strengthGroups}));
    EXPECT_FALSE(view->noMatchNote());
    // The shown pane never dots, even when it matches.
    view->choosePane(SettingsPane::appearance);
    EXPECT_EQ(dottedPanes(), (std::set<SettingsPane>{SettingsPane::strengthGroups}));
    // Matching ignores case and outer spaces. "theme" is found in Appearance, which is shown, so
    // neither a switch nor a dot follows.
    typeQuery(u"  THEME "_s);
    EXPECT_EQ(view->pane(), SettingsPane::appearance);
    EXPECT_TRUE(dottedPanes().empty());
}

// Starts one row from the end, so the first Down reaches the last pane and the second must stay
// there instead of going round to the top.
TEST_F(CorvaneSettingsViewTest, UpAndDownMoveThroughThePanesWithoutWrapping)
{
    QTest::mouseClick(view->paneList()->viewport(), Qt::LeftButton, {}, paneRow(SettingsPane::strengthGroups).center());
    EXPECT_EQ(view->pane(), SettingsPane::strengthGroups);
    EXPECT_TRUE(view->paneList()->hasFocus());
    QTest::keyClick(view->paneList(), Qt::Key_Down);
    EXPECT_EQ(view->pane(), SettingsPane::privacyUpdates);
    QTest::keyClick(view->paneList(), Qt::Key_Down);
    EXPECT_EQ(view->pane(), SettingsPane::privacyUpdates);
    // Home does not jump to the first pane: the selection stays where it is.
    QTest::keyClick(view->paneList(), Qt::Key_Home);
    EXPECT_EQ(view->pane(), SettingsPane::privacyUpdates);

    QTest::mouseClick(view->paneList()->viewport(), Qt::LeftButton, {}, paneRow(SettingsPane::appearance).center());
    EXPECT_EQ(view->pane(), SettingsPane::appearance);
    QTest::keyClick(view->paneList(), Qt::Key_Up);
    EXPECT_EQ(view->pane(), SettingsPane::appearance);
    // Three steps down from Appearance pass Home and Spot and end on Analysis.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(view->paneList(), Qt::Key_Down);
    EXPECT_EQ(view->pane(), SettingsPane::analysis);
    EXPECT_EQ(view->paneFrame()->title()->text(), u"Analysis"_s);
}

TEST_F(CorvaneSettingsViewTest, AClickOnARowFromTheSearchFieldGivesTheListFocus)
{
    searchEditor()->setFocus();
    // Focus can arrive only after the window is active, so it is waited for. Without it the later
    // focus check would not show that the click moved the focus.
    ASSERT_TRUE(QTest::qWaitFor([this] { return searchEditor()->hasFocus(); }));
    QTest::mouseClick(view->paneList()->viewport(), Qt::LeftButton, {}, paneRow(SettingsPane::home).center());
    EXPECT_EQ(view->pane(), SettingsPane::home);
    EXPECT_TRUE(view->paneList()->hasFocus());
    // The arrow key goes on from the clicked row, Home, to Spot.
    QTest::keyClick(view->paneList(), Qt::Key_Down);
    EXPECT_EQ(view->pane(), SettingsPane::spot);
}

TEST_F(CorvaneSettingsViewTest, APendingPaneIsTakenOnCreationAndOnARequest)
{
    // The view from SetUp is already shown and would answer requests itself, so it is removed
    // before a pane is set as pending.
    view.reset();
    SettingsPaneRequests::shared().setPending(SettingsPane::preflop);
    view = std::make_unique<CorvaneSettingsView>(CorvaneSettingsView::Services{*defaults, theme, {}});
    // Creation alone selects the pending pane, before the view is shown.
    EXPECT_EQ(view->pane(), SettingsPane::preflop);
    // Made, the view leaves the request for its showing.
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), SettingsPane::preflop);
    view->show();
    // Showing the view consumes the request, so it cannot steer a later view.
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    // With a view already showing, a request is acted on and cleared before the call returns.
    SettingsPaneRequests::shared().request(SettingsPane::home);
    EXPECT_EQ(view->pane(), SettingsPane::home);
    EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    // A request without a pending pane keeps the pane.
    emit SettingsPaneRequests::shared().paneRequested();
    EXPECT_EQ(view->pane(), SettingsPane::home);
}

TEST_F(CorvaneSettingsViewTest, TheSidebarAndTitleBarKeepTheirSizes)
{
    EXPECT_EQ(view->sidebar()->width(), 172);
    EXPECT_EQ(view->sidebar()->geometry().left(), 0);
    EXPECT_EQ(view->searchField()->parentWidget()->height(), 26);
    // The search row is level with the pane's title bar.
    const QRect search = view->searchField()->parentWidget()->geometry();
    // With a title bar 50 high the middle is 25, so the search row, 26 high, has to start at 12:
    // 12 + 13 = 25.
    EXPECT_EQ(search.top() + search.height() / 2, view->paneFrame()->titleBar()->height() / 2);
    for (SettingsPane pane : settingsPaneTexts.cases())
        EXPECT_EQ(paneRow(pane).height(), 28) << rawValue(pane);
    // QRect::bottom() is top + height - 1, hence the extra 1. A row from 0 to 27 followed by one
    // at 30 gives 30 - 27 - 1 = 2.
    EXPECT_EQ(paneRow(SettingsPane::home).top() - paneRow(SettingsPane::appearance).bottom() - 1, 2);
    EXPECT_EQ(view->paneFrame()->titleBar()->height(), 50);
    // The frame starts exactly where the 172-wide sidebar ends.
    EXPECT_EQ(view->paneFrame()->geometry().left(), 172);
    EXPECT_EQ(view->paneFrame()->title()->geometry().left(), 24);
    // These are lower bounds: a larger minimum passes too.
    EXPECT_GE(view->minimumWidth(), 680);
    EXPECT_GE(view->minimumHeight(), 470);
}

TEST_F(CorvaneSettingsViewTest, PanesContentGoesUnderTheNoteAndFollowsTheQuery)
{
    int builds = 0;
    // Appearance is the shown pane, so setting its content builds it straight away, once.
    view->setPaneContent(
        SettingsPane::appearance, SettingsPaneFill::of([&builds](SettingsPaneFrame& frame, SettingsPaneContext& shown) {
            ++builds;
            // The fill itself asks whether its row matches. A new query runs it again, and for
            // "zz" it adds no section.
            if (shown.rowMatches(u"theme system light dark"))
                frame.addContent(new SettingsSection(std::nullopt, {new QWidget}, nullptr, nullptr, shown.theme()));
        }));
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(view->paneFrame()->column()->findChildren<SettingsSection*>().size(), 1);
    typeQuery(u"zz"_s);
    EXPECT_TRUE(view->paneFrame()->column()->findChildren<SettingsSection*>().isEmpty());
    ASSERT_TRUE(view->noMatchNote());
    EXPECT_EQ(view->noMatchNote()->parentWidget(), view->paneFrame()->column());
    // The note's left edge, 24, lines up with the pane title's.
    EXPECT_EQ(view->noMatchNote()->geometry().topLeft(), QPoint(24, 2));
}

// Each alert is tied to a value in the context: setting the value opens the box, and any of the
// tried answers closes it and clears the value. Archive and Delete Tag also run their action;
// Cancel does not.
TEST_F(CorvaneSettingsViewTest, TheRootAlertsShowWhileTheirPromptIsSetAndOnlyAConfirmingAnswerActs)
{
    std::vector<QString> archived;
    std::vector<QString> deleted;
    // Recording callbacks stand in for the actions, so the test sees exactly which names were
    // confirmed.
    view->context().setPromptActions(
        {[&archived](const HomeTagRegistry::ArchivePrompt& p) { archived.push_back(p.name); },
         [&deleted](const HomeTagRegistry::DeletePrompt& p) { deleted.push_back(p.name); }});
    // Finds a button by its label and gives null when the alert has no box or no such button. It
    // is called afresh for each click because a new prompt may bring a new box.
    const auto button = [](ConfirmationAlert& alert, const QString& title) -> QAbstractButton* {
        if (QMessageBox* box = alert.box())
            for (QAbstractButton* b : box->buttons())
                if (b->text() == title)
                    return b;
        return nullptr;
    };

    view->context().setArchivePrompt(HomeTagRegistry::ArchivePrompt{u"<b>river</b>"_s, 3});
    ASSERT_TRUE(view->context().archiveAlert().box());
    EXPECT_EQ(view->context().archiveAlert().box()->text(), u"Archive “<b>river</b>”?"_s);
    // Tag names are free text. As plain text, markup in a name is shown literally instead of being
    // rendered.
    EXPECT_EQ(view->context().archiveAlert().box()->textFormat(), Qt::PlainText);
    ASSERT_TRUE(button(view->context().archiveAlert(), u"Cancel"_s));
    QTest::mouseClick(button(view->context().archiveAlert(), u"Cancel"_s), Qt::LeftButton);
    EXPECT_EQ(view->context().archivePrompt(), std::nullopt);
    EXPECT_TRUE(archived.empty());
    // A second prompt must open the alert again after the first was cancelled.
    view->context().setArchivePrompt(HomeTagRegistry::ArchivePrompt{u"turn"_s, 1});
    ASSERT_TRUE(button(view->context().archiveAlert(), u"Archive"_s));
    QTest::mouseClick(button(view->context().archiveAlert(), u"Archive"_s), Qt::LeftButton);
    EXPECT_EQ(archived, std::vector<QString>{u"turn"_s});
    EXPECT_EQ(view->context().archivePrompt(), std::nullopt);

    view->context().setDeletePrompt(HomeTagRegistry::DeletePrompt{u"flop"_s, 2});
    ASSERT_TRUE(button(view->context().deleteAlert(), u"Delete Tag"_s));
    QTest::mouseClick(button(view->context().deleteAlert(), u"Delete Tag"_s), Qt::LeftButton);
    EXPECT_EQ(deleted, std::vector<QString>{u"flop"_s});
    EXPECT_EQ(view->context().deletePrompt(), std::nullopt);

    // A plain answer has nothing to run, so OK only dismisses the alert and clears the value.
    view->context().setUpdatesAnswer(Confirmation{.question = u"You’re up to date"_s,
                                                  .message = u"Corvane 1.4 is the newest version."_s,
                                                  .answers = {{u"OK"_s, Confirmation::Answer::Role::plain}}});
    ASSERT_TRUE(button(view->context().updatesAlert(), u"OK"_s));
    QTest::mouseClick(button(view->context().updatesAlert(), u"OK"_s), Qt::LeftButton);
    EXPECT_EQ(view->context().updatesAnswer(), std::nullopt);
}

TEST_F(CorvaneSettingsViewTest, TabGoesFromTheSearchFieldToThePaneList)
{
    searchEditor()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return searchEditor()->hasFocus(); }));
    QTest::keyClick(searchEditor(), Qt::Key_Tab);
    EXPECT_TRUE(view->paneList()->hasFocus());
    // The first Down after tabbing in moves from Appearance to Home, so the list already had a
    // current row.
    QTest::keyClick(view->paneList(), Qt::Key_Down);
    EXPECT_EQ(view->pane(), SettingsPane::home);
    EXPECT_EQ(view->paneList()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), u"Home"_s);
}

namespace {

// Counts the paints and layout requests of every widget while it is installed.
class SettingsViewWorkCounter final : public QObject {
public:
    int events = 0;

protected:
    // Installed on the application, the filter sees events for other objects too, so it checks for
    // widgets first.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && (event->type() == QEvent::Paint || event->type() == QEvent::LayoutRequest))
            ++events;
        // False lets the event go on to its receiver, so counting does not change what the window
        // does.
        return false;
    }
};

} // namespace

// A repaint that schedules another, or a layout that never settles, would keep an idle window
// busy. The content and the query put washed and plain rows on screen first.
TEST_F(CorvaneSettingsViewTest, ASettledWindowDoesNoWork)
{
    view->setPaneContent(
        SettingsPane::appearance, SettingsPaneFill::of([](SettingsPaneFrame& frame, SettingsPaneContext& shown) {
            frame.addContent(
                new SettingsSection(u"Rows"_s,
                                    {new SettingsRow(u"Theme"_s, std::nullopt, true, nullptr, shown.theme()),
                                     new SettingsRow(u"Card colors"_s, u"Suits"_s, true, nullptr, shown.theme())},
                                    nullptr, nullptr, shown.theme()));
        }));
    typeQuery(u"theme"_s);
    view->repaint();
    // Leaves time for pending layouts and paints to finish, so the counter does not pick up work
    // caused by the typing.
    QTest::qWait(100);
    SettingsViewWorkCounter counter;
    qApp->installEventFilter(&counter);
    QTest::qWait(300);
    // Taken off before the check, so the count covers just the 300 ms wait.
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(counter.events, 0);
}

TEST_F(CorvaneSettingsViewTest, ARowWithTheMatchDotStillShowsItsWholeName)
{
    // Every pane but Appearance matched: each of those rows shows the dot beside its name.
    std::set<SettingsPane> others;
    // Row 0 is Appearance, which is passed below as the shown pane and so gets no dot.
    for (int row = 1; row < view->paneModel().rowCount(); ++row)
        others.insert(SettingsPaneListModel::paneAt(row));
    // The matches are set on the model directly, since no single query is needed to mark six panes
    // at once.
    view->paneModel().setMatched(others, SettingsPane::appearance);
    SettingsPaneList* list = view->paneList();
    for (SettingsPane pane : others) {
        // The enum value serves as the row number here, which holds as long as the enum and the
        // list have the same order.
        const QModelIndex index = view->paneModel().index(int(pane));
        ASSERT_TRUE(index.data(SettingsPaneListModel::matchDotRole).toBool());
        const QRect row = list->visualRect(index);
        QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
        // On a transparent ground, any opaque pixel found later was drawn by the delegate.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(list);
            // A selected row's highlight could be counted as ink, so the state is removed.
            option.state &= ~QStyle::State_Selected;
            // The image covers one row only, so the row is drawn at the origin and not at its
            // place in the list.
            option.rect = QRect(QPoint(0, 0), row.size());
            list->itemDelegate()->paint(&painter, option, index);
        }
        // The name's ink, between the symbol and the dot: letters as tall as the body text.
        const int nameLeft =
            SettingsPaneDelegate::inset + SettingsPaneDelegate::symbolWidth + SettingsPaneDelegate::gap;
        // The strip stops a gap short of the dot, so the dot's own pixels cannot pass for letters.
        const int nameRight =
            row.width() - SettingsPaneDelegate::inset - SettingsPaneDelegate::dotSide - SettingsPaneDelegate::gap;
        int inked = 0;
        // These starting values let the first inked pixel set both edges. With no ink in a row 28
        // high, the height comes to -1 - 28 + 1 = -28 and the check below fails.
        int top = row.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = nameLeft; x < nameRight; ++x)
                if (qAlpha(image.pixel(x, y)) > 128) {
                    ++inked;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        const std::string name = std::string(rawValue(pane));
        // The amount of ink and its height are checked separately: an ellipsis left in place of a
        // name sits near the baseline and would not reach 8 pixels in height.
        EXPECT_GT(inked, 60) << name;
        EXPECT_GE(bottom - top + 1, 8) << name;
    }
    // Creates missing parent folders as well, and succeeds if the folder already exists.
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    // Two looks at two scales give four pictures. They are saved for viewing; the test checks only
    // that saving works.
    for (const auto& [mode, look] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const int scale : {1, 2}) {
            theme.setMode(mode);
            QWidget* sidebar = view->sidebar();
            // The pixel size and the device pixel ratio grow together, so the layout stays the
            // same while detail doubles: the 172-wide sidebar becomes 344 pixels at scale 2.
            QImage image(sidebar->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::transparent);
            sidebar->render(&image);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) +
                                   u"/settings-sidebar-all-dots-%1@%2.png"_s.arg(look).arg(scale)));
        }
}
