/*
 * Checks the geometry, fonts and colours of the count line, title line, figures and panel around
 * the analysis rows, and the key that tells whether a drawn tree changed. Layouts are computed as
 * plain values for a given width and scale, so the tests compare rectangles without painting. The
 * last test puts the same pieces together the way a tree does and saves the pictures as files.
 */
#include "Corvane/views/analysis/AnalysisSectionChrome.h"
#include "tests/Corvane/components/poker/ValueComponentTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace analysis_chrome_tests {

class AnalysisSectionChromeTest : public GuiTest {};

using Figures = AnalysisTotals::Figures;
using Line = AnalysisDrawnLine;

TEST_F(AnalysisSectionChromeTest, ACountLineWithoutALineKeepsItsHeightWithOneSpace)
{
    const AnalysisCountLine::Layout empty = AnalysisCountLine::layout(std::nullopt, 1);
    // A space instead of an empty text, so the line still has something to measure. Its height of
    // 28 matches the counted line below, and what lies beneath does not jump when a count arrives.
    EXPECT_EQ(empty.figure, u" "_s);
    EXPECT_FALSE(empty.words);
    EXPECT_FALSE(empty.wordsBox);
    EXPECT_EQ(QFontInfo(AnalysisCountLine::figureFont(1)).pixelSize(), 24);
    EXPECT_DOUBLE_EQ(empty.size.height(), 28);

    const AnalysisCountLine::Layout counted =
        AnalysisCountLine::layout(AnalysisTotals::CountLine{u"1,326"_s, u"combos in range"_s}, 1);
    EXPECT_EQ(counted.figure, u"1,326"_s);
    EXPECT_EQ(counted.words, u"combos in range"_s);
    EXPECT_DOUBLE_EQ(counted.size.height(), 28);
    ASSERT_TRUE(counted.wordsBox);
    EXPECT_DOUBLE_EQ(counted.wordsBox->left(), counted.figureBox.right() + 8);
    // The words sit on the figure's baseline.
    const QFontMetricsF figure(AnalysisCountLine::figureFont(1));
    const QFontMetricsF words(AnalysisCountLine::wordsFont(1));
    // The two texts use different fonts, so their boxes cannot simply be centred on each other.
    // Each box has to be placed so that its own text lands on the shared baseline.
    EXPECT_NEAR(centredBaseline(counted.figureBox, figure), counted.baseline, 1e-9);
    EXPECT_NEAR(centredBaseline(*counted.wordsBox, words), counted.baseline, 1e-9);
    EXPECT_GT(counted.size.width(), counted.wordsBox->right() - 1e-9);
}

TEST_F(AnalysisSectionChromeTest, TheFilterModeChangesOnlyTheMarkTheStrikeAndTheTint)
{
    struct Case {
        StatFilterMode mode;
        std::optional<Symbol> symbol;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> ink;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> tint;
        bool struck;
    };
    const std::vector<Case> cases{
        {StatFilterMode::none, std::nullopt, std::nullopt, std::nullopt, false},
        {StatFilterMode::keep, Symbol::checkmark, std::pair{0x497169u, 0x6A9E93u}, std::pair{0xE1EBE8u, 0x22332Fu},
         false},
        {StatFilterMode::delete_, Symbol::xmark, std::pair{0xC42A21u, 0xF47067u}, std::pair{0xFBE9E7u, 0x3A2224u},
         true},
    };
    // The title line reserves this size at its end without knowing the figures themselves.
    const QSizeF trailing = AnalysisSectionFigures::size({u"40.0%"_s, u"(12)"_s}, 1);
    // The layout without a filter is the reference for every case, so a mode that shifts the name,
    // the figures or the background shows up below.
    const AnalysisSectionTitleLine::Layout plain =
        AnalysisSectionTitleLine::layout(u"Made Hands"_s, StatFilterMode::none, trailing, 300, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        const AnalysisSectionTitleLine::Layout at =
            AnalysisSectionTitleLine::layout(u"Made Hands"_s, c.mode, trailing, 300, 1);
        const std::optional<AnalysisRow::Mark> mark = AnalysisRow::mark(c.mode);
        EXPECT_EQ(mark.has_value(), c.symbol.has_value());
        EXPECT_EQ(at.mark.has_value(), c.symbol.has_value());
        if (mark && c.symbol && c.ink) {
            EXPECT_EQ(mark->symbol, *c.symbol);
            EXPECT_EQ(hexes(mark->ink), *c.ink);
            EXPECT_NEAR(at.mark->left(), at.name.right() + 6, 1e-9);
        }
        const std::optional<NamedColor> tint = AnalysisSectionTitleLine::tint(c.mode);
        // Both sides are optional pairs, so a mode that wrongly gains or loses its tint fails the
        // comparison instead of dereferencing nothing.
        EXPECT_EQ(tint ? std::optional(hexes(*tint)) : std::nullopt, c.tint);
        EXPECT_EQ(at.strike.has_value(), c.struck);
        if (at.strike) {
            // The strike covers the name only, not the mark or the figures beside it.
            EXPECT_DOUBLE_EQ(at.strike->width(), at.name.width());
            EXPECT_TRUE(at.name.contains(at.strike->center()));
        }
        // Nothing else moves.
        EXPECT_EQ(at.name, plain.name);
        EXPECT_EQ(at.shownName, u"Made Hands"_s);
        EXPECT_EQ(at.trailing, plain.trailing);
        EXPECT_EQ(at.background, plain.background);
    }
}

TEST_F(AnalysisSectionChromeTest, TheTitleLineCutsItsNameAndKeepsTheFiguresAtTheEnd)
{
    const QSizeF trailing = AnalysisSectionFigures::size({u"40.0%"_s, u"(12)"_s}, 1);
    const AnalysisSectionTitleLine::Layout wide =
        AnalysisSectionTitleLine::layout(u"Made Hands"_s, StatFilterMode::keep, trailing, 400, 1);
    EXPECT_DOUBLE_EQ(wide.background.height(), 20);
    // The line pads 2 at each side: at a width of 400 the name starts at 2 and the figures end at
    // 398.
    EXPECT_DOUBLE_EQ(wide.name.left(), 2);
    EXPECT_DOUBLE_EQ(wide.trailing.right(), 398);
    EXPECT_FALSE(wide.nameIsCut);
    const double ideal = AnalysisSectionTitleLine::idealWidth(u"Made Hands"_s, StatFilterMode::keep, trailing, 1);
    // Laying out at exactly the ideal width must not cut the name, so the two calculations have to
    // agree to the last fraction.
    EXPECT_FALSE(AnalysisSectionTitleLine::layout(u"Made Hands"_s, StatFilterMode::keep, trailing, ideal, 1).nameIsCut);

    const AnalysisSectionTitleLine::Layout narrow =
        AnalysisSectionTitleLine::layout(u"Made Hands"_s, StatFilterMode::keep, trailing, 150, 1);
    // At 150 the name gives way, while the mark stays and the figures still end 2 before the edge.
    EXPECT_TRUE(narrow.nameIsCut);
    EXPECT_TRUE(narrow.shownName.endsWith(QChar(0x2026)));
    EXPECT_DOUBLE_EQ(narrow.trailing.right(), 148);
    ASSERT_TRUE(narrow.mark);
    // At least 12 stays free between the mark and the figures, even with a cut name.
    EXPECT_LE(narrow.mark->right() + 12, narrow.trailing.left() + 1e-9);
}

TEST_F(AnalysisSectionChromeTest, ShortFiguresEndAtOneXAndLongOnesAreDrawnWhole)
{
    const QRectF rect(0, 0, 200, 20);
    // The empty pair still takes its full columns, so figures line up from line to line.
    const std::vector<Figures> shorts{{u"4.0%"_s, u"(1)"_s}, {u"100.0%"_s, u"(1,326)"_s}, {u""_s, u""_s}};
    const QFontMetricsF metrics(AnalysisSectionFigures::font(1));
    for (const Figures& figures : shorts) {
        SCOPED_TRACE(figures.share.toStdString());
        // The boxes below hold only while the texts are narrower than their columns, 42 for the
        // share and 44 for the count. A font that breaks this stops the test here with a clear
        // cause.
        ASSERT_LT(metrics.horizontalAdvance(figures.share), 42);
        ASSERT_LT(metrics.horizontalAdvance(figures.count), 44);
        const AnalysisSectionFigures::Layout at = AnalysisSectionFigures::layout(figures, rect, 1);
        // The count column ends at 200, so it starts at 200 - 44 = 156. The share ends 6 before
        // that, at 150, and starts at 150 - 42 = 108. A height of 14 centred in 20 leaves 3 above.
        EXPECT_EQ(at.count, QRectF(156, 3, 44, 14));
        EXPECT_EQ(at.share, QRectF(108, 3, 42, 14));
        // 42 for the share, a gap of 6 and 44 for the count.
        EXPECT_DOUBLE_EQ(AnalysisSectionFigures::size(figures, 1).width(), 92);
    }
    // Both texts are wider than their columns. Each box grows to its text, the right edge and the
    // gap of 6 stay, and the growth goes to the left.
    const Figures longer{u"a share text far wider"_s, u"(1,326.0 weighted combos)"_s};
    const AnalysisSectionFigures::Layout at = AnalysisSectionFigures::layout(longer, rect, 1);
    EXPECT_DOUBLE_EQ(at.count.right(), 200);
    EXPECT_DOUBLE_EQ(at.count.width(), metrics.horizontalAdvance(longer.count));
    EXPECT_DOUBLE_EQ(at.share.width(), metrics.horizontalAdvance(longer.share));
    EXPECT_DOUBLE_EQ(at.share.right(), at.count.left() - 6);
}

TEST_F(AnalysisSectionChromeTest, BelowScaleOneTheTextsKeepTheirSizeAndAboveItAllGrows)
{
    struct Case {
        double ws;
        int namePixels;
        int countPixels;
        double panelSide;
        double panelTop;
        double lineSide;
        double titleHeight;
        double shareWidth;
    };
    // Padding and columns follow the scale in both directions: at 0.8 the side padding is 8 × 0.8
    // = 6.4 and the share column 42 × 0.8 = 33.6. Font sizes follow it only above one, so they
    // stay 11 and 24 at 0.8.
    for (const Case& c : {Case{0.8, 11, 24, 6.4, 4.8, 0.8, 16, 33.6}, Case{1, 11, 24, 8, 6, 1, 20, 42},
                          Case{1.5, 17, 36, 12, 9, 1.5, 30, 63}}) {
        SCOPED_TRACE(c.ws);
        // 11 × 1.5 is 16.5 pixels, which a whole-pixel font query rounds.
        EXPECT_NEAR(QFontInfo(AnalysisSectionTitleLine::nameFont(c.ws)).pixelSize(), c.namePixels, 1);
        EXPECT_EQ(QFontInfo(AnalysisCountLine::figureFont(c.ws)).pixelSize(), c.countPixels);
        EXPECT_EQ(AnalysisSectionPanel::padding(c.ws), QMarginsF(c.panelSide, c.panelTop, c.panelSide, c.panelTop));
        EXPECT_EQ(AnalysisSectionLine::padding(c.ws), QMarginsF(c.lineSide, 0, c.lineSide, 0));
        // The text line stops shrinking at scale one. At 0.8 it is 14, still below the scaled
        // title height of 16, so the larger value is the scaled height.
        const double nameLine = 14 * std::max(c.ws, 1.0);
        EXPECT_DOUBLE_EQ(AnalysisSectionTitleLine::height({}, c.ws), std::max(c.titleHeight, nameLine));
        const AnalysisSectionFigures::Layout at =
            AnalysisSectionFigures::layout({u"1%"_s, u"(1)"_s}, QRectF(0, 0, 300, 30), c.ws);
        EXPECT_DOUBLE_EQ(at.share.width(), c.shareWidth);
        EXPECT_DOUBLE_EQ(at.share.right(), at.count.left() - 6 * c.ws);
        const QRectF panel(0, 0, 300, 100);
        // The content is the panel less its padding on both sides. At 0.8 that is 300 - 12.8 =
        // 287.2 wide and 100 - 9.6 = 90.4 high.
        EXPECT_EQ(AnalysisSectionPanel::content(panel, c.ws),
                  QRectF(c.panelSide, c.panelTop, 300 - 2 * c.panelSide, 100 - 2 * c.panelTop));
        // The reverse of content(): the height a panel needs to hold 50 of content.
        EXPECT_DOUBLE_EQ(AnalysisSectionPanel::height(50, c.ws), 50 + 2 * c.panelTop);
    }
}

// The lines a small tree draws, as the tree records them.
AnalysisDrawnKey drawnTree(const QString& topPairShare)
{
    AnalysisDrawnKey note;
    note.add({Line::Note{u"Board has dead cards"_s}});
    AnalysisDrawnKey section;
    section.add({Line::Title{u"Made Hands"_s, Figures{u"40.0%"_s, u"(12)"_s}, std::nullopt}});
    section.add({Line::Row{u"Top Pair"_s, topPairShare, u"(6)"_s, 0, false}});
    section.add({Line::Row{u"Other"_s, u"1.0%"_s, u"(1)"_s, 1, true}});
    AnalysisDrawnKey tree;
    // combine() appends in the order of the calls, so the note comes before the section's title
    // and its two rows.
    tree.combine(note);
    tree.combine(section);
    return tree;
}

TEST_F(AnalysisSectionChromeTest, TheDrawnKeyCollectsLinesInDrawingOrderAndComparesThem)
{
    EXPECT_TRUE(AnalysisDrawnKey{}.lines.empty());
    const AnalysisDrawnKey first = drawnTree(u"20.0%"_s);
    // Stops the test if the count is wrong, since the lines below index into the list up to 3.
    ASSERT_EQ(first.lines.size(), 4U);
    EXPECT_TRUE(std::holds_alternative<Line::Note>(first.lines[0].line));
    EXPECT_TRUE(std::holds_alternative<Line::Title>(first.lines[1].line));
    EXPECT_EQ(std::get<Line::Row>(first.lines[3].line).label, u"Other"_s);
    EXPECT_EQ(first, drawnTree(u"20.0%"_s));
    // One changed share text in one row is enough to make the whole key differ.
    EXPECT_NE(first, drawnTree(u"20.5%"_s));

    struct Case {
        Line a;
        Line b;
        bool equal;
    };
    const Figures figures{u"40.0%"_s, u"(12)"_s};
    // Each unequal pair but the last differs in a single field, so a field left out of the
    // comparison fails on its own case.
    const std::vector<Case> cases{
        {{Line::Title{u"A"_s, std::nullopt, std::nullopt}}, {Line::Title{u"A"_s, std::nullopt, std::nullopt}}, true},
        {{Line::Title{u"A"_s, figures, std::nullopt}}, {Line::Title{u"A"_s, std::nullopt, std::nullopt}}, false},
        {{Line::Title{u"A"_s, figures, u"n"_s}}, {Line::Title{u"A"_s, figures, std::nullopt}}, false},
        {{Line::Row{u"A"_s, u"1%"_s, u"(1)"_s, 0, false}}, {Line::Row{u"A"_s, u"1%"_s, u"(1)"_s, 1, false}}, false},
        {{Line::Row{u"A"_s, u"1%"_s, u"(1)"_s, 0, false}}, {Line::Row{u"A"_s, u"1%"_s, u"(1)"_s, 0, true}}, false},
        // A note and a title of one text are different lines.
        {{Line::Note{u"A"_s}}, {Line::Title{u"A"_s, std::nullopt, std::nullopt}}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal);
    }
}

// A count line and two sections painted the way the tree paints them.
QImage sampleTree(double ws, Appearance appearance)
{
    const double width = 340 * ws;
    struct Section {
        QString name;
        StatFilterMode mode;
        Figures figures;
        std::vector<AnalysisRow::Spec> rows;
    };
    const auto row = [](QString name, double share, double combos, int level, StatFilterMode filter) {
        AnalysisRow::Spec spec;
        spec.name = std::move(name);
        spec.share = share;
        spec.combos = combos;
        spec.hue = AnalysisRowHue(AnalysisRowHue::Tier::made2);
        spec.level = level;
        spec.filter = filter;
        return spec;
    };
    // Chosen to show the edge cases together: a kept section with an indented row, a deleted one
    // whose name is too long for the line, and one with no rows.
    const std::vector<Section> sections{
        {u"Made Hands"_s,
         StatFilterMode::keep,
         {u"42.9%"_s, u"(81)"_s},
         {row(u"Top Pair"_s, 25.4, 48, 0, StatFilterMode::keep), row(u"Two Pair"_s, 9.5, 18, 0, StatFilterMode::none),
          row(u"Set"_s, 4.8, 9, 1, StatFilterMode::none)}},
        {u"Draws and a name long enough to be cut"_s,
         StatFilterMode::delete_,
         {u"100.0%"_s, u"(1,326.5)"_s},
         {row(u"Flush Draw"_s, 12.7, 24, 0, StatFilterMode::delete_)}},
        {u"No Made Hands"_s, StatFilterMode::none, {u"3.2%"_s, u"(6)"_s}, {}},
    };
    const double gap = 8 * ws;
    const AnalysisCountLine::Layout count =
        AnalysisCountLine::layout(AnalysisTotals::CountLine{u"189"_s, u"combos in range"_s}, ws);
    // One gap above the count and one below it. Each section then adds its panel and a gap, and
    // the last of these is the bottom margin. The sum has to match the steps of the painting loop,
    // or the picture is cut or has a blank strip.
    double height = 2 * gap + count.size.height();
    for (const Section& section : sections) {
        double content = AnalysisSectionTitleLine::height(AnalysisSectionFigures::size(section.figures, ws), ws);
        for (const AnalysisRow::Spec& spec : section.rows)
            content += AnalysisRow::height(spec, ws);
        height += AnalysisSectionPanel::height(content, ws) + gap;
    }
    // The logical size is rounded to whole pixels first and then doubled, which keeps the pixel
    // size an exact multiple of the ratio set next.
    QImage image(QSizeF(width + 2 * gap, height).toSize() * 2, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so the painter works in logical units and everything below
    // can use unscaled coordinates.
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn over
    // it.
    image.fill(Palette::surface.resolve(appearance));
    QPainter painter(&image);
    painter.translate(gap, gap);
    AnalysisCountLine::paint(painter, count, ws, appearance);
    double y = count.size.height() + gap;
    for (const Section& section : sections) {
        const QSizeF trailing = AnalysisSectionFigures::size(section.figures, ws);
        double content = AnalysisSectionTitleLine::height(trailing, ws);
        for (const AnalysisRow::Spec& spec : section.rows)
            content += AnalysisRow::height(spec, ws);
        // The panel is painted before its content, so its height has to be known first. That is
        // why the rows are measured here and painted further down.
        const QRectF panel(0, y, width, AnalysisSectionPanel::height(content, ws));
        AnalysisSectionPanel::paint(painter, panel, ws, appearance);
        const QRectF inside = AnalysisSectionPanel::content(panel, ws);
        // The title line gets the panel's inside less the line's own side padding, and the layout
        // uses that narrower width.
        const QRectF titleRect = AnalysisSectionLine::content(
            QRectF(inside.left(), inside.top(), inside.width(), AnalysisSectionTitleLine::height(trailing, ws)), ws);
        const AnalysisSectionTitleLine::Layout title =
            AnalysisSectionTitleLine::layout(section.name, section.mode, trailing, titleRect.width(), ws);
        // Layouts start at their own zero point, so the painter moves to the line's corner and
        // goes back afterwards. Without the restore each line would add its offset to the next.
        painter.save();
        painter.translate(titleRect.topLeft());
        AnalysisSectionTitleLine::paint(painter, section.mode, title, ws, appearance);
        // The figures are laid out inside the space the title line reserved, which is in the same
        // local coordinates, so they belong inside the moved painter.
        AnalysisSectionFigures::paint(painter, section.figures,
                                      AnalysisSectionFigures::layout(section.figures, title.trailing, ws), ws,
                                      appearance);
        painter.restore();
        // Line padding is horizontal only, so the title's bottom edge is also where the first row
        // begins, and row heights add up without a remainder.
        double rowY = titleRect.bottom();
        for (const AnalysisRow::Spec& spec : section.rows) {
            const QRectF rowRect = AnalysisSectionLine::content(
                QRectF(inside.left(), rowY, inside.width(), AnalysisRow::height(spec, ws)), ws);
            painter.save();
            painter.translate(rowRect.topLeft());
            AnalysisRow::paint(painter, spec, AnalysisRow::layout(spec, rowRect.width(), ws), ws, appearance);
            painter.restore();
            rowY += rowRect.height();
        }
        y = panel.bottom() + gap;
    }
    return image;
}

TEST_F(AnalysisSectionChromeTest, RendersASampleSectionTree)
{
    // The macro has to expand to a string literal, because QStringLiteral accepts nothing else.
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself along with its parents, and also succeeds when it already exists.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (const Appearance appearance : {Appearance::light, Appearance::dark})
        for (const double ws : {1.0, 1.5}) {
            const QString name = u"analysis-section-chrome-%1-ws%2.png"_s.arg(
                appearance == Appearance::dark ? u"dark"_s : u"light"_s, QString::number(ws));
            // Checks only that each file was written; the pixels are not compared, so the pictures
            // are there to be looked at. A name reads, for example,
            // analysis-section-chrome-dark-ws1.5.png.
            EXPECT_TRUE(sampleTree(ws, appearance).save(folder.filePath(name)));
        }
}

} // namespace analysis_chrome_tests
