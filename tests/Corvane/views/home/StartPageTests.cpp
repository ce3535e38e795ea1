/*
 * Runs the start page as a whole widget and checks its geometry, its callbacks and the state held
 * by its controller. Most tests store spots or folders, create the page with shown(), act on it
 * through the controller or simulated input, and settle before reading widgets. Page sizes and
 * scales change through resize(), and geometry is compared with design values multiplied by the
 * scale. Effects that arrive on a later turn of the event loop, such as focus, scrolling, imports
 * and deletions, are polled with qWaitFor. Callbacks are recorded in calls, which lets tests check
 * both what was called and how often.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/views/home/HomeActionButton.h"
#include "Corvane/views/home/HomeDropZone.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "Corvane/views/home/StartPage.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace startpageviewtests {

using startpageviewtest::StartPageTest;

// The expected widths follow from fixed parts. At 2000 and scale 1, two margins of 40, actions of
// 232, a side column of 300 and two gaps of 28 take 668 and leave 1332. Without the side column
// they take 340, so 1199 leaves 859.
TEST_F(StartPageTest, ColumnsFollowThePageWidthAndScale)
{
    StartPage& home = shown();
    struct Case {
        int width;
        double ws;
        bool side;
        double middle;
        int columns;
    };
    // At scale 2 the fixed parts double to 680 and leave 1320, with no room given to a side
    // column. At 330 the remainder would be negative and is held at 0. At 0.5 the fixed parts keep
    // their full size, so 1440 leaves 772.
    for (const auto& [width, ws, side, middle, columns] :
         {Case{2000, 1, true, 1332, 2}, Case{2000, 2, false, 1320, 1}, Case{1199, 1, false, 859, 1},
          Case{1200, 1, true, 532, 1}, Case{330, 1, false, 0, 1}, Case{1440, 0.5, true, 772, 1}}) {
        SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(ws));
        resize(width, ws);
        EXPECT_EQ(home.metrics().trailingWidth.has_value(), side);
        EXPECT_DOUBLE_EQ(home.metrics().mainWidth, middle);
        EXPECT_EQ(home.metrics().gridColumns, columns);
        EXPECT_EQ(home.blockView()->width(), std::lround(middle));
        // Margins and column widths don't shrink below scale 1: at 0.5 the button still starts at
        // 40 and is 232 wide.
        const double z = std::max(ws, 1.0);
        EXPECT_EQ(home.actionButton(HomeAction::newSpot)->x(), std::lround(40 * z));
        EXPECT_EQ(home.actionButton(HomeAction::newSpot)->width(), std::lround(232 * z));
        // The stack spacings follow ws itself, so they halve at 0.5.
        EXPECT_EQ(home.actionButton(HomeAction::importCrange)->y() -
                      home.actionButton(HomeAction::newHand)->geometry().bottom() - 1,
                  std::lround(8 * ws));
    }
}

// One pixel on either side of the breakpoint moves the cards. At 1199 they continue the column of
// action buttons, 30 below the last one and 20 apart. At 1200 they form a column of 300 that
// starts level with the blocks.
TEST_F(StartPageTest, SideCardsSitUnderTheActionsBelow1200AndInTheirOwnColumnFrom1200)
{
    StartPage& home = shown();
    resize(1199, 1);
    ASSERT_EQ(home.sideCardPlaces().size(), 2u);
    const QWidget* lastAction = home.actionButton(HomeAction::rangeLibrary);
    EXPECT_EQ(home.sideCardPlaces()[0]->x(), lastAction->x());
    EXPECT_EQ(home.sideCardPlaces()[0]->y(), lastAction->geometry().bottom() + 1 + 30);
    EXPECT_EQ(home.sideCardPlaces()[1]->y(), home.sideCardPlaces()[0]->geometry().bottom() + 1 + 20);

    resize(1200, 1);
    // The 1 turns QRect's inclusive right edge into the first free column, from which the gap of
    // 28 is measured.
    EXPECT_EQ(home.sideCardPlaces()[0]->x(), home.blockView()->geometry().right() + 1 + 28);
    EXPECT_EQ(home.sideCardPlaces()[0]->y(), home.blockView()->y());
    EXPECT_EQ(home.sideCardPlaces()[0]->width(), 300);

    // Searching with no range matching drops the Ranges card; Hand Histories stays.
    home.controller().setQuery(u"zz"_s);
    settle();
    // The places shrink to one entry instead of keeping an empty slot, so the index of a card
    // depends on which cards are shown.
    ASSERT_EQ(home.sideCardPlaces().size(), 1u);
    EXPECT_EQ(home.sideCardPlaces()[0]->accessibleName(), u"Hand Histories"_s);
}

TEST_F(StartPageTest, TheSideCardsPickARangeSearchAnUploadAndHandADropToTheImport)
{
    const std::shared_ptr<RangeModel> premiums = savedRange("Premiums");
    // Reloaded before the page is created, so the new range is already in the library when the
    // Ranges card is built.
    library->reloadSavedRanges();
    std::vector<QUrl> imports;
    // The listener writes into a local vector by reference, so the command mustn't be posted once
    // the test body has ended.
    bus.listen(Command::importHandHistory, root.get(),
               [&imports](const QVariant& url) { imports.push_back(url.toUrl()); });
    StartPage& home = shown();
    resize(1440, 1);
    auto* ranges = home.findChild<HomeRangesCard*>();
    ASSERT_TRUE(ranges && ranges->isVisible());
    ASSERT_EQ(ranges->rows().size(), 1u);
    EXPECT_TRUE(ranges->rows()[0]->text().startsWith(u"Premiums, 1 combo"_s))
        << ranges->rows()[0]->text().toStdString();
    QTest::mouseClick(ranges->rows()[0], Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(calls.picked, std::vector<Uuid>{premiums->id()});

    auto* hands = home.findChild<HomeHandHistoriesCard*>();
    ASSERT_TRUE(hands && hands->isVisible());
    QTemporaryDir dir;
    // A real, empty file is created so that the dropped URL points to something that exists. The
    // temporary directory removes it at the end of the test.
    QFile file(dir.filePath(u"hands.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file.fileName())});
    HomeDropZone* zone = hands->dropZone();
    // Both events are sent straight to the zone without a system drag. The enter event comes
    // first, as it would in a real drag, and both share the same mime data, which has to outlive
    // them.
    QDragEnterEvent enter(zone->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &enter);
    QDropEvent drop(QPointF(zone->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Accepting the drop and posting the import are checked separately, because the command may
    // arrive only after the event has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !imports.empty(); }));
    EXPECT_EQ(imports, std::vector<QUrl>{QUrl::fromLocalFile(file.fileName())});

    // The side column lays each card out at the height its content needs, again after the
    // scale changes under it.
    for (const double ws : {1.0, 1.5}) {
        resize(1200, ws);
        // A card fits when its height is what it asks for at its current width, or its size hint
        // if its height doesn't depend on the width. The check for a positive height rejects a
        // card that hasn't been laid out yet.
        const auto fitted = [&home] {
            return std::ranges::all_of(home.sideCardPlaces(), [](QWidget* card) {
                return card->height() > 0 &&
                       card->height() == (card->hasHeightForWidth() ? card->heightForWidth(card->width())
                                                                    : card->sizeHint().height());
            });
        };
        // Each level of a card asks the one above on the next turn.
        EXPECT_TRUE(QTest::qWaitFor(fitted, 2000)) << "at " << ws;
    }
}

TEST_F(StartPageTest, EachHeaderActionCallsItsOwnCallbackOnceAndChangesNothingElse)
{
    StartPage& home = shown();
    // One row per button: the expected title, shortcut, recorded callback name and unscaled
    // height. Only New Spot is 46 high, which makes 69 at scale 1.5; the others go from 36 to 54.
    struct Case {
        HomeAction action;
        const char* title;
        QString shortcut;
        const char* call;
        int height;
    };
    for (const double ws : {1.0, 1.5}) {
        resize(1440, ws);
        for (const auto& [action, title, shortcut, call, height] :
             {Case{HomeAction::newSpot, "New Spot", u"Ctrl+N"_s, "onNewSpot", 46},
              Case{HomeAction::newHand, "New Hand…", u"Ctrl+Shift+N"_s, "onNewHand", 36},
              Case{HomeAction::importCrange, "Import .crange…", u"Ctrl+Shift+I"_s, "onImportCrange", 36},
              Case{HomeAction::rangeLibrary, "Range Library…", QString(), "onManageLibrary", 36}}) {
            SCOPED_TRACE(std::string(title) + " at " + std::to_string(ws));
            HomeActionButton& button = *home.actionButton(action);
            EXPECT_EQ(button.accessibleName(), QString::fromUtf8(title));
            EXPECT_EQ(shortcutText(action), shortcut);
            EXPECT_EQ(button.height(), std::lround(height * ws));
            EXPECT_EQ(button.toolTip(),
                      action == HomeAction::newSpot ? u"Start a fresh untitled spot (Ctrl+N)"_s : QString());
            const auto before = home.controller().state().query;
            // Cleared before each click, so comparing with a list of one name proves that the
            // button made its own call once and no other.
            calls.names.clear();
            QTest::mouseClick(&button, Qt::LeftButton);
            EXPECT_EQ(calls.names, std::vector<std::string>{call});
            EXPECT_EQ(home.controller().state().query, before);
            // Compared with a default state, so the selected ids, the anchor and selection mode
            // must all be untouched.
            EXPECT_EQ(home.controller().state().selection, HomeSelection::State{});
        }
    }
    // New Spot stands 4 points further from the next button than the others from each other.
    const int firstGap =
        home.actionButton(HomeAction::newHand)->y() - home.actionButton(HomeAction::newSpot)->geometry().bottom() - 1;
    const int secondGap = home.actionButton(HomeAction::importCrange)->y() -
                          home.actionButton(HomeAction::newHand)->geometry().bottom() - 1;
    // The loop ended at scale 1.5, so the 4 extra points measure 6 pixels: 18 below New Spot
    // against 12 between the next two buttons.
    EXPECT_EQ(firstGap - secondGap, 6);
}

TEST_F(StartPageTest, TheSampleLineStandsAboveTheColumnsWhileTheLibraryIsTheUnopenedSample)
{
    const auto sample = storedSpot("Sample");
    // Giving the only stored spot the sample's id makes the library count as the unopened sample.
    // The id is changed on the model, so it has to be saved by hand before the page is created.
    sample->setId(sampleSpotID);
    container->mainContext().save();
    StartPage& home = shown();
    for (const double ws : {1.0, 1.5}) {
        resize(1440, ws);
        ASSERT_TRUE(home.sampleNote()->isVisible());
        EXPECT_EQ(home.sampleNote()->y(), std::lround(28 * ws));
        EXPECT_EQ(home.actionButton(HomeAction::newSpot)->y(),
                  std::lround(home.sampleNote()->geometry().bottom() + 1 + 24 * ws));
    }
    // A second spot is enough to end the sample state. The store must be refreshed before the page
    // can notice it.
    storedSpot("Second");
    store->refresh();
    settle();
    EXPECT_FALSE(home.sampleNote()->isVisible());
    // With the note hidden, New Spot moves up to the place where the note stood: 28 at scale 1.5
    // is 42.
    EXPECT_EQ(home.actionButton(HomeAction::newSpot)->y(), std::lround(28 * 1.5));
}

TEST_F(StartPageTest, SelectionModeDimsRecentSpotsAndDraftsAndTakesItsClicks)
{
    StartPage& home = shown();
    // Reads the opacity together with the mouse attribute, since the block must fade and stop
    // taking clicks at the same time. The effect is dereferenced unchecked, so it has to be
    // installed even while the opacity is 1.
    auto dimming = [&] {
        QWidget* recents = home.blockWidget(HomeBlock::Kind::recentsAndDrafts);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(recents->graphicsEffect());
        return std::pair{effect->opacity(), recents->testAttribute(Qt::WA_TransparentForMouseEvents)};
    };
    EXPECT_EQ(dimming(), std::pair(1.0, false));
    home.controller().enterSelectionMode();
    settle();
    EXPECT_EQ(dimming(), std::pair(0.55, true));
    home.controller().leaveSelectionMode();
    settle();
    EXPECT_EQ(dimming(), std::pair(1.0, false));
}

TEST_F(StartPageTest, TheFooterShowsOutsideSelectionModeWithSpotsSelectedAndEscClearsThem)
{
    const auto a = storedSpot("A");
    const auto b = storedSpot("B");
    StartPage& home = shown();
    windows.key = root.get();
    EXPECT_FALSE(home.selectionFooter()->isVisible());
    // The three values are the selected ids, the anchor and whether selection mode is on. The
    // footer depends on the last one: the same kind of selection with true hides it again further
    // down.
    home.controller().setSelection({{a->id(), b->id()}, b->id(), false});
    settle();
    ASSERT_TRUE(home.selectionFooter()->isVisible());
    for (const double ws : {1.0, 1.5}) {
        resize(1440, ws);
        // The bottom edge is inclusive, so height() - 1 means that the footer ends flush with the
        // page.
        EXPECT_EQ(home.selectionFooter()->geometry().bottom(), home.height() - 1);
        EXPECT_EQ(home.selectionFooter()->width(), home.width());
        EXPECT_EQ(home.selectionFooter()->layout()->contentsMargins(),
                  QMargins(std::lround(16 * ws), std::lround(8 * ws), std::lround(16 * ws), std::lround(8 * ws)));
    }
    home.controller().setSelection({{a->id()}, a->id(), true});
    settle();
    EXPECT_FALSE(home.selectionFooter()->isVisible()) << "selection mode has its own controls";
    // Selects both spots outside selection mode again, so that Esc has something to clear and the
    // footer is showing when it's pressed.
    home.controller().setSelection({{a->id(), b->id()}, b->id(), false});
    settle();

    // The key is sent to the block view, so Esc has to work from the list and not only from the
    // footer.
    home.blockView()->setFocus();
    QTest::keyClick(home.blockView(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(home.controller().state().selection, HomeSelection::State{});
    EXPECT_FALSE(home.selectionFooter()->isVisible());
}

TEST_F(StartPageTest, TheFolderAlertAsksWithItsOwnButtonsAndEscDeletesNothing)
{
    const auto spot = storedSpot("River");
    const auto folder = folderWith("Hands", {spot});
    StartPage& home = shown();
    // Built from the store while the folder holds one spot, which is where the singular wording of
    // both texts comes from. The same prompt is shown a second time after Esc, which is possible
    // because cancelling leaves the folder in place.
    const auto prompt = HomeFolderActions::deleteConfirmation(folder->id(), *store);
    home.controller().setFolderDeletePrompt(prompt);
    QMessageBox* box = home.folderAlert().box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), u"Delete “Hands” and its 1 spot?"_s);
    EXPECT_EQ(box->informativeText(), u"This folder contains 1 spot — the spot will be deleted as well."_s);
    // Looks the button up in the current box on each call. The alert is presented twice, so a
    // button kept from the first box mustn't be used for the second.
    auto destructive = [&] {
        QAbstractButton* found = nullptr;
        for (QAbstractButton* button : home.folderAlert().box()->buttons())
            if (home.folderAlert().box()->buttonRole(button) == QMessageBox::DestructiveRole)
                found = button;
        return found;
    };
    ASSERT_EQ(box->buttons().size(), 2);
    ASSERT_TRUE(destructive());
    // The "&" shows as itself, not as a mnemonic.
    EXPECT_EQ(destructive()->text(), u"Delete Folder && Spots"_s);

    QTest::keyClick(box, Qt::Key_Escape);
    // Esc clears the prompt on a later turn, so this waits, whereas the click further down must
    // have cleared it by the time it returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !home.controller().state().folderDeletePrompt; }));
    settle();
    EXPECT_TRUE(calls.deleted.empty());
    // After a cancel the box may be gone or merely hidden; both count as closed.
    EXPECT_FALSE(home.folderAlert().box() && home.folderAlert().box()->isVisible());

    home.controller().setFolderDeletePrompt(prompt);
    ASSERT_TRUE(home.folderAlert().box());
    QTest::mouseClick(destructive(), Qt::LeftButton);
    EXPECT_FALSE(home.controller().state().folderDeletePrompt);
    // The deletion carries on after the alert has closed, so the test waits for the folder to
    // leave the store before it checks which spots were reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->folders().empty(); }, 10000));
    EXPECT_EQ(calls.deleted, std::vector<Uuid>{spot->id()});
}

TEST_F(StartPageTest, ASpotRowOpensOnAClickOrReturnAndRowsAreNamed)
{
    const auto spot = storedSpot("Flop study");
    StartPage& home = shown();
    const auto rect = rowRect(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()});
    ASSERT_TRUE(rect);
    QTest::mouseClick(home.blockView()->viewport(), Qt::LeftButton, {}, rect->center());
    EXPECT_EQ(calls.names, std::vector<std::string>{"onOpenSpot"});
    // The double-click's second press adds nothing to the click before it.
    QTest::mouseDClick(home.blockView()->viewport(), Qt::LeftButton, {}, rect->center());
    EXPECT_EQ(calls.names.size(), 1u);
    home.blockView()->setFocus();
    // Return acts on the current row, so the row under the clicked point is made current first.
    // The total of two calls is one from the click and one from the key.
    home.blockView()->setCurrentIndex(home.blockView()->indexAt(rect->center()));
    QTest::keyClick(home.blockView(), Qt::Key_Return);
    EXPECT_EQ(calls.names.size(), 2u);

    QAccessibleInterface* column = QAccessible::queryAccessibleInterface(home.blockView());
    ASSERT_TRUE(column);
    bool named = false;
    // Searches the column's accessible children for the spot's name instead of expecting it at a
    // fixed index, because the column holds other rows too.
    for (int i = 0; i < column->childCount(); ++i)
        named = named || column->child(i)->text(QAccessible::Name) == u"Flop study"_s;
    EXPECT_TRUE(named);
}

TEST_F(StartPageTest, AFolderRequestBringsTheFolderToTheTopOnTheNextTurn)
{
    // Twenty folders above it and thirty loose spots below.
    for (int i = 0; i < 20; ++i)
        folderWith("Folder " + std::to_string(i), {});
    // The position matters. The folders above force the list to scroll, and the loose spots below
    // leave enough content for the row to reach the very top before the scroll bar hits its end.
    const auto folder = folderWith("Hands", {storedSpot("Filed")});
    for (int i = 0; i < 30; ++i)
        storedSpot("Loose " + std::to_string(i));
    // Both requests are posted before the page exists. The later one replaces the earlier, so the
    // page must start with an empty query and not with "replaced".
    requests.post(HomeRequest::Search{u"replaced"_s});
    requests.post(HomeRequest::Folder{folder->id()});
    StartPage& home = shown();
    EXPECT_TRUE(home.controller().state().query.isEmpty());
    // Row rectangles are relative to the viewport, so a top of 0 means that the folder is the
    // first thing visible. The scroll bar check then rules out that it was there without
    // scrolling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowRect(folder->id()) && rowRect(folder->id())->top() == 0; }));
    EXPECT_GT(home.blockView()->verticalScrollBar()->value(), 0);
}

TEST_F(StartPageTest, FolderCreationShowsTheEditorFocusedAndCentredAndEscCancelsIt)
{
    for (int i = 0; i < 40; ++i)
        storedSpot("Loose " + std::to_string(i));
    // Folders come first: the editor goes below them, far enough down to be centred.
    for (int i = 0; i < 25; ++i)
        folderWith("Folder " + std::to_string(i), {});
    StartPage& home = shown();
    windows.key = root.get();
    home.controller().beginFolderCreation(std::nullopt, false);
    // The second request arrives while a folder is already being created; scrolling, focus and
    // cancelling must work as they would after one.
    home.controller().beginFolderCreation(std::nullopt, false);
    // The eased scroll, run to its end: the animation clock is not to be waited on.
    QPropertyAnimation& scroll = *home.scrollAnimation();
    // The scroll starts on a later turn. A valid end value also counts, so the wait succeeds even
    // if the animation has already stopped when it's polled.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scroll.state() == QAbstractAnimation::Running || !scroll.endValue().isNull(); }));
    EXPECT_EQ(scroll.duration(), 180);
    EXPECT_EQ(scroll.easingCurve().type(), QEasingCurve::InOutQuad);
    // Jumping to the full duration applies the end value at once, so the position can be checked
    // without waiting 180 ms.
    scroll.setCurrentTime(scroll.duration());
    const auto rect = rowRect(QString::fromLatin1(newFolderEditorIdentity));
    ASSERT_TRUE(rect);
    // One pixel of tolerance covers the integer rounding of the two centres.
    EXPECT_LE(std::abs(rect->center().y() - home.blockView()->viewport()->height() / 2), 1);
    auto* field = home.blockWidget(HomeBlock::Kind::newFolderEditor)->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    EXPECT_TRUE(home.controller().state().newFolderFocused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    // Selects a spot so that the effect of Esc can be told apart: it must cancel the new folder
    // and leave this selection alone, although Esc in the list clears it.
    home.controller().setSelection({{store->recents().front()->id()}, std::nullopt, false});
    QTest::keyClick(field, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(home.controller().state().creatingFolder);
    EXPECT_EQ(home.controller().state().selection.ids.size(), 1u) << "the field took Esc for itself";
}

TEST_F(StartPageTest, TheFocusCommandPutsTheKeysIntoTheSearch)
{
    StartPage& home = shown();
    bus.post(Command::focusHomeSearch);
    auto* field = home.blockWidget(HomeBlock::Kind::searchRow)->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // The controller's flag is set as soon as the command is posted, while the line edit may
    // receive the keyboard focus later and is therefore polled.
    EXPECT_TRUE(home.controller().state().searchFocused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
}

TEST_F(StartPageTest, RendersAtTwoWidthsInLightAndDarkAtTwoScales)
{
    // Kept as a named local so that it lives through all the renders; a temporary would be
    // destroyed at the end of this statement.
    const ApplicationPalette palette(theme);
    const auto filed = storedSpot("Turn probe after a check-raise");
    folderWith("Hands", {filed});
    storedSpot("BTN vs BB single-raised pot, K72 rainbow");
    storedSpot("SB squeeze against two callers, deep stacks");
    StartPage& home = shown();
    // A selection outside selection mode brings the footer into the pictures.
    home.controller().setSelection({{filed->id()}, filed->id(), false});
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two modes, two widths and two scales give eight images, with names such as
    // home-page-light-1199-1x.png. At scale 1 the widths lie on either side of the 1200
    // breakpoint, so both placements of the side cards are drawn.
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const int width : {1199, 1440})
            for (const double scale : {1.0, 1.5}) {
                theme.setMode(mode);
                context->setScale(scale);
                // The window grows with the scale, so that each width shows the same arrangement
                // at both: 820 high becomes 1230 at 1.5.
                root->resize(QSize(width, 820) * scale);
                // The side cards take their new fonts a turn after the scale.
                for (int turn = 0; turn < 3; ++turn)
                    settle();
                const QString file = folder + u"/home-page-%1-%2-%3x.png"_s.arg(name).arg(width).arg(scale);
                SCOPED_TRACE(file.toStdString());
                EXPECT_TRUE(renderOf(*root).save(file));
            }
    // The notes: a search that finds nothing anywhere.
    theme.setMode(ThemeMode::light);
    // Undoes the dark mode, scale and size left by the last pass of the loop, so the no-match
    // picture is taken in light mode at scale 1.
    context->setScale(1);
    root->resize(1199, 820);
    home.controller().setQuery(u"  qq "_s);
    settle();
    EXPECT_TRUE(renderOf(*root).save(folder + u"/home-page-no-match.png"_s));
}

} // namespace startpageviewtests
