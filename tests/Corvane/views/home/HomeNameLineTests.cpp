/*
 * Checks how a spot's name shares one line with a draft badge and tag chips. HomeFittedName is
 * tested as a live label that cuts its own text to its width. HomeNameLine is tested as plain
 * functions: layout() turns content, width and scale into rectangles, which toolTipAt() and
 * paint() then take together with the same content. A layout fits only the content, width and
 * scale it was made from, so the tests lay out again when one of them changes.
 */
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/views/home/HomeNameLine.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homenamelinetests {

using Chip = HomeTagsRow::Chip;
using HomeFittedNameTest = GuiTest;

TEST_F(HomeFittedNameTest, ANameIsCutAtItsEndOnlyWhileItDoesNotFit)
{
    HomeFittedName label(u"Pocket Jacks Meet the Ace"_s);
    label.setFont(HomeNameLine::nameFont(1));
    label.show();
    // The size hint is the exact limit: at this width the name is whole, and one pixel less,
    // below, cuts it.
    label.resize(label.sizeHint());
    EXPECT_FALSE(label.isCut());
    EXPECT_EQ(label.text(), u"Pocket Jacks Meet the Ace"_s);
    EXPECT_EQ(label.toolTip(), QString());

    label.resize(label.sizeHint().width() - 1, label.height());
    EXPECT_TRUE(label.isCut());
    // 0x2026 is the ellipsis character, which takes the place of the text cut off.
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_EQ(label.toolTip(), plainToolTip(u"Pocket Jacks Meet the Ace"_s));
    // A screen reader still gets the whole name, however little of it is drawn.
    EXPECT_EQ(label.accessibleName(), u"Pocket Jacks Meet the Ace"_s);

    label.resize(label.sizeHint().width() + 40, label.height());
    EXPECT_FALSE(label.isCut());
    EXPECT_EQ(label.toolTip(), QString());
}

TEST_F(HomeFittedNameTest, MarkupInANameReadsLiterally)
{
    HomeFittedName label(u"<b>x</b>"_s);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    label.show();
    label.resize(4, 20);
    EXPECT_TRUE(label.isCut());
    // Qt may read a tooltip as rich text, so the name has to be escaped in it: "<" arrives as
    // "&lt;". The label itself needs no escaping, because its format is plain text.
    EXPECT_TRUE(label.toolTip().contains(u"&lt;b&gt;x&lt;/b&gt;"_s)) << label.toolTip().toStdString();
    // A font change refits, with no resize.
    label.resize(label.sizeHint());
    QFont larger = label.font();
    larger.setPixelSize(40);
    // The width was fitted to the smaller font, so the same text at 40 pixels no longer fits.
    label.setFont(larger);
    EXPECT_TRUE(label.isCut());
}

using HomeNameLineTest = GuiTest;

TEST_F(HomeNameLineTest, ChipsKeepTheirWholeSizeAndTheNameGivesWay)
{
    HomeNameLine::Content content{u"A rather long spot name that will not fit"_s, false, false, {}};
    // Odd indices are auto tags, so tag0, tag2 and tag4 are plain and tag1, tag3 and tag5 are
    // auto.
    for (int index = 0; index < 6; ++index)
        content.chips.push_back({u"tag%1"_s.arg(index), index % 2 == 1});
    const HomeNameLine::Layout wide = HomeNameLine::layout(content, 2000, 1);
    const HomeNameLine::Layout narrow = HomeNameLine::layout(content, 400, 1.5);
    const HomeNameLine::Layout alone = HomeNameLine::layout(content, 400, 1);
    EXPECT_FALSE(wide.fit.isCut);
    ASSERT_EQ(narrow.chips.size(), 6u);
    EXPECT_TRUE(narrow.fit.isCut);
    // Chip widths depend on the scale, so the narrow layout at 1.5 needs a roomy one at 1.5 to
    // compare with; the first wide layout was made at 1.
    const HomeNameLine::Layout wideAtScale = HomeNameLine::layout(content, 2000, 1.5);
    for (std::size_t index = 0; index < 6; ++index) {
        EXPECT_DOUBLE_EQ(narrow.chips[index].width(), wideAtScale.chips[index].width());
        if (index > 0) {
            EXPECT_DOUBLE_EQ(narrow.chips[index].left() - narrow.chips[index - 1].right(), 7 * 1.5);
        }
    }
    // The last chip still ends inside the 400 given, so all the missing room was taken from the
    // name. The 1e-9 allows for floating-point rounding.
    EXPECT_LE(narrow.chips.back().right(), 400 + 1e-9);
    EXPECT_DOUBLE_EQ(narrow.chips.front().left() - narrow.name.right(), 7 * 1.5);
    EXPECT_TRUE(alone.fit.isCut);
    // Each chip is its text and 7 × ws either side.
    const QFontMetricsF chipText(HomeNameLine::chipFont(false, 1));
    // tag0 is a plain chip, hence chipFont(false, 1), and the two sides of 7 add up to the 14.
    EXPECT_NEAR(wide.chips[0].width(), chipText.horizontalAdvance(u"tag0"_s) + 14, 1e-9);
}

TEST_F(HomeNameLineTest, TheBadgeFollowsTheNameAndTooltipsBelongToTheirParts)
{
    HomeNameLine::Content content{u"Short"_s, false, true, {{u"mine"_s, false}, {u"flop"_s, true}}};
    const HomeNameLine::Layout layout = HomeNameLine::layout(content, 600, 1);
    // The badge rectangle is optional, so the test stops here rather than read an absent one.
    ASSERT_TRUE(layout.badge);
    EXPECT_NEAR(layout.badge->left() - layout.name.right(), 7, 1e-9);
    EXPECT_NEAR(layout.chips[0].left() - layout.badge->right(), 7, 1e-9);
    // A name that fits has nothing to add in a tooltip, and neither have plain tags or the badge.
    // Of these parts only the auto tag explains itself, until the name is cut further down.
    EXPECT_EQ(HomeNameLine::toolTipAt(content, layout, layout.name.center()), std::nullopt);
    EXPECT_EQ(HomeNameLine::toolTipAt(content, layout, layout.chips[0].center()), std::nullopt);
    EXPECT_EQ(HomeNameLine::toolTipAt(content, layout, layout.chips[1].center()),
              u"Auto tag: the board’s street. Settings → Home → “Show auto tags” hides them."_s);
    EXPECT_EQ(HomeNameLine::toolTipAt(content, layout, layout.badge->center()), std::nullopt);

    content.name = u"A name too long for forty points"_s;
    // The earlier layout measured "Short", so the longer name needs its own. At 200 it has to
    // share the line with the badge and two chips and is cut.
    const HomeNameLine::Layout cut = HomeNameLine::layout(content, 200, 1);
    ASSERT_TRUE(cut.fit.isCut);
    EXPECT_EQ(HomeNameLine::toolTipAt(content, cut, cut.name.center()), content.name);
    // Centred on the line: the badge and chips sit in the middle of the name's height.
    EXPECT_NEAR(cut.badge->center().y(), cut.name.center().y(), 1e-9);
}

TEST_F(HomeNameLineTest, IsDrawnInLightAndDarkAtTwoScales)
{
    const std::vector<HomeNameLine::Content> lines{
        {u"Pocket Jacks Meet the Ace (Again)"_s,
         false,
         false,
         {{u"3bet"_s, false}, {u"river"_s, true}, {u"imported"_s, true}, {u"cash"_s, true}}},
        {u"A named draft"_s, false, true, {}},
        {u"Untitled"_s, true, false, {}},
        {u"A name that is cut because of the many tags after it"_s,
         false,
         false,
         {{u"one"_s, false}, {u"two"_s, false}, {u"three"_s, false}, {u"flop"_s, true}}},
    };
    // Saving an image does not create missing directories, so the folder is made first.
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [appearance, name] :
         {std::pair{Appearance::light, u"light"_s}, std::pair{Appearance::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            const double width = 360 * ws;
            const double lineHeight = 30 * ws;
            // 24 is a margin of 12 on both sides, and the doubling matches the pixel ratio of 2.
            // At scale 1 the four lines need 384 by 144 units, which gives an image of 768 by 288
            // pixels.
            QImage image(QSize(int(width + 24), int(lineHeight * double(lines.size()) + 24)) * 2,
                         QImage::Format_ARGB32_Premultiplied);
            // Set before the painter opens, so the positions below are in logical units and not in
            // device pixels.
            image.setDevicePixelRatio(2);
            image.fill(appearance == Appearance::light ? Qt::white : QColor(0x1B2026));
            QPainter painter(&image);
            for (std::size_t index = 0; index < lines.size(); ++index)
                HomeNameLine::paint(painter, QPointF(12, 12 + lineHeight * double(index)), lines[index],
                                    HomeNameLine::layout(lines[index], width, ws), ws, appearance);
            // Drawing is finished before the image is read for saving.
            painter.end();
            EXPECT_TRUE(
                image.save(QStringLiteral(CORVANE_RENDER_DIR) + u"/home-name-line-%1x-%2.png"_s.arg(ws).arg(name)));
        }
}

} // namespace homenamelinetests
