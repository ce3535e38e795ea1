// Renders the Analysis rows of every hue, level and filter, equity results (exact, estimate,
// out of date) and 13 × 13 grids in the three colour modes and by strength, in light and dark at
// two workspace scales, to PNG files under the build folder for a developer to look at. Nothing
// here compares pixels.

#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "Corvane/components/poker/EquityResultView.h"
#include "Corvane/components/poker/GridCell.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "CorvaneCore/ranges/RangeCell.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace value_sheet_tests {

class ValueSheet : public GuiTest {};

using Tier = AnalysisRowHue::Tier;

// Sets the five fields that the sheet varies most and leaves the others at the defaults of
// `AnalysisRow::Spec`. Callers that need a fold, a filter, muting or no bar change the returned
// copy before adding it to the list.
AnalysisRow::Spec row(QString name, double share, double combos, AnalysisRowHue hue, int level = 0)
{
    AnalysisRow::Spec spec;
    spec.name = std::move(name);
    spec.share = share;
    spec.combos = combos;
    spec.hue = hue;
    spec.level = level;
    return spec;
}

// The order here is the order of the rows from top to bottom on the sheet. Ordinary sections come
// first, then each filter, then inputs at or beyond the limits.
std::vector<AnalysisRow::Spec> rowSpecs()
{
    std::vector<AnalysisRow::Spec> specs;
    AnalysisRow::Spec made = row(u"Made hands"_s, 38.2, 210.5, Tier::made3);
    made.fold = AnalysisRow::Fold::open;
    made.foldHint = u"Alt-click: every section"_s;
    specs.push_back(made);
    specs.push_back(row(u"Top pair"_s, 18.4, 101, Tier::made2, 1));
    specs.push_back(row(u"Top pair, good kicker"_s, 9.1, 50, Tier::made2, 2));
    specs.push_back(row(u"Second pair"_s, 7.7, 42.5, Tier::made1, 1));
    AnalysisRow::Spec draws = row(u"Draws"_s, 22.6, 124, Tier::draw);
    draws.fold = AnalysisRow::Fold::folded;
    specs.push_back(draws);
    AnalysisRow::Spec kept = row(u"Flush draw"_s, 11.3, 62, Tier::draw, 1);
    kept.filter = StatFilterMode::keep;
    specs.push_back(kept);
    AnalysisRow::Spec deleted = row(u"Gutshot"_s, 5.2, 28.5, Tier::draw, 1);
    deleted.filter = StatFilterMode::delete_;
    specs.push_back(deleted);
    AnalysisRow::Spec deletedTop = row(u"Overcards"_s, 14.9, 82, Tier::noMade);
    deletedTop.filter = StatFilterMode::delete_;
    specs.push_back(deletedTop);
    AnalysisRow::Spec mutedTop = row(u"Board plays"_s, 0.4, 2, Tier::noMade);
    mutedTop.muted = true;
    specs.push_back(mutedTop);
    // The share falls by 7 and the combos by 37 at each step, giving 30, 23, 16 and 9 percent with
    // 160, 123, 86 and 49 combos. The second argument of `strength` is the number of groups, so it
    // has to match the loop's limit.
    for (int i = 0; i < 4; ++i)
        specs.push_back(row(u"Strength group "_s + QString::number(i + 1), 30.0 - 7 * i, 160 - 37 * i,
                            AnalysisRowHue::strength(i, 4)));
    // The next three rows hold a share of zero, one above 100 and one below zero, so the picture
    // shows what the bar and the figures do at and outside the normal range.
    specs.push_back(row(u"Nothing at all"_s, 0, 0, Tier::noMade));
    specs.push_back(row(u"Any two cards"_s, 140, 123456.7, Tier::made3));
    specs.push_back(row(u"A negative share"_s, -5, 1, Tier::made1));
    AnalysisRow::Spec bare = row(u"No bar"_s, 12, 6.5, Tier::made2);
    bare.showsBar = false;
    specs.push_back(bare);
    AnalysisRow::Spec cut =
        row(u"Two overcards with a backdoor flush draw and a gutshot to the nuts"_s, 2.3, 12.5, Tier::draw);
    cut.filter = StatFilterMode::keep;
    specs.push_back(cut);
    return specs;
}

// Win, tie and loss add up to 100 in each case, for example 44.2 + 6.8 + 49 for the estimate. Each
// later case starts as a copy of an earlier one, so a change to `exact` or `estimate` also reaches
// the cases copied from it unless they set that field again.
std::vector<std::pair<QString, EquityResultView::Spec>> resultSpecs()
{
    using Hero = EquityResultView::Hero;
    EquityResultView::Spec exact;
    exact.equity = 62.46;
    exact.win = 60.04;
    exact.tie = 4.93;
    exact.loss = 35.03;
    exact.hero = Hero::hand(HandCombo(Card(Rank::ace, Suit::spades), Card(Rank::king, Suit::hearts)));
    exact.villain = u"Villain 1"_s;
    exact.villainCombos = 1;
    EquityResultView::Spec estimate = exact;
    estimate.method = NumberFormat::EquityMethod::estimate;
    estimate.runs = 20000;
    estimate.hero = Hero::range(182);
    // The tags in this name show whether the view prints them as typed or takes them as
    // formatting.
    estimate.villain = u"Villain 2 · <b>Alex</b>"_s;
    estimate.villainCombos = 311.5;
    estimate.equity = 47.6;
    estimate.win = 44.2;
    estimate.tie = 6.8;
    estimate.loss = 49;
    EquityResultView::Spec stale = estimate;
    stale.isOutOfDate = true;
    EquityResultView::Spec staleHand = exact;
    staleHand.isOutOfDate = true;
    // At one decimal 99.97 would round to 100.0 and 0.03 to 0.0, although neither side is certain.
    // This case shows how the view words such a result.
    EquityResultView::Spec lopsided = exact;
    lopsided.equity = 99.97;
    lopsided.win = 99.97;
    lopsided.tie = 0;
    lopsided.loss = 0.03;
    return {{u"exact, a hand"_s, exact},
            {u"estimate, a range"_s, estimate},
            {u"out of date, a range"_s, stale},
            {u"out of date, a hand"_s, staleHand},
            {u"near the limit"_s, lopsided}};
}

// A realistic range: weight by the class's equity against a random hand, mixed at the edges.
double rangeWeight(const std::string& label)
{
    const double equity = HandRanking::valueOf(HandRanking::equityVsRandomEquity(), label);
    // The first threshold that is met decides, so the limits must stay in falling order. An equity
    // of 53 fails the test for 56, passes the one for 52 and gets weight 0.5; anything under 49
    // gets 0 and counts as out of range.
    return equity >= 56 ? 1 : equity >= 52 ? 0.5 : equity >= 49 ? 0.25 : 0;
}

enum class GridLook { byType, soft, neutral, strength };

// Everything comes from the cell's position, its label and the look, with nothing random, so a
// repaint or another run gives the same picture. Later assignments overwrite earlier ones, which
// makes the order of the steps matter.
GridCell::Spec gridSpec(const RangeCell& cell, GridLook look, double cellHeight, double scale)
{
    GridCell::Spec spec;
    const std::string label = cell.label();
    spec.label = QString::fromStdString(label);
    spec.kind = cell.isPair() ? CellKind::pair : cell.isSuited() ? CellKind::suited : CellKind::offsuit;
    spec.weight = rangeWeight(label);
    spec.inRange = spec.weight > 0;
    // The count follows the weight: a class of twelve combos at weight 0.5 shows 6, and a class
    // outside the range shows 0.
    spec.count = NumberFormat::number(spec.weight * cell.totalCombos()).toQString();
    spec.tone = look == GridLook::soft ? GridCell::Tone::soft : GridCell::Tone::strong;
    spec.hue = look == GridLook::neutral ? GridCell::Hue::neutral() : GridCell::Hue::byType();
    spec.cellHeight = cellHeight;
    spec.scale = scale;
    const int index = cell.classIndex();
    // The king's classes under the dead king of spades and heart, suited aces in a group.
    spec.isDead = label == "KK" || label == "KQs" || label == "K9o";
    // This has to follow the general hue above, which it replaces. It takes columns 9 to 12 of the
    // top row, four cells over three groups, so at least two of them share a group.
    if (look == GridLook::byType && cell.row == 0 && cell.isSuited() && cell.col > 8)
        spec.hue = GridCell::Hue::group(index % 3);
    if (look == GridLook::strength) {
        static constexpr std::array strengths = GridCell::allStrengths;
        // Multiplying by 7 before taking the remainder scatters the strengths: indexes 1, 2, 3, 4
        // and 5 pick positions 2, 4, 1, 3 and 0. Any five indexes in a row use all five positions,
        // and `allStrengths` must hold at least five entries.
        spec.display = GridCell::Display::strength(strengths[std::size_t(index * 7 % 5)]);
        if (index % 11 == 0)
            spec.filter = GridCell::FilterLook::partial(0.4);
    } else if (look == GridLook::soft) {
        // The first matching test wins, so index 45 becomes a ghost and never reaches the later
        // tests. The partial looks run through four fractions: indexes 4, 13, 22 and 31 give 0,
        // 0.25, 0.5 and 0.75.
        if (index % 9 == 0)
            spec.filter = GridCell::FilterLook::ghost();
        else if (index % 9 == 4)
            spec.filter = GridCell::FilterLook::partial(double(index % 4) / 4);
        else if (!spec.inRange && index % 5 == 0)
            spec.filter = GridCell::FilterLook::outOfRange();
        else if (index % 13 == 3)
            spec.filter = GridCell::FilterLook::deleted();
    }
    spec.isHovered = label == "JTs";
    // Selects three neighbours, the pair on the diagonal and the two cells to its right, so the
    // sheet shows a selection that spans several cells.
    spec.isSelected = cell.row == 2 && cell.col >= 2 && cell.col <= 4;
    if (label == "99" || label == "88")
        spec.groupRing = 1;
    spec.stickyRing = label == "AQo";
    if (look == GridLook::neutral && cell.row > 9)
        spec.fade = 0.35;
    return spec;
}

// A grid that paints its 169 cells in one widget, as the range grid does.
class SampleGrid : public QWidget {
public:
    SampleGrid(GridLook look, double scale, const Theme& theme) : mLook(look), mScale(scale), mTheme(theme)
    {
        // Each cell brings one gap with it, the last column and row included. At scale 1 the cells
        // are 41.6 by 32 with a gap of 2, so the widget is 566.8 by 442, rounded to 567 by 442.
        // The scale is already set here, as members are initialised before the body runs.
        setFixedSize(QSizeF(13 * (cellWidth() + gap()), 13 * (cellHeight() + gap())).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int row = 0; row < 13; ++row)
            for (int col = 0; col < 13; ++col) {
                // Positions stay fractional: at scale 1 the second column starts at 43.6. Rounding
                // each cell on its own would make the gaps uneven.
                const QRectF rect(col * (cellWidth() + gap()), row * (cellHeight() + gap()), cellWidth(), cellHeight());
                GridCell::paint(painter, rect, gridSpec(RangeCell{row, col, 0}, mLook, cellHeight(), mScale),
                                mTheme.appearance());
            }
    }

private:
    double cellHeight() const { return 32 * mScale; }
    double cellWidth() const { return 1.3 * cellHeight(); }
    double gap() const { return 2 * mScale; }

    GridLook mLook;
    double mScale;
    // Held by reference, so the theme must outlive the widget.
    const Theme& mTheme;
};

// The layout makes the label and the content children of the box, but the box itself has no parent
// yet. The caller must put it in a layout to give it an owner. The stretch at the end keeps a
// short result at the top of a tall grid row.
QWidget* captioned(QWidget* content, const QString& caption, const Theme& theme)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(new MacControlLabel(caption, std::nullopt, theme));
    stack->addWidget(content, 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addStretch();
    return box;
}

// Lays the sheet out, shows it and writes it at twice the pixels, as on a high-density screen.
void write(WindowBackdrop& sheet, const QString& name, ThemeMode mode, double scale)
{
    // `mkpath` with "." creates the folder itself along with its parents, and succeeds if it is
    // already there. A failed assertion leaves only this function, so the test still goes on to
    // the next sheet.
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    sheet.resize(sheet.sizeHint());
    ASSERT_NO_FATAL_FAILURE(showActive(sheet));
    QApplication::processEvents();
    // The name carries sheet, mode and scale, as in analysis-rows-dark-ws1.5.png, which keeps the
    // twelve pictures of a run apart. A second run writes over the first.
    const QString file = folder.filePath(
        u"%1-%2-ws%3.png"_s.arg(name, mode == ThemeMode::dark ? u"dark"_s : u"light"_s, QString::number(scale)));
    // The image has twice the sheet's pixels in each direction, and the ratio of 2 lets `render`
    // keep working in the sheet's own units. Without the ratio the sheet would fill only the upper
    // left quarter.
    QImage image(sheet.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    sheet.render(&image);
    EXPECT_TRUE(image.save(file));
}

TEST_F(ValueSheet, RendersRowsResultsAndGrids)
{
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(scale);
            // Declared outside the three blocks, so each sheet and the widgets that refer to the
            // theme are destroyed before it.
            Theme theme(mode);
            {
                WindowBackdrop sheet(theme);
                (new WorkspaceContext(&sheet))->setScale(scale);
                auto* column = new QVBoxLayout(&sheet);
                column->setContentsMargins(24, 24, 24, 24);
                column->setSpacing(2);
                for (const AnalysisRow::Spec& spec : rowSpecs()) {
                    auto* made = new AnalysisRow(
                        spec, [] {}, [] {}, std::nullopt, theme);
                    made->setFixedWidth(int(340 * scale));
                    column->addWidget(made);
                }
                write(sheet, u"analysis-rows"_s, mode, scale);
            }
            {
                WindowBackdrop sheet(theme);
                (new WorkspaceContext(&sheet))->setScale(scale);
                auto* grid = new QGridLayout(&sheet);
                grid->setContentsMargins(24, 24, 24, 24);
                grid->setSpacing(int(24 * scale));
                int at = 0;
                for (const auto& [caption, spec] : resultSpecs()) {
                    auto* view = new EquityResultView(spec, std::nullopt, theme);
                    view->setFixedWidth(int(260 * scale));
                    // Three results to a row: the five cases fill the first row and two places of
                    // the second.
                    grid->addWidget(captioned(view, caption, theme), at / 3, at % 3, Qt::AlignTop);
                    ++at;
                }
                write(sheet, u"equity-results"_s, mode, scale);
            }
            {
                // This sheet has no `WorkspaceContext`; each `SampleGrid` gets the scale through
                // its constructor.
                WindowBackdrop sheet(theme);
                auto* grid = new QGridLayout(&sheet);
                grid->setContentsMargins(24, 24, 24, 24);
                grid->setSpacing(24);
                const std::array<std::pair<GridLook, QString>, 4> looks{{{GridLook::byType, u"By type"_s},
                                                                         {GridLook::soft, u"Soft, with filters"_s},
                                                                         {GridLook::neutral, u"Neutral, faded"_s},
                                                                         {GridLook::strength, u"By strength"_s}}};
                for (std::size_t i = 0; i < looks.size(); ++i)
                    grid->addWidget(captioned(new SampleGrid(looks[i].first, scale, theme), looks[i].second, theme),
                                    int(i / 2), int(i % 2));
                write(sheet, u"range-grid"_s, mode, scale);
            }
        }
    }
}

} // namespace value_sheet_tests
