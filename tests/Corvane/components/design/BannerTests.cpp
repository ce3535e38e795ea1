/*
 * Exercises a single banner and the stack that arranges banners and notes in rows. The stack takes
 * a list of lines, puts risks before notes, and reports a press on a cross through a callback with
 * the line's id; taking the line away is left to the owner, who passes a new list. The other tests
 * measure one banner: how its message is cut, where its parts sit, and which colours each tone
 * paints. The fixture owns the window and the light theme they share.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Line = Banner::Stack::Line;

class BannerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(640, 300);
    }
    void TearDown() override
    {
        window.reset();
        GuiTest::TearDown();
    }
    void show()
    {
        window->show();
        // A failed ASSERT here leaves just this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // What each row of a stack shows, top to bottom.
    static QStringList shown(const BannerStack& stack)
    {
        QStringList texts;
        for (const QWidget* row : stack.rows()) {
            // The kind is told from the widget found in the row, so the text shows what was built
            // and not what was asked for.
            if (const auto* banner = row->findChild<Banner*>())
                texts.append(u"risk "_s + banner->message());
            else if (const auto* note = row->findChild<Note*>())
                texts.append(u"note "_s + note->spec().text);
        }
        return texts;
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
};

Line bannerLine(Line::Kind kind, QString message, bool dismissible = true)
{
    // A fresh id per line keeps lines apart even when kind and text are the same.
    return {Uuid::random(), kind, std::move(message), dismissible};
}

} // namespace

TEST_F(BannerTest, RisksComeFirstThenNotesEachInTheirOrder)
{
    const std::vector<Line> lines{bannerLine(Line::Kind::note, u"A"_s), bannerLine(Line::Kind::risk, u"B"_s),
                                  bannerLine(Line::Kind::note, u"C"_s), bannerLine(Line::Kind::risk, u"D"_s)};
    // The order within each kind has to survive: A, B, C, D as note, risk, note, risk becomes B,
    // D, A, C.
    const std::vector<Line> ordered = BannerStack::ordered(lines);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0], lines[1]);
    EXPECT_EQ(ordered[1], lines[3]);
    EXPECT_EQ(ordered[2], lines[0]);
    EXPECT_EQ(ordered[3], lines[2]);

    BannerStack stack(lines, {}, theme, window.get());
    EXPECT_EQ(shown(stack), (QStringList{u"risk B"_s, u"risk D"_s, u"note A"_s, u"note C"_s}));
}

TEST_F(BannerTest, AnEmptyStackTakesNoHeight)
{
    // As a local, the stack is destroyed before TearDown resets the window and takes itself off
    // its parent, so it is not deleted twice.
    BannerStack stack({}, {}, theme, window.get());
    EXPECT_TRUE(stack.rows().empty());
    EXPECT_EQ(stack.sizeHint().height(), 0);
}

TEST_F(BannerTest, OnlyADismissibleRiskHasACrossWhileEveryNoteHasOne)
{
    std::vector<Uuid> dismissed;
    // The note is marked not dismissible and still gets a cross, because the flag counts for risks
    // alone.
    const std::vector<Line> lines{bannerLine(Line::Kind::risk, u"Saving failed."_s, false),
                                  bannerLine(Line::Kind::risk, u"The library is read-only."_s, true),
                                  bannerLine(Line::Kind::note, u"Running on a copy."_s, false)};
    BannerStack stack(
        lines, [&dismissed](const Uuid& id) { dismissed.push_back(id); }, theme, window.get());
    stack.resize(600, stack.sizeHint().height());
    show();
    const auto* fixed = stack.rows()[0]->findChild<Banner*>();
    const auto* closable = stack.rows()[1]->findChild<Banner*>();
    const auto* note = stack.rows()[2]->findChild<Note*>();
    ASSERT_TRUE(fixed && closable && note);
    EXPECT_FALSE(fixed->dismissButton());
    ASSERT_TRUE(closable->dismissButton());
    ASSERT_TRUE(note->dismissButton());
    EXPECT_EQ(closable->dismissButton()->toolTip(),
              plainToolTip(u"Dismiss (the problem is still real until a save succeeds)"_s));
    EXPECT_EQ(note->dismissButton()->accessibleName(), u"Dismiss"_s);

    // Ids arrive in click order, and the fixed risk at index 0 contributes none.
    QTest::mouseClick(closable->dismissButton(), Qt::LeftButton);
    QTest::mouseClick(note->dismissButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, (std::vector<Uuid>{lines[1].id, lines[2].id}));
    // The stack never drops a line itself.
    EXPECT_EQ(stack.rows().size(), 3u);
    EXPECT_EQ(stack.lines(), lines);
}

TEST_F(BannerTest, TheOwnerMayDropTheLineFromInsideTheDismissal)
{
    std::vector<Line> lines{bannerLine(Line::Kind::risk, u"Saving failed."_s), bannerLine(Line::Kind::note, u"Note"_s)};
    // Declared before the stack is built, since the callback captures it by reference and uses it
    // at the click, by which time it is set.
    BannerStack* stack = nullptr;
    stack = new BannerStack(
        lines,
        [&](const Uuid& id) {
            // The row is removed while its own cross is still handling the click, so setLines has
            // to work from inside that row's callback.
            std::erase_if(lines, [&id](const Line& l) { return l.id == id; });
            stack->setLines(lines);
        },
        theme, window.get());
    stack->resize(600, stack->sizeHint().height());
    show();
    QTest::mouseClick(stack->rows()[0]->findChild<Banner*>()->dismissButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shown(*stack), QStringList{u"note Note"_s});
}

TEST_F(BannerTest, AMessageLongerThanTwoLinesIsCutAfterTheSecond)
{
    const QString message = u"Corvane could not save your changes to this spot. The spot stays open with your "
                            u"edits, and the next save tries again. Check that the disk has room and that the "
                            u"library folder can be written, then make another edit."_s;
    Banner banner(
        message, std::nullopt, [] {}, theme, window.get());
    const QStringList lines = banner.messageLines(360);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    // Two lines plus paddings of 6 above and below; at 16 a line that is 44.
    EXPECT_EQ(banner.heightForWidth(360), int(std::ceil(2 * TypeStyle::control.lineHeight + 12)));
    // Wide enough, the whole message is shown on its lines.
    EXPECT_EQ(banner.messageLines(4000), QStringList{message});
}

TEST_F(BannerTest, ABannerInAZoomedWorkspaceKeepsItsBaseSize)
{
    context->setScale(1.5);
    int fixes = 0;
    auto* banner = new Banner(
        u"The library is read-only."_s, Banner::Fix{u"Show in Folder"_s, [&fixes] { ++fixes; }}, [] {}, theme,
        window.get());
    banner->setGeometry(0, 0, 600, banner->heightForWidth(600));
    show();
    PushButton* fix = banner->fixButton();
    ASSERT_TRUE(fix);
    // The workspace is at 1.5, but the button inside the banner reports 1.
    EXPECT_DOUBLE_EQ(fix->ws(), 1);
    EXPECT_EQ(fix->spec().title, u"Show in Folder"_s);
    EXPECT_EQ(fix->spec().size, MacControlSize::small);
    EXPECT_FALSE(fix->spec().isDefault);
    EXPECT_DOUBLE_EQ(banner->iconRect().left(), 12);
    EXPECT_DOUBLE_EQ(banner->messageRect().left(), banner->iconRect().right() + 8);
    EXPECT_DOUBLE_EQ(banner->messageRect().height(), 16);
    // One line of 16 between paddings of 6, the small fix button being 20 high.
    EXPECT_EQ(banner->height(), 20 + 12);
    // QRect::right() is left + width − 1, hence the extra 1.
    EXPECT_EQ(banner->dismissButton()->geometry().right(), 600 - 12 - 1);
    EXPECT_LT(fix->geometry().right(), banner->dismissButton()->geometry().left());
    QTest::mouseClick(fix, Qt::LeftButton);
    EXPECT_EQ(fixes, 1);
}

TEST_F(BannerTest, EachToneFillsItsShapeAndDrawsItsSymbolInItsColour)
{
    struct Case {
        Banner::Tone tone;
        NamedColor fill;
        NamedColor mark;
    };
    // The symbol covers 8 to 22 both ways, so pixel (50, 25) shows bare fill. The shape ends at 60
    // in an image 80 wide, which leaves columns to check for spill.
    const QRectF symbol(8, 8, 14, 14);
    for (const Case& each : {Case{Banner::Tone::risk, Palette::dangerSoft, Palette::danger},
                             Case{Banner::Tone::info, Palette::surfaceSunken, Palette::textSecondary}}) {
        SCOPED_TRACE(int(each.tone));
        QImage image(80, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainterPath shape;
        shape.addRect(0, 0, 60, 30);
        {
            // The braces end the painter before the pixels are read.
            QPainter painter(&image);
            Banner::paintTone(painter, shape, each.tone, symbol, theme);
        }
        EXPECT_EQ(image.pixel(50, 25), each.fill.resolve(Appearance::light).rgba());
        // Outside the shape nothing is drawn.
        EXPECT_EQ(qAlpha(image.pixel(70, 15)), 0);
        // Smoothed edges blend with the fill, so exact matches are counted and one is enough.
        int marked = 0;
        for (int y = int(symbol.top()); y < int(symbol.bottom()); ++y)
            for (int x = int(symbol.left()); x < int(symbol.right()); ++x)
                marked += image.pixel(x, y) == each.mark.resolve(Appearance::light).rgba();
        EXPECT_GT(marked, 0);
    }
}
