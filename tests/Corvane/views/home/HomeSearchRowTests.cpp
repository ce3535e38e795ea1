/*
 * Checks the search row from its layout to typing, Return, Esc and focus. Keys typed in the editor
 * become the controller's query, the query decides which rows and folder spots the column shows,
 * and a query set on the controller comes back as the editor's text. The tests therefore read both
 * ends, the editor and the controller's state. The query is up to date as soon as a key is
 * handled, while checks on the column and on text set from elsewhere come after settle().
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeSearchRow.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocumentFragment>

#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homesearchrowtests {

class HomeSearchRowTest : public startpageviewtest::StartPageTest {
protected:
    QLineEdit& editor() const { return *static_cast<QLineEdit*>(page->searchRow()->field()->editor()); }

    // The folder rows that show their spots, by name.
    std::vector<QString> shownFolderSpots() const
    {
        std::vector<QString> names;
        // A folder's spots have blocks of their own only while the folder shows open, so an empty
        // result means that no folder shows a spot.
        for (const HomeBlock& block : page->blockModel().blocks())
            if (block.kind == HomeBlock::Kind::folderSpot)
                names.push_back(block.text);
        return names;
    }
};

TEST_F(HomeSearchRowTest, TheRowIsTheGlassTheFieldAndTheShortcutWithTheirTexts)
{
    StartPage& home = shown();
    HomeSearchRow& row = *home.searchRow();
    // The row is also the column's own widget for its search block, not a second copy beside the
    // list.
    ASSERT_EQ(home.blockWidget(HomeBlock::Kind::searchRow), &row);
    MacTextField& field = *row.field();
    EXPECT_EQ(field.accessibleName(), u"Search Home"_s);
    EXPECT_EQ(editor().placeholderText(), u"Search spots, ranges and folders"_s);
    // The help is plain text: the "<=" shows as itself.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(field.toolTip()).toPlainText(),
              u"Search names, tags, aliases · pot>20 / pot<=5 filter by pot in big blinds"_s);
    EXPECT_EQ(row.shortcut()->text(), u"Ctrl+O"_s);
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        resize(1440, ws);
        EXPECT_TRUE(row.isVisible());
        // Glass, field, shortcut, 8 × ws apart, the field taking what the two others leave.
        EXPECT_EQ(row.glass()->x(), 0);
        // QRect::right() is the last pixel inside, one less than x plus width, hence the extra 1.
        // A glass 20 wide at 0 has right() 19, so a field at 28 gives 28 - 19 - 1 = 8. At scale
        // 1.5 the gap is 12.
        EXPECT_EQ(field.x() - row.glass()->geometry().right() - 1, std::lround(8 * ws));
        EXPECT_EQ(row.shortcut()->x() - field.geometry().right() - 1, std::lround(8 * ws));
        EXPECT_EQ(row.shortcut()->geometry().right(), row.width() - 1);
        EXPECT_EQ(row.width(), home.blockView()->viewport()->width());
        EXPECT_EQ(row.shortcut()->font(), TypeStyle::caption.font(ws));
    }
    for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
        // The page is already up, so the shortcut has to take its colour from the theme change
        // itself.
        theme.setMode(mode);
        EXPECT_EQ(row.shortcut()->palette().color(QPalette::WindowText),
                  Palette::textSecondary.resolve(theme.appearance()));
    }
}

TEST_F(HomeSearchRowTest, EveryKeystrokeWritesTheQueryAndTheCursorStaysWhereTheUserTypes)
{
    storedSpot("spot 1");
    storedSpot("spot 2");
    storedSpot("other");
    StartPage& home = shown();
    QTest::mouseClick(&editor(), Qt::LeftButton);
    QString typed;
    for (const QChar key : u"spot 9"_s) {
        QTest::keyClick(&editor(), key.toLatin1());
        typed += key;
        // Read before settle(), so the query must follow within the handling of the key.
        EXPECT_EQ(home.controller().state().query, typed);
        settle();
    }
    // The rows changed under the field while it kept its editor, its text and its focus.
    EXPECT_EQ(&editor(), home.searchRow()->field()->editor());
    EXPECT_TRUE(editor().hasFocus());
    // Typing in the middle goes on in the middle.
    editor().setCursorPosition(4);
    QTest::keyClick(&editor(), 's');
    settle();
    QTest::keyClick(&editor(), 'x');
    settle();
    EXPECT_EQ(home.controller().state().query, u"spotsx 9"_s);
    EXPECT_EQ(editor().cursorPosition(), 6);
    // A query written elsewhere shows in the field.
    home.controller().setQuery(u"imported"_s);
    settle();
    EXPECT_EQ(editor().text(), u"imported"_s);
}

TEST_F(HomeSearchRowTest, ReturnOpensTheFirstHitOnlyWhileSearchingOutsideSelectionMode)
{
    const auto recent = storedSpot("River probe");
    const auto filed = storedSpot("Turn barrel");
    const auto folder = folderWith("Hands", {filed});
    StartPage& home = shown();
    // The folder has to be shut, because the "barrel" case below expects Return to open a spot
    // inside it.
    ASSERT_FALSE(home.controller().state().openFolders.contains(folder->id()));
    QTest::mouseClick(&editor(), Qt::LeftButton);
    // The opened list holds what Return must open; an empty one means that it opens nothing.
    struct Case {
        const char* query;
        bool selecting;
        std::vector<Uuid> opened;
    };
    // "river" finds a loose spot and "barrel" one in a shut folder. In selection mode the same
    // "river" opens nothing. Neither does a query without a hit, nor one that is blank or empty,
    // although spots are listed then.
    for (const auto& [query, selecting, opened] :
         {Case{"river", false, {recent->id()}}, Case{"barrel", false, {filed->id()}}, Case{"river", true, {}},
          Case{"zzz", false, {}}, Case{"   ", false, {}}, Case{"", false, {}}}) {
        SCOPED_TRACE(query);
        // The page is kept from case to case, so the mode is set both ways and not just switched
        // on.
        if (selecting)
            home.controller().enterSelectionMode();
        else
            home.controller().leaveSelectionMode();
        // Clears the previous case's text first, since typing adds to what the field holds. The
        // record of opened spots is emptied after that, so it covers this case alone.
        home.controller().setQuery({});
        settle();
        calls.opened.clear();
        // Return in the same turn as the typing: the content follows the text as it is.
        QTest::keyClicks(&editor(), QString::fromLatin1(query));
        QTest::keyClick(&editor(), Qt::Key_Return);
        EXPECT_EQ(calls.opened, opened);
        EXPECT_EQ(home.controller().state().query, QString::fromLatin1(query));
        EXPECT_EQ(editor().text(), QString::fromLatin1(query));
        EXPECT_TRUE(editor().hasFocus());
    }
}

TEST_F(HomeSearchRowTest, ReturnInTheFieldDoesNotOpenTheColumnsCurrentRow)
{
    const auto spot = storedSpot("Flop study");
    StartPage& home = shown();
    const auto row = home.blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, spot->id()});
    ASSERT_TRUE(row);
    // Makes the spot the list's current row, which Return would open if the key got through to the
    // list. The query is empty, so there is no first hit to open either.
    home.blockView()->setCurrentIndex(home.blockModel().index(*row));
    QTest::mouseClick(&editor(), Qt::LeftButton);
    QTest::keyClick(&editor(), Qt::Key_Return);
    EXPECT_TRUE(calls.opened.empty());
}

TEST_F(HomeSearchRowTest, EscWhileTypingEndsSelectionModeAndKeepsTheQuery)
{
    storedSpot("River probe");
    StartPage& home = shown();
    windows.key = root.get();
    home.controller().enterSelectionMode();
    settle();
    QTest::mouseClick(&editor(), Qt::LeftButton);
    QTest::keyClicks(&editor(), u"riv"_s);
    // Esc could end the mode or clear the text. The mode comes first, and what was typed stays
    // both in the query and in the field.
    QTest::keyClick(&editor(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(home.controller().state().selection.inMode);
    EXPECT_EQ(home.controller().state().query, u"riv"_s);
    EXPECT_EQ(editor().text(), u"riv"_s);
}

TEST_F(HomeSearchRowTest, TheFocusFlagFollowsTheFieldAndTheFocusCommand)
{
    storedSpot("River probe");
    StartPage& home = shown();
    EXPECT_FALSE(home.controller().state().searchFocused);
    bus.post(Command::focusHomeSearch);
    // Focus may arrive only after further events, so the test runs the event loop until it does or
    // the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor().hasFocus(); }));
    EXPECT_TRUE(home.controller().state().searchFocused);
    // Moving focus to the list clears the flag at once: it is read with no settle() between.
    home.blockView()->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(home.controller().state().searchFocused);
    QTest::mouseClick(&editor(), Qt::LeftButton);
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_TRUE(home.controller().state().searchFocused);
}

TEST_F(HomeSearchRowTest, WhileSearchingEveryFolderShowsOpenAndTheStoredOpenFoldersStayAsTheyWere)
{
    const auto folder = folderWith("Hands", {storedSpot("Turn barrel"), storedSpot("River probe")});
    StartPage& home = shown();
    // Taken before any search, to compare with the stored value at the end.
    const auto stored = defaults->stringList(u"homeFolderOpenIDs"_s);
    EXPECT_TRUE(shownFolderSpots().empty());
    QTest::mouseClick(&editor(), Qt::LeftButton);
    QTest::keyClicks(&editor(), u"barrel"_s);
    settle();
    // A hit on a spot's name shows that spot and leaves out its neighbour. A hit on the folder's
    // name, "hands" below, shows both.
    EXPECT_EQ(shownFolderSpots(), std::vector<QString>{u"Turn barrel"_s});
    // Spaces and tabs alone are no search.
    for (const QString& blank : {u"   "_s, u"\t \t"_s}) {
        home.controller().setQuery(blank);
        settle();
        EXPECT_TRUE(shownFolderSpots().empty());
    }
    // A query set on the controller also stands in the field, so the blanks are removed before
    // "hands" is typed.
    editor().clear();
    QTest::keyClicks(&editor(), u"hands"_s);
    settle();
    EXPECT_EQ(shownFolderSpots().size(), 2u);
    // Deleting key by key takes the query through "hand", "han" and so on to empty, where the
    // folder must show shut again.
    while (!editor().text().isEmpty())
        QTest::keyClick(&editor(), Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(shownFolderSpots().empty());
    // Showing open during a search is a matter of display: neither the controller's set of open
    // folders nor the stored list takes it over.
    EXPECT_TRUE(home.controller().state().openFolders.empty());
    EXPECT_EQ(defaults->stringList(u"homeFolderOpenIDs"_s), stored);
    EXPECT_FALSE(HomeFoldersQuery::loadOpenFolderIDs(*defaults).contains(folder->id()));
}

TEST_F(HomeSearchRowTest, RendersEmptyTypedAndFocusedInLightAndDarkAtTwoScales)
{
    // A named local, so it lives through all the theme changes below.
    const ApplicationPalette palette(theme);
    storedSpot("BTN vs BB single-raised pot, K72 rainbow");
    StartPage& home = shown();
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double scale : {1.0, 1.5}) {
            theme.setMode(mode);
            resize(1440, scale);
            for (const char* state : {"empty", "typed", "focused"}) {
                // Takes the focus away from the field, which would otherwise keep it from the
                // "focused" picture of the pass before.
                home.blockView()->setFocus();
                // The state is a plain character pointer, so comparing it with a std::string
                // compares the text and not the addresses.
                home.controller().setQuery(state == std::string("typed") ? u"pot>20 btn"_s : QString());
                settle();
                if (state == std::string("focused"))
                    editor().setFocus(Qt::TabFocusReason);
                settle();
                HomeSearchRow& row = *home.searchRow();
                const QString file =
                    folder + u"/home-search-row-%1-%2-%3x.png"_s.arg(QString::fromLatin1(state), name).arg(scale);
                SCOPED_TRACE(file.toStdString());
                // With the row's surroundings, so the focus ring outside the field shows.
                QImage image(row.size() + QSize(16, 16) * scale, QImage::Format_ARGB32_Premultiplied);
                home.blockView()->viewport()->render(
                    &image, {}, QRegion(row.geometry().adjusted(-8 * scale, -8 * scale, 8 * scale, 8 * scale)));
                EXPECT_TRUE(image.save(file));
            }
        }
}

} // namespace homesearchrowtests
