/*
 * Checks the static functions that place, show, colour, describe and paint a folder row's delete
 * cross, without building a page. The hover, rename, scale and appearance values are passed in
 * directly. The last test paints the cross on a sample row and saves the pictures to
 * CORVANE_RENDER_DIR.
 */
#include "Corvane/components/design/Palette.h"
#include "Corvane/views/home/HomeFolderDeleteCross.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homefolderdeletecrosstests {

class HomeFolderDeleteCrossTest : public GuiTest {};

TEST_F(HomeFolderDeleteCrossTest, TheFrameIsAnEighteenPointSquareAroundItsCentre)
{
    for (const double ws : {1.0, 1.5}) {
        const QRectF frame = HomeFolderDeleteCross::frame({100, 20}, ws);
        // At 1.5 the side is 27, so around (100, 20) the frame runs from (86.5, 6.5) to (113.5,
        // 33.5).
        EXPECT_EQ(frame.size(), QSizeF(18 * ws, 18 * ws));
        EXPECT_EQ(frame.center(), QPointF(100, 20));
    }
}

TEST_F(HomeFolderDeleteCrossTest, ItShowsOnlyOnAHoveredRowNotBeingRenamedAndReddensUnderThePointer)
{
    struct Case {
        bool hovered;
        bool renaming;
        bool shows;
    };
    // The table holds the four combinations of the two flags. Renaming wins over hovering.
    for (const Case& c :
         {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}, Case{false, true, false}})
        EXPECT_EQ(HomeFolderDeleteCross::shows(c.hovered, c.renaming), c.shows) << c.hovered << c.renaming;
    EXPECT_EQ(HomeFolderDeleteCross::color(true), Palette::danger);
    EXPECT_EQ(HomeFolderDeleteCross::color(false), Palette::textTertiary);
}

TEST_F(HomeFolderDeleteCrossTest, TheHelpNamesTheFolderAsWritten)
{
    // The ampersand stays single here, unlike in a menu title, where it has to be doubled.
    EXPECT_EQ(HomeFolderDeleteCross::help(u"R&D"_s), u"Delete “R&D” and its spots"_s);
}

TEST_F(HomeFolderDeleteCrossTest, RendersOnAHoveredRowAtRestAndUnderThePointer)
{
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [appearance, name] :
         {std::pair{Appearance::light, u"light"_s}, std::pair{Appearance::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            // The scale is multiplied into the lengths, and the image keeps a pixel ratio of 1:
            // 240 by 40 at 1.0 and 360 by 60 at 1.5.
            const QSize size(int(240 * ws), int(40 * ws));
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Palette::canvas.resolve(appearance));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::surfaceHover.resolve(appearance));
            painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8 * ws, 8 * ws);
            // At scale 1.0 the two crosses are centred at x 180 and 216. Being 18 wide, they leave
            // a gap of 18 between them.
            HomeFolderDeleteCross::paint(
                painter, HomeFolderDeleteCross::frame({size.width() - 60 * ws, size.height() / 2.0}, ws), false,
                appearance, ws);
            HomeFolderDeleteCross::paint(
                painter, HomeFolderDeleteCross::frame({size.width() - 24 * ws, size.height() / 2.0}, ws), true,
                appearance, ws);
            // The painter has to be finished with the image before it is saved.
            painter.end();
            const QString file = folder + u"/home-folder-delete-cross-%1-%2x.png"_s.arg(name).arg(ws);
            EXPECT_TRUE(image.save(file)) << file.toStdString();
        }
}

} // namespace homefolderdeletecrosstests
