/*
 * Exercises the popover that sets the weight of the selected hands through its slider, text field,
 * preset buttons and Remove button, against a live range model and undo stack. A typical test
 * weighs a cell, opens the popover on it, works the controls and then reads the weights, the field
 * and the undo steps. The model holds weights from 0 to 1 while the popover speaks in percent, so
 * 60 on the slider is 0.6 in the range. weigh() empties the undo stack, so the steps found later
 * come from what followed it.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/WeightPopover.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/views/ranges/RangeViewTestSupport.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace weightpopovertest {

using Cell = ClassMeta::Cell;

// Row first, then column: both begin at the ace, so {0, 0} is the pair and {0, 1} is AKs.
constexpr Cell aces{0, 0};
constexpr Cell aceKingSuited{0, 1};

class WeightPopoverTest : public rangeviewtest::SpotSeatViewTest {
protected:
    void SetUp() override
    {
        SpotSeatViewTest::SetUp();
        window->resize(400, 300);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The combinations of a cell at the given weights, in the cell's combination order; the
    // undo stack emptied afterwards.
    void weigh(const Cell& cell, const std::vector<double>& weights)
    {
        WeightedRange range = model().weighted();
        const ClassCombos& combos = ClassMeta::cellCombos(cell.row, cell.col);
        // Weights go in by position. Combinations past the end of the list keep what they had, and
        // the list must not be longer than the cell's count: six for a pair, four for a suited
        // hand.
        for (std::size_t i = 0; i < weights.size(); ++i)
            range.setAt(combos.index[i], weights[i]);
        model().applyRange(range);
        undo().removeAll();
    }

    // Reads the range itself rather than the popover, so a control that moves without writing to
    // the model is noticed.
    std::vector<double> weights(const Cell& cell) const
    {
        std::vector<double> out;
        const ClassCombos& combos = ClassMeta::cellCombos(cell.row, cell.col);
        for (int i = 0; i < combos.size; ++i)
            out.push_back(session->activeModel().weighted().weightAt(combos.index[i]));
        return out;
    }

    // The window is the popover's parent and owns it. An earlier popover isn't deleted here, so
    // tests that open several delete each one before the next; the count of closings starts over
    // at 0.
    WeightPopover* open(std::vector<Cell> cells)
    {
        closed = 0;
        popover = new WeightPopover(
            model(), std::move(cells), *session, [this] { ++closed; }, theme, window.get());
        popover->move(0, 0);
        popover->show();
        return popover;
    }

    QPoint sliderPoint(double value) const { return rangeviewtest::sliderPointAt(*popover->slider(), value); }

    // Goes by way of the midpoint, so a drag from 50 to 70 also visits 60 and has a value between
    // its ends.
    void dragSlider(double from, double to)
    {
        rangeviewtest::dragSliderThrough(*popover->slider(), {from, (from + to) / 2, to});
    }

    void type(const QString& text)
    {
        auto* line = static_cast<QLineEdit*>(popover->field()->editor());
        line->setFocus();
        // With everything selected, the first key replaces the old text instead of adding to it;
        // Return then commits.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }

    QString fieldShows() const { return static_cast<QLineEdit*>(popover->field()->editor())->text(); }

    void clickPreset(int index) { QTest::mouseClick(popover->presetButton(index), Qt::LeftButton); }

    WeightPopover* popover = nullptr;
    int closed = 0;
};

TEST(WeightPopoverText, FieldShowsThePercentWithoutItsSign)
{
    // 12.25 is exact in binary, so it is a true tie and must go up to 12.3, where half-to-even
    // would give 12.2. A weight of 0.04 would round to 0.0, so it reads <0.1 to stay distinct from
    // a real zero.
    const std::vector<std::pair<double, QString>> cases{{25, u"25"_s}, {33.333, u"33.3"_s}, {100, u"100"_s},
                                                        {0, u"0"_s},   {0.04, u"<0.1"_s},   {12.25, u"12.3"_s}};
    for (const auto& [percent, text] : cases)
        EXPECT_EQ(WeightPopover::fieldText(percent), text) << percent;
}

TEST_F(WeightPopoverTest, OpensOnTheMeanWeightAndASliderDragSetsEveryCombination)
{
    weigh(aceKingSuited, {1, 1, 0, 0});
    open({aceKingSuited});
    // The mean of 1, 1, 0 and 0 is 0.5, shown as 50. Opening alone must record no undo step.
    EXPECT_DOUBLE_EQ(popover->weight(), 50);
    EXPECT_EQ(fieldShows(), u"50"_s);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(popover->handsText(), u"AKs"_s);
    EXPECT_EQ(popover->combosText(), u"2 combos"_s);

    dragSlider(50, 60);
    // The drag replaces the uneven weights with one flat value, including the two combinations
    // that were at 0.
    EXPECT_EQ(weights(aceKingSuited), (std::vector<double>{0.6, 0.6, 0.6, 0.6}));
    EXPECT_EQ(fieldShows(), u"60"_s);
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Frequency"_s});
}

TEST_F(WeightPopoverTest, TypedPercentsCommitHeldToTheRangeOrGiveTheTextBack)
{
    struct Case {
        QString typed;
        std::optional<double> weight; // none: the range stays as it was
        QString shows;
    };
    // Numbers outside the range are held to 0 or 100, blanks around a number are ignored and
    // exponents are read, so 1e1 is 10. Text that isn't wholly a number, even 42%, changes nothing
    // and the field goes back to 75.
    const std::vector<Case> cases{
        {u"150"_s, 1.0, u"100"_s},         {u"-3"_s, 0.0, u"0"_s},
        {u" 42 "_s, 0.42, u"42"_s},        {u"1e1"_s, 0.1, u"10"_s},
        {u"abc"_s, std::nullopt, u"75"_s}, {u"42%"_s, std::nullopt, u"75"_s},
    };
    for (const Case& c : cases) {
        weigh(aces, {0.75, 0.75, 0.75, 0.75, 0.75, 0.75});
        open({aces});
        type(c.typed);
        EXPECT_EQ(fieldShows(), c.shows) << c.typed.toStdString();
        EXPECT_DOUBLE_EQ(weights(aces).front(), c.weight.value_or(0.75)) << c.typed.toStdString();
        // A rejected entry must leave no undo step. The stack was emptied at the top of this pass,
        // so an earlier case can't account for one.
        EXPECT_EQ(undo().canUndo(), c.weight.has_value()) << c.typed.toStdString();
        delete popover;
    }

    // The number is read the same whatever the locale.
    const QLocale before;
    // Qt's default locale and the C runtime's are separate settings, so both are changed. On a
    // system without de_DE.UTF-8, setlocale returns null and the C side stays as it was.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    weigh(aces, {0.75, 0.75, 0.75, 0.75, 0.75, 0.75});
    open({aces});
    type(u"1e1"_s);
    // Both settings are put back before the check, so later tests in the same process don't
    // inherit German number rules.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(weights(aces).front(), 0.1);
}

TEST_F(WeightPopoverTest, ChangesAreOneStepUntilASliderDragEnds)
{
    open({aces});
    clickPreset(0);
    clickPreset(1);
    clickPreset(3);
    dragSlider(50, 70);
    // Three preset clicks and a whole drag coalesce into one step, and the weight is the drag's
    // last value, 70 percent.
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Frequency"_s});
    EXPECT_DOUBLE_EQ(weights(aces).front(), 0.7);

    // The end of the drag closed that run, so this click, which sets 33 percent, must start a
    // second step.
    clickPreset(2);
    EXPECT_DOUBLE_EQ(weights(aces).front(), 0.33);
    EXPECT_EQ(fieldShows(), u"33"_s);
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Frequency"_s, u"Frequency"_s}));

    // Leaving the screen ends the run too.
    popover->hide();
    EXPECT_FALSE(model().lastCoalesceKey().has_value());
}

TEST_F(WeightPopoverTest, RemoveIsItsOwnStepAndEndsASelectionOfSeveralHands)
{
    open({aces});
    EXPECT_EQ(popover->removeButton()->spec().title, u"Remove Hand"_s);
    EXPECT_EQ(popover->removeButton()->spec().help, u"Set this hand's frequency to 0"_s);
    delete popover;

    const std::vector<Cell> five{{0, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 3}};
    model().setSelection(five, true);
    weigh(aces, {1, 1, 1, 1, 1, 1});
    // Kept as a copy, so the group's cells can be compared after the undo with what they were
    // before the removal.
    const RangeGroup group = model().createGroup({0, 1});
    // The group was made after weigh() had emptied the stack, so it is emptied again to leave the
    // removal as the sole step.
    undo().removeAll();
    open(five);
    EXPECT_EQ(popover->handsText(), u"5 hands"_s);
    EXPECT_EQ(popover->removeButton()->spec().title, u"Remove Hands"_s);
    QTest::mouseClick(popover->removeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(model().selectedCells().empty());
    EXPECT_EQ(model().cellState(0, 0).weightedCount, 0);
    // One step carries both the weights and the group's membership; the single undo below has to
    // restore the two together.
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Remove Hands"_s});

    // Undo gives the group its hands back.
    undo().undo();
    ASSERT_EQ(model().groups().size(), 1U);
    EXPECT_EQ(model().groups().front().cells, group.cells);
    EXPECT_TRUE(model().isFull(0, 0));
}

TEST_F(WeightPopoverTest, LockedHandsStayAsTheyWereWhileThePopoverMoves)
{
    weigh(aces, {1, 1, 1, 1, 1, 1});
    const RangeGroup group = model().createGroup({0});
    model().setLocked(true, group.id);
    undo().removeAll();
    const std::vector<Cell> selection{{0, 0}};
    open(selection);

    clickPreset(0);
    dragSlider(10, 40);
    // The slider and field follow the mouse although the model refuses the change: the popover
    // shows 40 while the aces stay at full weight. The refusal is reported by paintRefusal(),
    // which names the locked group.
    EXPECT_DOUBLE_EQ(popover->weight(), 40);
    EXPECT_EQ(fieldShows(), u"40"_s);
    QTest::mouseClick(popover->removeButton(), Qt::LeftButton);
    // Remove closes the popover even when the lock keeps it from removing anything.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(model().isFull(0, 0));
    EXPECT_FALSE(undo().canUndo());
    ASSERT_TRUE(model().paintRefusal().has_value());
    EXPECT_EQ(model().paintRefusal()->groupName, group.name);
}

TEST_F(WeightPopoverTest, CountsOnlyTheLiveCombinations)
{
    weigh(aceKingSuited, {1, 1, 1, 1});
    // AKs has four combinations, one for each suit; the dead ace of spades rules out one of them
    // and leaves 3.
    session->setDeadCards({"As"});
    open({aceKingSuited});
    EXPECT_EQ(popover->combosText(), u"3 combos"_s);
}

TEST_F(WeightPopoverTest, RendersForALookInBothAppearancesAndTwoScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    weigh(aceKingSuited, {1, 1, 0.5, 0.5});
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            for (const bool several : {false, true}) {
                open(several ? std::vector<Cell>{aces, aceKingSuited, {1, 1}} : std::vector<Cell>{aceKingSuited});
                popover->adjustSize();
                // The workspace scale enlarges the widgets themselves, so at 1.5 the least width
                // is 316 * 1.5 = 474, and the image below takes the popover's own size without a
                // device pixel ratio.
                EXPECT_GE(popover->width(), qRound(316 * ws));
                QImage image(popover->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Palette::surface.resolve(theme.appearance()));
                // Without DrawWindowBackground the popover's own background isn't painted in, so
                // the surface colour filled in above stands behind the controls.
                popover->render(&image, {}, {}, QWidget::DrawChildren);
                // A button narrower than its size hint would have too little room for its label.
                for (int i = 0; i < int(WeightPopover::presets.size()); ++i)
                    EXPECT_GE(popover->presetButton(i)->width(), popover->presetButton(i)->sizeHint().width());
                const QString file = u"weight-popover-%1-%2-%3x.png"_s.arg(
                    several ? u"three"_s : u"one"_s, QString::fromLatin1(name), QString::number(ws));
                EXPECT_TRUE(image.save(folder.filePath(file)));
                // The window would otherwise keep every popover of the eight passes until it is
                // destroyed.
                delete popover;
            }
        }
    }
}

} // namespace weightpopovertest
