/*
 * Drives a notes view over a real session in a shown window and checks how tall its well grows,
 * when it scrolls, and how text passes between editor and session. The fixture plays the part of
 * the enclosing block: it sets the view to the height it asks for and lets events run until the
 * two agree. Tests therefore change notes or scale first, call layOut, and only then measure. The
 * pure height formula is tested apart from any window, and the last test saves pictures of three
 * notes side by side.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace notesblockviewtest {

// Numbers start at 1 and no newline follows the last line, so the text has exactly count lines; a
// trailing newline would add an empty one and upset the twelve and thirteen line checks. A count
// of 0 gives an empty string.
QString lines(int count)
{
    QStringList out;
    for (int line = 1; line <= count; ++line)
        out.push_back(u"- line %1"_s.arg(line));
    return out.join(u'\n');
}

// A Notes block over a spot of its own in a window whose workspace scale the test sets.
class NotesBlockViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        // The view takes the session by reference, so the session is made first. The layout pass
        // at the end runs once the window is exposed, so tests start from a settled height.
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(900, 700);
        session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        view = new NotesBlockView(*session, theme, window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        layOut();
    }
    void TearDown() override
    {
        // The window goes first because it deletes the view, which refers to the session; the
        // other order would leave the view with a dead reference for a moment.
        window.reset();
        session.reset();
        GuiTest::TearDown();
    }

    // Gives the view the height it asks for at its width, as a block does, until it settles.
    void layOut(int width = 300)
    {
        // One pass is not enough: a new width rewraps the text, that changes the content height,
        // and that in turn changes the height asked for. A filling view is left alone, since its
        // height is set by the test and not by its content.
        for (int turn = 0; turn < 4; ++turn) {
            QCoreApplication::processEvents();
            if (!view->fills())
                view->setGeometry(0, 0, width, view->heightForWidth(width));
        }
    }

    double ws() const { return context->scale(); }

    // Whether anything but the well shows on the first line from x on: the placeholder does,
    // a short text and the caret do not reach that far.
    bool inkAlongFirstLine(int from)
    {
        // Compares pixels exactly with the well's colour for the current appearance, in a strip 14
        // points high times the scale that starts at the editor's text inset. The last 20 pixels
        // on the right are left out.
        QImage image(view->size(), QImage::Format_ARGB32);
        view->render(&image);
        const QColor well = Palette::surfaceSunken.resolve(theme.appearance());
        const int top = int(view->editor().geometry().top() + view->editor().textInset());
        for (int y = top; y < top + int(14 * ws()); ++y)
            for (int x = from; x < view->width() - 20; ++x)
                if (image.pixelColor(x, y) != well)
                    return true;
        return false;
    }

    // Members are destroyed in reverse order, so the executor and theme outlive the window,
    // session and view that were given them.
    InlineExecutor executor;
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    std::unique_ptr<SpotSession> session;
    NotesBlockView* view = nullptr;
};

TEST(NotesBlockViewWellHeight, GrowsFromTheMinimumToTwelveLinesAndTheInsets)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double content;
        double line;
        double ws;
        double height;
    };
    // The content is rounded up, then held between 76 × ws and 12 × line + 14 × ws. The reported
    // content already includes the insets, as 100.2 gives 101 and not 115. An infinite content
    // counts as nothing reported and gives the minimum, not the cap. In the floor and cap case 12
    // × 3 + 14 = 50 is below 76, and the minimum wins.
    const std::vector<Case> cases{
        {0, 14, 1, 76},                                                                   // nothing reported yet
        {-5, 14, 1, 76},     {nan, 14, 1, 76},    {infinity, 14, 1, 76}, {28, 14, 1, 76}, // one line
        {100.2, 14, 1, 101},                                                              // rounded up to a whole point
        {500, 14, 1, 182},                                                                // 12 × 14 + 14
        {500, 21, 1.5, 273},                                                              // 12 × 21 + 21
        {50, 14, 1.5, 114},                                                               // 76 × 1.5
        {500, 3, 1, 76}, // twelve lines are less than the minimum: floor and cap
        {500, 0, 1, 76}, // no line height
        {500, nan, 1, 76},   {120, 14, 0.8, 120},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NotesBlockView::wellHeight(c.content, c.line, c.ws), c.height)
            << c.content << " " << c.line << " " << c.ws;
}

TEST_F(NotesBlockViewTest, TheWellKeepsItsMinimumForALineAndStopsAtTwelveLines)
{
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        context->setScale(scale);
        session->setNotes(u"- one line"_s);
        layOut();
        EXPECT_DOUBLE_EQ(view->wellHeight(), 76 * scale);
        EXPECT_EQ(view->editor().height(), int(std::lround(76 * scale)));
        // The view asks for 2 points more than its well, times the scale: at 1.5 the editor is 114
        // high and the view 117.
        EXPECT_EQ(view->heightForWidth(300), int(std::ceil(78 * scale)));

        session->setNotes(lines(5));
        layOut();
        const double five = view->wellHeight();
        EXPECT_GT(five, 76 * scale);
        // Five lines lie strictly between minimum and cap, so here the height comes from the
        // content itself. A scroll range of 0 shows that nothing is cut off.
        EXPECT_LT(five, view->lineHeight() * 12);
        EXPECT_EQ(view->editor().verticalScrollBar()->maximum(), 0);

        // Twelve lines show whole; a thirteenth scrolls.
        session->setNotes(lines(12));
        layOut();
        EXPECT_EQ(view->editor().verticalScrollBar()->maximum(), 0);
        session->setNotes(lines(13));
        layOut();
        EXPECT_GT(view->editor().verticalScrollBar()->maximum(), 0);

        session->setNotes(lines(30));
        layOut();
        EXPECT_DOUBLE_EQ(view->wellHeight(), 12 * view->lineHeight() + 14 * scale);
        EXPECT_GT(view->editor().verticalScrollBar()->maximum(), 0);
        // The content height keeps the full height of the thirty lines although the well has
        // stopped growing; only the well is capped.
        EXPECT_GT(view->contentHeight(), view->wellHeight() + 100);
    }
}

TEST_F(NotesBlockViewTest, TakesAReportedHeightOnlyWhenItMovedByMoreThanHalfAPoint)
{
    view->updateContentHeight(100);
    EXPECT_EQ(view->wellHeight(), 100);
    // 100.3 is 0.3 away and is dropped. The next report, 100.6, is measured against the 100 that
    // was kept and not against the 100.3 last reported; otherwise it too would be only 0.3 away
    // and small steps could add up unseen.
    view->updateContentHeight(100.3);
    EXPECT_EQ(view->contentHeight(), 100);
    EXPECT_EQ(view->wellHeight(), 100);
    view->updateContentHeight(100.6);
    EXPECT_EQ(view->contentHeight(), 100.6);
    EXPECT_EQ(view->wellHeight(), 101);
    // The well's 101 and the 2 points above it.
    EXPECT_EQ(view->heightForWidth(300), 103);
}

TEST_F(NotesBlockViewTest, AFillingWellTakesTheWholeHeightOffered)
{
    session->setNotes(lines(30));
    layOut();
    view->setFills(true);
    // The heights cover one above the cap, one below the usual minimum of 76, and one that the 2
    // points at the top use up, which leaves an editor of height 0. Neither minimum nor cap
    // applies while the view fills.
    for (const QSize size : {QSize(300, 500), QSize(300, 60), QSize(300, 2)}) {
        view->setGeometry(QRect(QPoint(0, 0), size));
        layOut();
        EXPECT_EQ(view->editor().geometry(), QRect(0, 2, 300, size.height() - 2));
    }
    // Back out of filling, layOut sets the geometry again, so the height of 2 from the last round
    // does not stick.
    view->setFills(false);
    layOut();
    EXPECT_EQ(view->editor().height(), int(std::lround(view->wellHeight())));
}

TEST_F(NotesBlockViewTest, TypingSetsTheSpotsNotesAndTheSpotsNotesShow)
{
    view->editor().setFocus();
    QTest::keyClicks(&view->editor(), u"- raised pre"_s);
    // Return after a bullet line starts the next one with its own "- ", which is why only the word
    // is typed below while the notes hold the dash as well.
    QTest::keyClick(&view->editor(), Qt::Key_Return);
    QTest::keyClicks(&view->editor(), u"called"_s);
    EXPECT_EQ(session->notes(), u"- raised pre\n- called"_s);

    // Tags have to come back as typed characters; an editor that read them as rich text would drop
    // them from the plain text.
    session->setNotes(u"Villain 1 <b>bluffs</b>"_s);
    EXPECT_EQ(view->editor().toPlainText(), u"Villain 1 <b>bluffs</b>"_s);
    EXPECT_EQ(view->editor().accessibleName(), u"Notes"_s);
}

TEST_F(NotesBlockViewTest, ThePlaceholderShowsOnlyForAnEmptyNoteAndClicksReachTheEditor)
{
    EXPECT_EQ(view->editor().placeholderText(), u"Notes for this spot"_s);
    // 40 pixels lies to the right of the single letter typed later but within the placeholder's
    // words, so ink from there on tells the two apart.
    EXPECT_TRUE(inkAlongFirstLine(40));

    // A click on the placeholder's words puts the caret into the editor.
    QWidget* viewport = view->editor().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_TRUE(view->editor().hasFocus());
    QTest::keyClicks(viewport, u"a"_s);
    EXPECT_EQ(session->notes(), u"a"_s);
    EXPECT_FALSE(inkAlongFirstLine(40));

    // Spaces count as a note and hide the placeholder, though they leave no ink themselves; only
    // an empty string brings it back.
    session->setNotes(u"   "_s);
    EXPECT_FALSE(inkAlongFirstLine(40));
    session->setNotes(QString());
    EXPECT_TRUE(inkAlongFirstLine(40));
}

TEST_F(NotesBlockViewTest, RendersEmptyShortAndLongNotesInLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself along with missing parents; without it the saves below would fail.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    SpotSession shortNotes(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    shortNotes.setNotes(u"Raised pre, called the flop.\n- checks back too often\n  - mostly with air"_s);
    SpotSession longNotes(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    longNotes.setNotes(u"- Villain 1 opens the button wide and calls three-bets far too often out of position\n"
                       "  - folds the turn when the ace pairs and the flush card comes, as the history shows\n"
                       "A plain paragraph that wraps to the left edge of the well, under the bullets above it.\n"_s +
                       lines(14));
    auto* shortView = new NotesBlockView(shortNotes, theme, window.get());
    auto* longView = new NotesBlockView(longNotes, theme, window.get());
    shortView->show();
    longView->show();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            context->setScale(scale);
            const int width = int(280 * scale);
            // The heights settle over several turns as in layOut, but here for three views placed
            // in a row. At scale 1 they start at 12, 304 and 596: a width of 280 plus a gap of 12
            // each time.
            for (int turn = 0; turn < 4; ++turn) {
                QCoreApplication::processEvents();
                int x = int(12 * scale);
                for (NotesBlockView* each : {view, shortView, longView}) {
                    each->setGeometry(x, int(12 * scale), width, each->heightForWidth(width));
                    x += width + int(12 * scale);
                }
            }
            // The window is fitted to the row just laid out, 12 + 3 × 292 = 888 wide at scale 1.
            // QRect's bottom is one less than top plus height, so adding 13 leaves 12 pixels under
            // the long note.
            window->resize(int(12 * scale) + 3 * (width + int(12 * scale)), longView->geometry().bottom() + 13);
            QCoreApplication::processEvents();
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            // Drawing only the children leaves out the window's own background, so the surface
            // colour is filled in first.
            image.fill(Palette::surface.resolve(theme.appearance()));
            window->render(&image, {}, {}, QWidget::DrawChildren);
            const QString path = folder.filePath(u"notes-block-%1@%2.png"_s.arg(QString::fromLatin1(name)).arg(scale));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
            EXPECT_GT(longView->editor().verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(shortView->editor().verticalScrollBar()->maximum(), 0);
        }
    }
}

} // namespace notesblockviewtest
