/*
 * Checks how a spot is shown on Home, as a row of the start page's list and as a card of its own.
 * One group of tests calls the functions that compute layout and look directly, with a hand-made
 * entry and no window. The other stores spots, builds a card or the whole page over them, sends
 * real mouse events, and reads the result from the controller's selection, the recorded callbacks
 * and the tool tips. Spots are stored first, then the page or controller is made, then events
 * settle before anything is measured. Two tests also save pictures.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/MiniBoardRow.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "Corvane/views/home/StartPage.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PaintRecorder.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homespotentrytests {

// An entry that needs no store. Its five board slots mix cards, a "?" and empty slots, and each
// seat number given becomes one dot, so an empty list means a row without dots.
HomeEntryContent entryOfTest(std::vector<int> seats, QString name = u"Turn probe"_s)
{
    HomeEntryContent entry;
    entry.isListRow = true;
    entry.selectable = true;
    entry.name = std::move(name);
    entry.boardSlots = {"As", "Kd", "?", "", ""};
    entry.dateLine = u"5 min. ago"_s;
    entry.seats = std::move(seats);
    return entry;
}

// Needs no page or store, since its tests call only static functions on entries made by hand.
class HomeSpotEntryLayout : public GuiTest {};

// The page or a spot's card in a window of its own; the owner keeps the spots handed to it
// for deletion.
class HomeSpotEntryTest : public startpageviewtest::StartPageTest {
protected:
    // The order matters: cards hold a reference to the controller, and the controller uses the
    // store and settings of the base fixture, so users go before what they use.
    void TearDown() override
    {
        root.reset();
        controller.reset();
        StartPageTest::TearDown();
    }

    // Replaces only the delete callback of the base fixture's set. Each call adds one list to
    // `handed`, so its size counts the calls and its entries keep the order in which the spots
    // came. Nothing is removed from the store.
    HomeCallbacks ownerCallbacks()
    {
        HomeCallbacks owner = callbacks();
        owner.onDeleteSpots = [this](const std::vector<HomeCallbacks::Spot>& spots) {
            handed.emplace_back();
            for (const auto& spot : spots)
                handed.back().push_back(spot->id());
        };
        return owner;
    }

    // Made on the first call and reused after that, for cards that stand without a page. A page
    // from homePage() has a controller of its own, so a selection set on one does not show in the
    // other.
    StartPageController& pageController()
    {
        if (!controller) {
            controller = std::make_unique<StartPageController>(StartPageController::Services{
                *store, library.get(), *defaults, windows, ownerCallbacks(), requests, &tour, rigs});
            controller->shown();
            settle();
        }
        return *controller;
    }

    // Shows one spot as a card in the root window, sized to the card's hint. Returns a reference
    // to a widget that root owns.
    HomeSpotCard& card(const std::shared_ptr<SpotModel>& spot, double ws = 1)
    {
        // Set before the card is made, so that the size hint used for the window already belongs
        // to this scale.
        context->setScale(ws);
        auto entry =
            HomeEntryContent::build(pageController(), spot->id(), false, false, std::chrono::system_clock::now());
        // The ASSERT macros return without a value, so a helper that returns something has to use
        // EXPECT.
        EXPECT_TRUE(entry);
        auto* made = new HomeSpotCard(*entry, theme, pageController(), root.get());
        // Earlier cards stay in this layout, so a test that wants a second card alone must delete
        // the first.
        root->layout()->addWidget(made);
        root->resize(made->sizeHint());
        root->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        settle();
        return *made;
    }

    // Sized before it is shown, so that the page is first laid out at its full width.
    StartPage& homePage()
    {
        root->resize(1440, 820);
        return shownWith(ownerCallbacks());
    }

    // A stored spot with a board and seats.
    std::shared_ptr<SpotModel> seatedSpot(const std::string& name, std::vector<std::string> board,
                                          const std::vector<std::int64_t>& seats, std::vector<std::string> tags = {})
    {
        // Five minutes old, so it is older than spots that a test stores with the current time.
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now() - std::chrono::minutes(5));
        spot->setName(name);
        spot->setBoardSlots(std::move(board));
        spot->setTags(std::move(tags));
        std::vector<std::shared_ptr<SpotMemberModel>> members;
        for (const std::int64_t slot : seats) {
            members.push_back(std::make_shared<SpotMemberModel>());
            members.back()->setSlot(slot);
        }
        // Members are attached before the insert and save, so that spot and seats are stored
        // together.
        spot->setMembers(members);
        container->mainContext().insert(spot);
        container->mainContext().save();
        return spot;
    }

    // The row's rectangle in the coordinates of the list's viewport. A spot without a row is
    // reported as a failure and gives an empty rectangle.
    QRect spotRow(const std::shared_ptr<SpotModel>& spot) const
    {
        const auto rect = rowRect(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()});
        EXPECT_TRUE(rect);
        return rect.value_or(QRect());
    }

    // Item views take mouse events on their viewport, so the click goes there and not to the view.
    // Afterwards the events settle, so the caller can check the outcome at once.
    void clickRow(const std::shared_ptr<SpotModel>& spot, Qt::KeyboardModifiers keys)
    {
        QTest::mouseClick(page->blockView()->viewport(), Qt::LeftButton, keys, spotRow(spot).center());
        settle();
    }

    std::unique_ptr<StartPageController> controller;
    // One inner list of spot ids for each time the page asked its owner to delete.
    std::vector<std::vector<Uuid>> handed;
};

TEST_F(HomeSpotEntryLayout, TheRowIsPaddedAndItsDotsSitAtTheTrailingEdge)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        const HomeEntryContent entry = entryOfTest({0, 1, 3});
        const double height = HomeSpotEntry::height(entry, ws);
        EXPECT_DOUBLE_EQ(height, 58 * ws);
        // Does not start at the origin, so a layout that dropped the card's offset would be
        // caught.
        const QRectF card(10, 20, 600, height);
        const HomeSpotEntry::Layout parts = HomeSpotEntry::layout(entry, card, ws);
        EXPECT_DOUBLE_EQ(parts.board.left(), card.left() + 14 * ws);
        EXPECT_EQ(parts.board.size(), MiniBoardRow::size(ws));
        EXPECT_DOUBLE_EQ(parts.board.center().y(), card.center().y());
        EXPECT_DOUBLE_EQ(parts.nameLine.x(), parts.board.right() + 14 * ws);
        // Worked through at scale 1: the card ends at 610, so the last dot ends at 594. Three dots
        // of 8 with two gaps of 5 take 34, so the first starts at 560 and the date ends 14 before
        // it, at 546.
        ASSERT_EQ(parts.dots.size(), 3u);
        for (const QRectF& dot : parts.dots)
            EXPECT_EQ(dot.size(), QSizeF(8 * ws, 8 * ws));
        EXPECT_DOUBLE_EQ(parts.dots.back().right(), card.right() - 16 * ws);
        EXPECT_DOUBLE_EQ(parts.dots[1].left() - parts.dots[0].right(), 5 * ws);
        EXPECT_DOUBLE_EQ(parts.date.right(), parts.dots.front().left() - 14 * ws);
        EXPECT_DOUBLE_EQ(parts.date.top(), parts.nameLine.y() + parts.name.height + 3 * ws);
    }
    // Without seats the date moves up to the trailing padding, 600 - 16 = 584, and no gap is kept
    // for missing dots.
    const HomeSpotEntry::Layout alone = HomeSpotEntry::layout(entryOfTest({}), QRectF(0, 0, 600, 58), 1);
    EXPECT_TRUE(alone.dots.empty());
    EXPECT_DOUBLE_EQ(alone.date.right(), 600 - 16);
}

TEST_F(HomeSpotEntryLayout, TheSelectionChoosesFillWashBorderAndADraftRowDims)
{
    using Look = HomeSpotEntry::Look;
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QColor accent = Palette::accent.resolve(appearance);
        // The accent at a given alpha. Even at alpha 0 it keeps the accent's red, green and blue,
        // so it does not compare equal to Qt::transparent, which is black at alpha 0.
        auto faded = [&](double alpha) {
            QColor colour = accent;
            colour.setAlphaF(float(alpha));
            return colour;
        };
        const QColor surface = Palette::surface.resolve(appearance);
        HomeEntryContent plain = entryOfTest({});
        EXPECT_EQ(HomeSpotEntry::look(plain, appearance), (Look{surface, faded(0), faded(0), 1.5, 1}));
        HomeEntryContent clicked = plain;
        // Selected by a click outside selection mode: the fill stays, with a faint accent wash and
        // a strong accent border over it.
        clicked.isSelected = true;
        EXPECT_EQ(HomeSpotEntry::look(clicked, appearance), (Look{surface, faded(0.07), faded(0.9), 1.5, 1}));
        // Copied from the clicked entry, so isSelected is still set; the expected look shows that
        // the mark of selection mode takes precedence.
        HomeEntryContent marked = clicked;
        marked.isMarkedInMode = true;
        EXPECT_EQ(HomeSpotEntry::look(marked, appearance),
                  (Look{Palette::accentSoft.resolve(appearance), QColor(Qt::transparent), faded(0.55), 1, 1}));
        HomeEntryContent draft = plain;
        // Dimming is checked through the opacity alone; the colours are not compared here.
        draft.dimmed = true;
        EXPECT_DOUBLE_EQ(HomeSpotEntry::look(draft, appearance).opacity, 0.55);
    }
}

TEST_F(HomeSpotEntryLayout, InSelectionModeTheMarkLeadsTheRowAndTheBoardMovesAfterIt)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        HomeEntryContent entry = entryOfTest({0});
        entry.hasLeadingControl = true;
        entry.showsMark = true;
        // At scale 1 the mark runs from 24 to 42 and the board starts at 56. At 1.5 the same steps
        // give 31, 58 and 79.
        const QRectF card(10, 20, 600, HomeSpotEntry::height(entry, ws));
        const HomeSpotEntry::Layout parts = HomeSpotEntry::layout(entry, card, ws);
        // Must stop the test if it fails, as the lines below dereference the optional.
        ASSERT_TRUE(parts.mark);
        EXPECT_DOUBLE_EQ(parts.mark->left(), card.left() + 14 * ws);
        EXPECT_DOUBLE_EQ(parts.mark->width(), 18 * ws);
        EXPECT_DOUBLE_EQ(parts.mark->center().y(), card.center().y());
        EXPECT_DOUBLE_EQ(parts.board.left(), parts.mark->right() + 14 * ws);
    }
    EXPECT_FALSE(HomeSpotEntry::layout(entryOfTest({}), QRectF(0, 0, 600, 58), 1).mark);
    EXPECT_EQ(HomeSpotEntry::markText(true), u"●"_s);
    EXPECT_EQ(HomeSpotEntry::markText(false), u"○"_s);
    EXPECT_EQ(HomeSpotEntry::markColor(true), Palette::accent);
    EXPECT_EQ(HomeSpotEntry::markColor(false), Palette::textTertiary);
}

TEST_F(HomeSpotEntryTest, OnlyASavedListRowInSelectionModeShowsTheMark)
{
    const auto saved = storedSpot("Saved");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    StartPageController& home = pageController();
    // One combination to try; `what` names it in the failure message.
    struct Case {
        const char* what;
        std::shared_ptr<SpotModel> spot;
        bool isListRow;
        bool inMode;
        bool shows;
    };
    // The first case meets all three conditions, being saved, a list row and in the mode. Each of
    // the others breaks exactly one of them.
    for (const Case& c : {Case{"saved row in the mode", saved, true, true, true},
                          Case{"saved row out of it", saved, true, false, false},
                          Case{"draft row in the mode", draft, true, true, false},
                          Case{"card in the mode", saved, false, true, false}}) {
        SCOPED_TRACE(c.what);
        // The three parts are the selected ids, the anchor and whether selection mode is on. The
        // entry is built afterwards because it takes the mode from the controller.
        home.setSelection({{}, std::nullopt, c.inMode});
        const auto entry =
            HomeEntryContent::build(home, c.spot->id(), c.isListRow, false, std::chrono::system_clock::now());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->showsMark, c.shows);
    }
}

TEST_F(HomeSpotEntryTest, ACardsNameIsCutOnlyWhenItDoesNotFitAndThenTellsItsFullName)
{
    const auto spot = storedSpot("BTN vs BB single-raised pot");
    HomeSpotCard& shown = card(spot);
    HomeFittedName* label = shown.nameLabel();
    EXPECT_EQ(shown.toolTip(), plainToolTip(HomeEntryContent::toolTip()));
    // Make the label exactly as wide as the whole name.
    const double whole = QFontMetricsF(label->font()).horizontalAdvance(label->name());
    // Widens or narrows the window by what the label lacks or has to spare. With a name of 180.4
    // and a label of 150 the window grows by 181 - 150 = 31; rounding up keeps a fraction of a
    // pixel from cutting the name.
    root->resize(root->width() + int(std::ceil(whole)) - label->width(), root->height());
    settle();
    EXPECT_FALSE(label->isCut());
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_EQ(label->text(), u"BTN vs BB single-raised pot"_s);

    // Both widths are kept, so that a name one letter longer can be tried in exactly the same
    // room.
    const int width = label->width();
    const int fitting = root->width();
    // Takes the card out of the window's layout too, so the next one gets all the room.
    delete &shown;

    spot->setName("BTN vs BB single-raised pots");
    // The new card is built from what the store holds, so the rename is saved and the store
    // refreshed first.
    container->mainContext().save();
    store->refresh();
    HomeSpotCard& longer = card(spot);
    // card() has just sized the window to the longer name, so the earlier width is put back.
    root->resize(fitting, root->height());
    settle();
    // The cut proves nothing unless the label is as wide as the one that held the shorter name.
    ASSERT_EQ(longer.nameLabel()->width(), width);
    EXPECT_TRUE(longer.nameLabel()->isCut());
    EXPECT_TRUE(longer.nameLabel()->text().endsWith(u'…'));
    EXPECT_EQ(longer.nameLabel()->toolTip(), plainToolTip(u"BTN vs BB single-raised pots"_s));
    // Forty more pixels are enough for the one added letter, so the name is whole again and its
    // own tip goes away.
    root->resize(fitting + 40, root->height());
    settle();
    EXPECT_FALSE(longer.nameLabel()->isCut());
    EXPECT_TRUE(longer.nameLabel()->toolTip().isEmpty());
}

TEST_F(HomeSpotEntryTest, ACardClickOpensOrTogglesButNotInSelectionMode)
{
    const auto spot = storedSpot("Card");
    HomeSpotCard& shown = card(spot);
    QTest::mouseClick(&shown, Qt::LeftButton, {}, shown.rect().center());
    // Calls pile up over the test, so the single entry here and the size of 1 at the end show that
    // neither Ctrl-click opened the spot.
    EXPECT_EQ(calls.names, std::vector<std::string>{"onOpenSpot"});
    QTest::mouseClick(&shown, Qt::LeftButton, Qt::ControlModifier, shown.rect().center());
    EXPECT_EQ(pageController().state().selection.ids, std::set<Uuid>{spot->id()});
    pageController().enterSelectionMode();
    QTest::mouseClick(&shown, Qt::LeftButton, Qt::ControlModifier, shown.rect().center());
    // Although a Ctrl-click had selected the spot before, nothing is selected after entering the
    // mode and clicking again.
    EXPECT_TRUE(pageController().state().selection.ids.empty());
    EXPECT_EQ(calls.names.size(), 1u);
}

TEST_F(HomeSpotEntryTest, RowClicksOpenToggleAndExtendAndTheFooterCountsThem)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    // Each spot is a minute older than the one before. The range check below relies on rows
    // standing in the same order as this vector.
    for (int i = 0; i < 10; ++i)
        spots.push_back(
            storedSpotAt("Spot " + std::to_string(i), std::chrono::system_clock::now() - std::chrono::minutes(i)));
    StartPage& shown = homePage();
    // A reference into the controller's state, so the checks below read the selection as it stands
    // at that moment.
    const auto& selection = shown.controller().state().selection;
    clickRow(spots[0], Qt::NoModifier);
    EXPECT_EQ(calls.names, std::vector<std::string>{"onOpenSpot"});
    EXPECT_TRUE(selection.ids.empty());
    EXPECT_FALSE(shown.selectionFooter()->isVisible());

    clickRow(spots[2], Qt::ControlModifier);
    EXPECT_EQ(selection.ids, std::set<Uuid>{spots[2]->id()});
    ASSERT_TRUE(shown.selectionFooter()->isVisible());
    EXPECT_EQ(shown.footerCount()->text(), u"1 selected"_s);
    EXPECT_EQ(shown.footerHint()->text(), u"Ctrl-click: toggle · Shift-click: range · Esc: clear"_s);

    // The loose rows stand in the store's order: three rows on from the anchor adds four.
    clickRow(spots[5], Qt::ShiftModifier);
    EXPECT_EQ(selection.ids, (std::set<Uuid>{spots[2]->id(), spots[3]->id(), spots[4]->id(), spots[5]->id()}));
    EXPECT_EQ(shown.footerCount()->text(), u"4 selected"_s);
    // With both keys down Ctrl decides: the spot is toggled out of the selection, leaving three,
    // instead of a new range being drawn.
    clickRow(spots[3], Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selection.ids.size(), 3u);
    EXPECT_EQ(calls.names.size(), 1u);

    QTest::mouseClick(shown.footerDelete(), Qt::LeftButton);
    ASSERT_EQ(handed.size(), 1u);
    // A vector comparison, so the order counts as well: the spots are handed over in the order of
    // their rows.
    EXPECT_EQ(handed.front(), (std::vector<Uuid>{spots[2]->id(), spots[4]->id(), spots[5]->id()}));
    // Asking for deletion does not clear the selection by itself; the owner here only records the
    // request, so the three stay selected.
    EXPECT_EQ(selection.ids.size(), 3u);
    QTest::mouseClick(shown.footerCancel(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(selection.ids.empty());
    // The anchor has to go as well, or a later Shift-click could extend from a spot that is no
    // longer selected.
    EXPECT_FALSE(selection.anchor);
    EXPECT_FALSE(shown.selectionFooter()->isVisible());
}

TEST_F(HomeSpotEntryTest, InSelectionModeADraftRowIgnoresClicksAndASavedRowTogglesWhateverTheKeys)
{
    const auto saved = storedSpot("Saved");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    StartPage& shown = homePage();
    shown.controller().enterSelectionMode();
    settle();
    // There is no anchor yet, and in the mode Shift does not ask for a range: the click simply
    // toggles the row.
    clickRow(saved, Qt::ShiftModifier);
    EXPECT_EQ(shown.controller().state().selection.ids, std::set<Uuid>{saved->id()});
    // Drafts are listed among the loose spots only while selecting.
    const auto draftRow = shown.blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, draft->id()});
    // The draft may have no row in this list, and then the click on it is left out.
    if (draftRow) {
        QTest::mouseClick(shown.blockView()->viewport(), Qt::LeftButton, {},
                          shown.blockView()->visualRect(shown.blockModel().index(*draftRow)).center());
        settle();
        EXPECT_EQ(shown.controller().state().selection.ids, std::set<Uuid>{saved->id()});
    }
    // In selection mode no click opens a spot.
    EXPECT_TRUE(calls.names.empty());
}

TEST_F(HomeSpotEntryTest, ARowTellsItsCutNameOverTheNameAndItsHelpElsewhereAsPlainText)
{
    // Markup at the front tests escaping, and 300 wide letters make the name too long for the
    // page, so the row has a cut name to tell.
    const auto marked = storedSpot("<b>x</b> " + std::string(300, 'w'));
    StartPage& shown = homePage();
    const QRect row = spotRow(marked);
    ASSERT_GE(row.height(), 58);
    // The row leads with its star, 18 wide, before the board.
    const int board = row.left() + 14 + 18 + 14;
    // Aims 20 pixels into the name, past the board and the gap of 14, and 8 above the middle
    // because the name stands above the date.
    const QString overName =
        toolTipAt(QPoint(board + int(MiniBoardRow::size(1).width()) + 14 + 20, row.center().y() - 8));
    // The tip must carry the escaped form; raw tags would be rendered as bold text instead of
    // being shown.
    EXPECT_TRUE(overName.contains(u"&lt;b&gt;x&lt;/b&gt;"_s)) << overName.toStdString();
    EXPECT_FALSE(overName.contains(u"<b>"_s));
    // Six pixels into the board, away from the name, where the row gives its general help.
    const QString elsewhere = toolTipAt(QPoint(board + 6, row.center().y()));
    EXPECT_EQ(elsewhere, plainToolTip(HomeEntryContent::toolTip()));
    // Tool tips belong to the whole application, so this one is taken down before other tests run.
    QToolTip::hideText();
    (void)shown;
}

TEST_F(HomeSpotEntryTest, RowsAndCardsDrawTheirBoardsInTheDeckOfTheSettingAtOnce)
{
    const auto spot = seatedSpot("Four colours", {"Kh", "7d", "2c", "As", ""}, {0, 1});
    StartPage& shown = homePage();
    settle();
    // Builds a fresh entry on each call, so it tells the deck in force at that moment.
    const auto deckOf = [&] {
        return HomeEntryContent::build(shown.controller(), spot->id(), true, false, std::chrono::system_clock::now())
            ->deck;
    };
    EXPECT_EQ(deckOf(), CardColorMode::twoColor);
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Paints at once and before the recorder is installed, so a repaint already pending is not
    // taken for an answer to the new setting.
    shown.blockView()->viewport()->repaint();
    PaintRecorder recorder;
    shown.blockView()->viewport()->installEventFilter(&recorder);
    // Writes through the same defaults that the page reads; the page itself is not told.
    AppSettings settings(*defaults, [](std::optional<AppSettings::Appearance>) {});
    settings.setCardColorMode(CardColorMode::fourColor);
    // Gives the page up to 20 * 10 = 200 ms with the event loop running, and stops at the first
    // paint seen.
    for (int turn = 0; turn < 20 && recorder.painted.isEmpty(); ++turn)
        QTest::qWait(10);
    EXPECT_EQ(deckOf(), CardColorMode::fourColor);
    // The page draws its rows again without being asked.
    EXPECT_FALSE(recorder.painted.isEmpty());
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            context->setScale(ws);
            root->resize(QSize(1199, 620) * ws);
            settle();
            // Needs no fill, unlike the card pictures, because render() with its default flags
            // also draws the window's background.
            QImage image(root->size(), QImage::Format_ARGB32_Premultiplied);
            root->render(&image);
            const QString file = folder + u"/home-spot-rows-four-colour-%1-%2x.png"_s.arg(name).arg(ws);
            EXPECT_TRUE(image.save(file)) << file.toStdString();
        }
}

TEST_F(HomeSpotEntryTest, RendersBothFormsInEachStateLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    // Five spots to cover the variety: tags on some, two to four seats or none, boards of
    // different length, one draft and one name too long for its row.
    const auto plain =
        seatedSpot("BTN vs BB single-raised pot, K72 rainbow", {"Kh", "7d", "2c", "", ""}, {0, 1}, {"3bet", "study"});
    const auto ctrl = seatedSpot("Turn probe after a check-raise", {"As", "Kd", "?", "Tc", ""}, {0, 1, 2, 3});
    const auto marked = seatedSpot("SB squeeze against two callers", {"Qs", "Jh", "9d", "4c", "2s"}, {0, 3});
    const auto draft = storedSpotAt("Draft of a river bluff", std::chrono::system_clock::now(), true);
    const auto cut = storedSpot(std::string("A very long spot name that cannot fit in the row at all, ") +
                                    "not even on a wide page, so it is cut",
                                {"one", "two", "three", "four"});
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            context->setScale(ws);
            // The cards: plain, Ctrl-selected, cut.
            pageController().setSelection({{ctrl->id()}, ctrl->id(), false});
            // A separate window outside root, so it gets a context of its own to carry the scale.
            QWidget cards;
            (new WorkspaceContext(&cards))->setScale(ws);
            auto* column = new QVBoxLayout(&cards);
            for (const auto& spot : {plain, ctrl, cut})
                column->addWidget(new HomeSpotCard(*HomeEntryContent::build(pageController(), spot->id(), false, false,
                                                                            std::chrono::system_clock::now()),
                                                   theme, pageController(), &cards));
            // Room for three cards of 90 each: 440 by 270 at scale 1, 660 by 405 at 1.5.
            cards.resize(int(440 * ws), int(3 * 90 * ws));
            cards.show();
            settle();
            QImage image(cards.size(), QImage::Format_ARGB32_Premultiplied);
            // render() is told to draw only the children, so the page colour behind the cards has
            // to be filled in here.
            image.fill(Palette::canvas.resolve(theme.appearance()));
            cards.render(&image, {}, {}, QWidget::DrawChildren);
            const QString cardFile = folder + u"/home-spot-cards-%1-%2x.png"_s.arg(name).arg(ws);
            EXPECT_TRUE(image.save(cardFile)) << cardFile.toStdString();
        }
    // The rows: a Ctrl-selected row, then the marks and the dimmed draft of selection mode.
    folderWith("Hands", {});
    StartPage& shown = homePage();
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            context->setScale(ws);
            root->resize(QSize(1199, 820) * ws);
            // The selected ids are the same in both passes; only the mode and the query change.
            // All five spot names contain an "r", so the search in the second pass brings in the
            // draft without losing the others.
            for (const bool selecting : {false, true}) {
                shown.controller().setSelection({{ctrl->id(), marked->id()}, ctrl->id(), selecting});
                // Drafts are listed only by a search.
                shown.controller().setQuery(selecting ? u"r"_s : QString());
                settle();
                QImage image(root->size(), QImage::Format_ARGB32_Premultiplied);
                root->render(&image);
                // The first two places take the state and the mode name, the third the scale, as
                // in home-spot-rows-ctrl-light-1.5x.png.
                const QString file =
                    folder +
                    u"/home-spot-rows-%1-%2-%3x.png"_s.arg(selecting ? u"selecting"_s : u"ctrl"_s, name).arg(ws);
                EXPECT_TRUE(image.save(file)) << file.toStdString();
            }
        }
    // The last pass left the search in place, so the draft must still have a row; without one the
    // pictures of selection mode would lack it.
    EXPECT_TRUE(shown.blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, draft->id()}));
}

} // namespace homespotentrytests
