/*
 * Checks the 13 by 13 strength-group grid widget in its two sizes, the settings pane's and the
 * editor's. The fixture turns a small fixed document into cells through StrengthGroupsPaneContent
 * and hands them to a fresh grid, which the tests then ask for geometry, labels, accessibility and
 * repaint regions. Cells are numbered row by row, so an index is row * 13 + column. The last test
 * saves PNGs for a person to look at and asserts only that they could be written.
 */
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/StrengthGroupsPaneContent.h"
#include "Corvane/views/ranges/StrengthGroupsGridView.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PaintRecorder.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace strengthgridtest {

// AKs is named by Premium and also falls inside Strong's AQs+; no test here depends on which of
// the two it goes to. Hands in no bucket, such as KQs, are left to the remainder.
StrengthGroupsState gridTestDocument()
{
    StrengthGroupsState state;
    state.buckets = {{u"Premium"_s, u"QQ+, AKs"_s}, {u"Strong"_s, u"JJ-99, AQs+, AKo"_s}, {u"Playable"_s, u"88-22"_s}};
    state.remainderName = u"Trash"_s;
    return state;
}

class StrengthGroupsGridViewTest : public GuiTest {
protected:
    std::unique_ptr<StrengthGroupsGridView> make(StrengthGroupsMatrix::Metrics metrics)
    {
        auto grid = std::make_unique<StrengthGroupsGridView>(theme, metrics);
        grid->setCells(StrengthGroupsPaneContent(gridTestDocument()).cells);
        return grid;
    }

    Theme theme{ThemeMode::light};
};

TEST_F(StrengthGroupsGridViewTest, TilesSitWhereTheMetricsPutThem)
{
    struct Case {
        StrengthGroupsMatrix::Metrics metrics;
        QSize size;
        int cell;
        QRectF tile;
    };
    // Tiles stand 2 pixels apart, so an origin is the column or row times (tile + 2). In the
    // editor, cell 15 is row 1, column 2: x = 2 * 36 = 72 and y = 1 * 32 = 32. No gap follows the
    // last tile: 13 * 25 + 12 * 2 = 349.
    const Case cases[] = {
        {StrengthGroupsMatrix::settingsPaneMetrics, {349, 349}, 12 * 13 + 12, {324, 324, 25, 25}},
        {StrengthGroupsMatrix::settingsPaneMetrics, {349, 349}, 0, {0, 0, 25, 25}},
        {StrengthGroupsMatrix::editorMetrics, {466, 414}, 1 * 13 + 2, {72, 32, 34, 30}},
        {StrengthGroupsMatrix::editorMetrics, {466, 414}, 12 * 13 + 12, {432, 384, 34, 30}},
    };
    for (const Case& c : cases) {
        const auto grid = make(c.metrics);
        EXPECT_EQ(grid->size(), c.size);
        EXPECT_EQ(grid->tileRect(c.cell), c.tile) << c.cell;
        // The tile's middle maps back to the same cell, so a brush over the grid hits what it shows.
        EXPECT_EQ(c.metrics.cellIndex(c.tile.center()), c.cell);
    }
}

TEST_F(StrengthGroupsGridViewTest, PairLabelsAreBoldAndAllOthersMedium)
{
    const auto grid = make(StrengthGroupsMatrix::editorMetrics);
    ASSERT_EQ(grid->cells().size(), 169U);
    EXPECT_EQ(grid->cells()[0].label, u"AA"_s);
    EXPECT_EQ(grid->cells()[1].label, u"AKs"_s);
    EXPECT_EQ(grid->cells()[13].label, u"AKo"_s);
    // The metrics give label sizes in pixels while QFont reports points; at 96 dots per inch a 12
    // pixel label would be 12 * 0.75 = 9 points.
    const double pointsPerPixel = 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    for (const auto& metrics : {StrengthGroupsMatrix::editorMetrics, StrengthGroupsMatrix::settingsPaneMetrics})
        for (const bool isPair : {true, false}) {
            const QFont font = StrengthGroupsGridView::labelFont(metrics, isPair);
            EXPECT_EQ(font.weight(), isPair ? QFont::Bold : QFont::Medium);
            EXPECT_NEAR(font.pointSizeF(), metrics.labelSize * pointsPerPixel, 1e-9);
        }
}

TEST_F(StrengthGroupsGridViewTest, IsOnePictureThatHidesItsTiles)
{
    const auto grid = make(StrengthGroupsMatrix::settingsPaneMetrics);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid.get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->text(QAccessible::Name), u"The strength groups on the grid"_s);
    EXPECT_EQ(face->role(), QAccessible::Graphic);
    EXPECT_EQ(face->childCount(), 0);
}

TEST_F(StrengthGroupsGridViewTest, NewCellsRepaintOnlyTheTilesThatChanged)
{
    const auto grid = make(StrengthGroupsMatrix::editorMetrics);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    // Lets the first full paint finish before the recorder goes on; otherwise it would be counted
    // with the two changed tiles.
    QCoreApplication::processEvents();
    PaintRecorder recorder;
    grid->installEventFilter(&recorder);

    std::vector<StrengthGroupsGridView::Cell> cells = grid->cells();
    // Cells 15 and 40 are KQs and KJo, which no bucket holds, so taking the tone of AA really
    // changes them.
    cells[15].tone = cells[0].tone;
    cells[40].tone = cells[0].tone;
    grid->setCells(cells);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }));
    EXPECT_EQ(recorder.painted, QRegion(grid->tileRect(15).toAlignedRect()) + grid->tileRect(40).toAlignedRect());

    recorder.painted = {};
    // Equal cells must schedule no paint; events are run once so that a pending update would reach
    // the recorder.
    grid->setCells(cells);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.isEmpty());
}

TEST_F(StrengthGroupsGridViewTest, RendersForALookInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const auto& [metrics, user] : {std::pair{StrengthGroupsMatrix::settingsPaneMetrics, "pane"},
                                            std::pair{StrengthGroupsMatrix::editorMetrics, "editor"}}) {
            const auto grid = make(metrics);
            for (const double ws : {1.0, 1.5}) {
                // The image is sized in device pixels while the grid paints in logical ones: at
                // 1.5 a side of 349 becomes 523.5, rounded to 524, and the device pixel ratio
                // makes the same drawing fill it.
                QImage image((QSizeF(grid->size()) * ws).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ws);
                image.fill(Palette::windowBackground.resolve(theme.appearance()));
                grid->render(&image);
                const QString file = u"strength-groups-grid-%1-%2-%3x.png"_s.arg(
                    QString::fromLatin1(user), QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
            }
        }
    }
}

} // namespace strengthgridtest
