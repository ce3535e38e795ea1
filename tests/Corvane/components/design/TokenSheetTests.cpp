// Renders the design tokens on one sheet, in light and dark at two pixel ratios, to PNG files
// under the build folder for a developer to look at. Nothing here compares pixels.

#include "Corvane/app/AppIcon.h"
#include "Corvane/components/design/BrandMarks.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PanelChrome.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/TypeStyleTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Size in logical points; renderSheet multiplies it by the pixel ratio, so ratio 2 gives an image
// of 2360 x 2520 pixels. The drawing functions place things at fixed coordinates inside it, and
// whatever passes the right or bottom edge is cut off.
constexpr QSize sheetSize(1180, 1260);

class TokenSheet : public GuiTest {};

// The point is the left end of the text's baseline, not a top corner. Font and pen stay set on the
// painter afterwards, so a caller that strokes a shape next has to set its pen again.
void drawText(QPainter& painter, const TypeStyle& style, QPointF baseline, const QString& text, const NamedColor& color,
              Appearance appearance)
{
    painter.setFont(style.font());
    painter.setPen(color.resolve(appearance));
    painter.drawText(baseline, text);
}

void drawTypeStyles(QPainter& painter, Appearance appearance)
{
    double y = 30;
    for (const test::NamedStyle& s : test::typeStyles) {
        // The step comes before the drawing because y is a baseline: the style's own line height
        // has to be free above it. A line height of 20 would put the first baseline at 30 + 20 + 6
        // = 56.
        y += s.style->lineHeight + 6;
        drawText(painter, TypeStyle::caption, {24, y}, QString::fromLatin1(s.name), Palette::textSecondary, appearance);
        QString text = u"AKs ♠♥♦♣ 58.4% ✓ ⌘⇧A"_s;
        // Compares addresses, which works because the table points at the style objects
        // themselves. Samples start at x 120 and the swatches at 540, so styles above size 20 get
        // a shorter text for those 420 points.
        if (s.style == &TypeStyle::eyebrow)
            text = u"RANGE TOOLS 58.4%"_s;
        else if (s.style->size > 20)
            text = u"58.4% ♠♥♦♣ ✓"_s;
        drawText(painter, *s.style, {120, y}, text, Palette::textPrimary, appearance);
    }
}

void drawSwatches(QPainter& painter, Appearance appearance)
{
    const auto& all = Palette::all();
    constexpr int columns = 4;
    const QFont caption = TypeStyle::caption.font();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The index is divided as an integer before the conversion, which gives whole columns and
        // rows: colour 5 falls in column 1, row 1, at (700, 56). The 23 rows that end above the
        // surfaces at y 760 hold 92 colours; a 93rd would start level with them.
        const QRectF cell(540 + double(i % columns) * 160, 24 + double(i / columns) * 32, 156, 28);
        // Set anew for each swatch, since the caption below leaves the text colour in the pen.
        painter.setPen(Palette::border.resolve(appearance));
        painter.setBrush(all[i].color->resolve(appearance));
        painter.drawRoundedRect(QRectF(cell.topLeft(), QSizeF(26, 26)), 5, 5);
        painter.setFont(caption);
        painter.setPen(Palette::textPrimary.resolve(appearance));
        // The text starts 32 points in: 26 for the square and 6 of space. The name is passed with
        // its length, so it needs no terminating zero.
        painter.drawText(cell.adjusted(32, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(all[i].name.data(), qsizetype(all[i].name.size())));
    }
}

void drawSurfaces(QPainter& painter, Appearance appearance)
{
    struct Token {
        const char* name;
        const Shadow* shadow;
    };
    const Token tokens[] = {{"card", &Shadow::card()},
                            {"piece", &Shadow::piece()},
                            {"control", &Shadow::control()},
                            {"floating", &Shadow::floating()}};
    double x = 40;
    for (const Token& t : tokens) {
        QPainterPath shape;
        // Shapes 140 wide at steps of 180 leave 40 points between neighbours for the shadows to
        // spread into; the four start at x 40, 220, 400 and 580.
        shape.addRoundedRect(QRectF(x, 760, 140, 80), 12, 12);
        LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), *t.shadow, appearance);
        drawText(painter, TypeStyle::control, {x + 16, 804}, QString::fromLatin1(t.name), Palette::textPrimary,
                 appearance);
        x += 180;
    }

    // A popover below its anchor and a sheet, with the focus ring around a field.
    const QRectF anchor(90, 900, 60, 24);
    painter.setPen(Palette::border.resolve(appearance));
    painter.setBrush(Palette::surfaceSunken.resolve(appearance));
    painter.drawRoundedRect(anchor, 6, 6);
    const QRectF popover(40, 944, 260, 150);
    // The offset of 80 from the popover's left edge gives 40 + 80 = 120, the middle of the anchor
    // (90 + 60 / 2). Moving either rectangle means working it out again.
    PanelChrome::popover().paintSurface(painter, popover, InWindowPlacement::Side::below, 80, PanelChrome::popoverArrow,
                                        std::nullopt, appearance);
    drawText(painter, TypeStyle::bodyStrong, {60, 972}, u"Popover"_s, Palette::textPrimary, appearance);
    const QRectF field(60, 1000, 200, 26);
    painter.setPen(Palette::border.resolve(appearance));
    painter.setBrush(Palette::surface.resolve(appearance));
    painter.drawRoundedRect(field, 6, 6);
    // Painted after the field, so that the field's fill and border can't cover the ring.
    FocusRing::standard().paint(painter, field, appearance);
    drawText(painter, TypeStyle::control, {70, 1018}, u"Focused field"_s, Palette::textPrimary, appearance);

    const QRectF sheet(340, 920, 260, 170);
    // An empty arrow size and an offset of 0, as a sheet points at no anchor.
    PanelChrome::sheet().paintSurface(painter, sheet, InWindowPlacement::Side::below, 0, QSizeF(), std::nullopt,
                                      appearance);
    drawText(painter, TypeStyle::bodyStrong, {360, 950}, u"Sheet"_s, Palette::textPrimary, appearance);
    drawText(painter, TypeStyle::caption, {360, 972}, u"Window background on the floating shadow"_s,
             Palette::textSecondary, appearance);

    const QRectF side(660, 920, 180, 120);
    // A popover to the right of its anchor has the arrow on its left edge.
    PanelChrome::popover().paintSurface(painter, side, InWindowPlacement::Side::right, 40, PanelChrome::popoverArrow,
                                        std::nullopt, appearance);
    drawText(painter, TypeStyle::body, {680, 950}, u"Arrow on the left"_s, Palette::textPrimary, appearance);
}

void drawMarks(QPainter& painter, Appearance appearance, const Theme& theme)
{
    paintBrandTile(painter, QRectF(40, 1160, 40, 40), appearance);
    paintBrandTile(painter, QRectF(100, 1140, 80, 80), appearance);
    double y = 1140;
    for (auto [markSize, fontSize] : {std::pair{24.0, 13.0}, std::pair{40.0, 20.0}}) {
        CorvaneBrandMark mark(markSize, fontSize, theme);
        painter.save();
        painter.translate(220, y);
        // Draws the widget straight into the sheet without showing it. Passing DrawChildren alone
        // drops the window background flag that render() has by default, so the sheet's own
        // background stays visible behind the mark. The translation is undone by restore(), or the
        // second mark would be moved twice.
        mark.render(&painter, {}, {}, QWidget::DrawChildren);
        painter.restore();
        y += 50;
    }

    // Two rows of symbols, each at 24 and at 16 points, left of the app icons.
    for (std::size_t i = 0; i < allSymbols.size(); ++i) {
        // Nine symbols to a row, so symbol 10 lands in column 1, row 1, at (510, 1180). The ninth
        // column ends at 744, short of the icon at 760. A third row would start at 1250 and run
        // over the sheet's bottom edge at 1260.
        const double x = 480 + double(i % 9) * 30;
        const double y = 1110 + double(i / 9) * 70;
        paintSymbol(painter, allSymbols[i], QRectF(x, y, 24, 24), Palette::textPrimary.resolve(appearance));
        paintSymbol(painter, allSymbols[i], QRectF(x + 4, y + 34, 16, 16), Palette::accent.resolve(appearance));
    }
    // Each icon is requested at twice its drawn side, which matches the pixels it covers at ratio
    // 2. The three tops differ so that the icons share the centre line y 1174.
    painter.drawImage(QRectF(760, 1110, 128, 128), AppIcon::render(256));
    painter.drawImage(QRectF(910, 1142, 64, 64), AppIcon::render(128));
    painter.drawImage(QRectF(990, 1158, 32, 32), AppIcon::render(64));
}

QImage renderSheet(ThemeMode mode, double pixelRatio)
{
    const Theme theme(mode);
    const Appearance appearance = theme.appearance();
    QImage image(sheetSize * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Has to precede the painter, which takes its scale from the image when it begins; from then
    // on the same logical coordinates serve both ratios.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Palette::windowBackground.resolve(appearance));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawTypeStyles(painter, appearance);
    drawSwatches(painter, appearance);
    drawSurfaces(painter, appearance);
    drawMarks(painter, appearance, theme);
    return image;
}

} // namespace

TEST_F(TokenSheet, RendersInLightAndDarkAtTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Without the folder each save below would fail, so the test stops here.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        for (double ratio : {1.0, 2.0}) {
            const QString file =
                folder.filePath(u"design-tokens-%1@%2x.png"_s.arg(QString::fromLatin1(name)).arg(int(ratio)));
            SCOPED_TRACE(file.toStdString());
            const QImage sheet = renderSheet(mode, ratio);
            // QImage::size() counts pixels and ignores the device pixel ratio, hence the
            // multiplied size.
            EXPECT_EQ(sheet.size(), sheetSize * ratio);
            EXPECT_TRUE(sheet.save(file));
            // Reads the file back, which shows that what was written decodes to the full size.
            EXPECT_EQ(QImage(file).size(), sheetSize * ratio);
        }
    }
    // Outside the loops because the icon depends on its size alone, not on theme or ratio.
    EXPECT_TRUE(AppIcon::render(1024).save(folder.filePath(u"app-icon-1024.png"_s)));
}
