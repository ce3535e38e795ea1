/*
 * Drives a range tools card with simulated mouse, key and context-menu events, then checks the
 * matrix model, the undo history and the card's own controls. The fixture builds the card over the
 * active seat's model and supplies its callbacks: a top percent goes to
 * TopPercentSelection::apply, a copy style is recorded in a vector, and leaving the range field
 * runs sync. The field's text and lock come from RangeField::refresh, so a test that changes the
 * model calls sync before it looks at them. undoSteps undoes and redoes the whole history to read
 * its names, newest first.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeField.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/RangeToolsCard.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/views/ranges/RangeViewTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace rangetoolscardtest {

class RangeToolsCardTest : public rangeviewtest::SpotSeatViewTest {
protected:
    void SetUp() override
    {
        SpotSeatViewTest::SetUp();
        settings.setRoundTopPercent(false);
        field = std::make_unique<RangeField>(executor, RangeField::rangeString);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 300, 100, 20);
        card = new RangeToolsCard(
            model(),
            {.field = *field,
             .topSlider = Binding<TopPercentSliderState>::of(slider),
             .onBlur = [this] { sync(); },
             .onCopy = [this](RangeStringCodec::Style style) { copied.push_back(style); },
             .onTopPercent = [this](double percent) { TopPercentSelection::apply(model(), percent, settings); }},
            theme, window.get());
        card->setGeometry(0, 0, 440, card->sizeHint().height());
        window->resize(460, 340);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        sync();
        // Drops whatever building and syncing recorded, so undoSteps lists the test's own steps.
        undo().removeAll();
    }

    void TearDown() override
    {
        // The card is a child of the window and was built on a reference to the field, so the
        // window goes first; the base class resets the session last and finds the window already
        // empty.
        window.reset();
        field.reset();
        SpotSeatViewTest::TearDown();
    }

    // What the workspace does after a change and on leaving the field.
    void sync()
    {
        field->refresh(model().composed(), !model().groups().empty(), [] { return true; });
        // A zero wait still runs pending events; the second picks up what the first one queued.
        QTest::qWait(0);
        QTest::qWait(0);
    }

    // The cast is unchecked and rests on this field having a single-line editor.
    QLineEdit* line() const { return static_cast<QLineEdit*>(card->rangeField()->editor()); }

    QPoint sliderPoint(double value) const { return rangeviewtest::sliderPointAt(*card->topSlider(), value); }

    void dragSlider(double from, double to) { rangeviewtest::dragSliderThrough(*card->topSlider(), {from, to}); }

    // Declaration order matters: the preferences are opened from the file and the settings are
    // built on the preferences, so they are made in this order and destroyed in reverse.
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> preferences = file.open();
    AppSettings settings{*preferences, [](std::optional<AppSettings::Appearance>) {}};
    std::unique_ptr<RangeField> field;
    TopPercentSliderState slider;
    std::vector<RangeStringCodec::Style> copied;
    QLineEdit* other = nullptr;
    RangeToolsCard* card = nullptr;
};

TEST_F(RangeToolsCardTest, AQuickSelectAddsItsHandsAsOnePaintAndThenOffersToRemoveThem)
{
    PushButton* pocket = card->quickSelectButton(QuickSelect::pocket);
    EXPECT_EQ(pocket->spec().help, u"Click: add pocket to the range"_s);
    QTest::mouseClick(pocket, Qt::LeftButton);
    // Row and column are equal on the diagonal of the 13 by 13 grid, where the pocket pairs stand.
    for (int pair = 0; pair < 13; ++pair)
        EXPECT_TRUE(model().isFull(pair, pair));
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Paint"_s});
    EXPECT_EQ(pocket->spec().help, u"Click: remove pocket from the range"_s);

    // Nearly full is not full.
    WeightedRange range = model().weighted();
    // 0.9999999989 falls short of 1 by 1.1e-9, so a tolerance of 1e-8 would count these pairs as
    // full and the help would still say remove.
    for (int pair = 0; pair < 13; ++pair)
        for (const int index : ClassMeta::cellCombos(pair, pair))
            range.setAt(index, 0.9999999989);
    model().applyRange(range);
    EXPECT_EQ(pocket->spec().help, u"Click: add pocket to the range"_s);

    // Indexed by the enumerator's value, so the list needs one title per quick select in the
    // enum's order.
    const std::vector<QString> titles{u"All"_s, u"Pocket"_s, u"Broadway"_s, u"Suited"_s};
    for (const QuickSelect kind : allQuickSelects)
        EXPECT_EQ(card->quickSelectButton(kind)->spec().title, titles[std::size_t(kind)]);
}

TEST_F(RangeToolsCardTest, ClearEmptiesTheRangeAndSetsTheSliderBackWithoutATopPercentStep)
{
    dragSlider(0, 25);
    EXPECT_DOUBLE_EQ(slider.percent, 25);
    EXPECT_GT(model().totalWeight(), 0);
    undo().removeAll();

    EXPECT_EQ(card->clearButton()->spec().help, u"Empty the range"_s);
    QTest::mouseClick(card->clearButton(), Qt::LeftButton);
    EXPECT_EQ(model().totalWeight(), 0);
    EXPECT_DOUBLE_EQ(slider.percent, 0);
    // If setting the slider back went through onTopPercent, a Top % step would stand here as well.
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Clear Range"_s});

    // The slider answers the user's next drag.
    dragSlider(0, 10);
    EXPECT_GT(model().totalWeight(), 0);
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Top %"_s, u"Clear Range"_s}));

    QTest::mouseClick(card->invertButton(), Qt::LeftButton);
    EXPECT_EQ(undoSteps().front(), u"Invert Range"_s);
}

TEST_F(RangeToolsCardTest, EachSliderDragIsOneTopPercentStep)
{
    EXPECT_EQ(card->topSlider()->spec().help, u"Select the strongest X% of hands (ranking chosen in Settings)"_s);
    QTest::mousePress(card->topSlider(), Qt::LeftButton, {}, sliderPoint(0));
    // Passes three values before the release, which must still fold into a single undo step.
    for (const double value : {5.0, 10.0, 20.0})
        QTest::mouseMove(card->topSlider(), sliderPoint(value));
    QTest::mouseRelease(card->topSlider(), Qt::LeftButton, {}, sliderPoint(20));
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Top %"_s});
    // Starts where the first drag left the knob; a step of the same name must not merge with the
    // one before.
    dragSlider(20, 30);
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Top %"_s, u"Top %"_s}));
}

TEST_F(RangeToolsCardTest, ATypedRangeStringIsSetByReturnOrSetAndDroppedOnLeaving)
{
    EXPECT_EQ(line()->placeholderText(), u"range string — e.g. QQ+,AKs,ATs+"_s);
    line()->setFocus();
    QTest::keyClicks(line(), u"  QQ+,AKs "_s);
    QTest::keyClick(line(), Qt::Key_Return);
    // Cell (0, 0) is AA and (0, 1) is AKs, one from each half of the typed string; the spaces
    // around it are ignored.
    EXPECT_TRUE(model().isFull(0, 0));
    EXPECT_TRUE(model().isFull(0, 1));
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Range String"_s});

    // Set on an empty field does nothing.
    line()->clear();
    // The typed space makes the text blank but not empty, and that too must add no step.
    QTest::keyClicks(line(), u" "_s);
    QTest::mouseClick(card->setButton(), Qt::LeftButton);
    EXPECT_EQ(undoSteps().size(), 1U);

    // Leaving the field gives the range's own string back.
    other->setFocus();
    sync();
    const QString shown = line()->text();
    // The range is written in its own form: the typed QQ+ comes back as three pairs.
    EXPECT_EQ(shown, u"AA,KK,QQ,AKs"_s);
    line()->setFocus();
    QTest::keyClicks(line(), u"22"_s);
    other->setFocus();
    // The 22 was never committed, so refreshing from the model puts the old string back and no
    // step is added.
    sync();
    EXPECT_EQ(line()->text(), shown);
    EXPECT_EQ(undoSteps().size(), 1U);
}

TEST_F(RangeToolsCardTest, GroupsLockTheRangeStringButNotTheQuickSelects)
{
    model().createGroup({0});
    sync();
    EXPECT_FALSE(card->rangeField()->spec().isEnabled);
    EXPECT_EQ(card->rangeField()->spec().whyDisabled, RangeToolsCard::lockedReason);
    EXPECT_TRUE(card->setButton()->isHidden());
    QTest::mouseClick(card->quickSelectButton(QuickSelect::suited), Qt::LeftButton);
    EXPECT_TRUE(model().isFull(0, 1));
}

TEST_F(RangeToolsCardTest, TheCopyMenuCopiesInBothStyles)
{
    const QPoint at = card->rangeField()->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, card->mapToGlobal(at));
    QApplication::sendEvent(card->rangeField()->parentWidget(), &event);
    ASSERT_TRUE(card->copyMenu());
    const QList<QAction*> actions = card->copyMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), u"Copy Range as Text"_s);
    EXPECT_EQ(actions[1]->text(), u"Copy as Plain Text"_s);
    actions[0]->trigger();
    actions[1]->trigger();
    EXPECT_EQ(copied, (std::vector{RangeStringCodec::Style::upi, RangeStringCodec::Style::plain}));
    card->copyMenu()->close();
}

TEST_F(RangeToolsCardTest, TheSizeLineShowsTheShareWhereItFits)
{
    struct Case {
        double combos;
        QString count, noun;
    };
    // Exactly 1 takes the singular; 0.5 is below it and still takes the plural.
    for (const Case& c : {Case{1, u"1"_s, u"combo in range"_s}, Case{0.5, u"0.5"_s, u"combos in range"_s}}) {
        const RangeSizeText size(c.combos);
        EXPECT_EQ(size.countText, c.count);
        EXPECT_EQ(size.noun, c.noun);
    }
    RangeSizeLine* line = card->sizeLine();
    // Six combos is one pocket pair, about 0.45% of the 1326 hands, so there is a share to drop
    // when the line shrinks to its minimum.
    line->setSize(RangeSizeText(6));
    line->resize(line->sizeHint());
    EXPECT_TRUE(line->showsShare());
    line->resize(line->minimumSizeHint());
    EXPECT_FALSE(line->showsShare());
}

TEST_F(RangeToolsCardTest, RendersWideAndNarrowWithAndWithoutGroups)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    QTest::mouseClick(card->quickSelectButton(QuickSelect::pocket), Qt::LeftButton);
    // Two themes, two scales, groups on and off and two widths give 16 images; the check is that
    // they are saved, not how they look.
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            for (const bool groups : {false, true}) {
                // The model lives across the loops, so groups from the pass before are removed
                // first.
                model().installGroups({});
                if (groups)
                    model().createGroup({0, 14});
                sync();
                for (const bool wide : {true, false}) {
                    // Widths grow with the workspace scale: 500 becomes 750 at 1.5 and 380 becomes
                    // 570.
                    card->resize(int((wide ? 500 : 380) * ws), card->sizeHint().height());
                    QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
                    image.fill(Palette::workspaceBackground.resolve(theme.appearance()));
                    // DrawChildren without DrawWindowBackground leaves the window background out,
                    // so the fill above serves as the backdrop.
                    card->render(&image, {}, {}, QWidget::DrawChildren);
                    const QString file = u"range-tools-%1-%2-%3-%4x.png"_s.arg(
                        wide ? u"wide"_s : u"narrow"_s, groups ? u"groups"_s : u"plain"_s, QString::fromLatin1(name),
                        QString::number(ws));
                    EXPECT_TRUE(image.save(folder.filePath(file)));
                }
            }
        }
    }
}

} // namespace rangetoolscardtest
