/*
 * Checks the editors inside an open group card: the frequency's field, presets and slider, and the
 * suit chips with their scope control. The tests send mouse and key events to these widgets, then
 * compare the group in the model, what the widgets show and the undo steps. A frequency is a
 * fraction from 0 to 1 in the model and a percentage in the widgets. The undo history is shared by
 * all the edits, so it is emptied after preparations that must not be counted. The last two tests
 * look at the layout: how it changes with the width, and that it comes to rest.
 */
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/views/ranges/GroupEditors.h"
#include "tests/Corvane/views/ranges/GroupsTestSupport.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace groupeditorstest {

using State = SuitChip::State;

// One open group's card, its undo history empty.
class GroupEditorsTest : public groupstest::GroupsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it provides the model and the view. The group is
        // opened before layOut() so that its editors have been placed by the time a test clicks on
        // them.
        GroupsFixture::SetUp();
        id = addGroups(1).front();
        model().setOpenGroup(id);
        layOut();
    }

    // These look the widgets up on every call and keep no pointers, as the editors exist only
    // while the card is open. The group must be open whenever they are used.
    GroupCardView& open() { return card(id); }
    GroupFrequencyEditor& frequency() { return *open().frequencyEditor(); }
    GroupSuitRuleEditor& suits() { return *open().suitEditor(); }
    QLineEdit* field() { return qobject_cast<QLineEdit*>(frequency().field()->editor()); }

    // Leaves the text uncommitted. With everything selected, the first key replaces the old value
    // instead of adding to it.
    void type(const QString& text)
    {
        QLineEdit* editor = field();
        QTest::mouseClick(editor, Qt::LeftButton);
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    // The slider's point for a value, on its track's centre line.
    QPoint sliderPoint(double value)
    {
        MacSlider* slider = frequency().slider();
        const QRectF track = slider->trackRect();
        const double knob = slider->knobRect().width();
        // The knob's centre travels from half a knob inside the left end to half a knob inside the
        // right, so the way is the track less one knob. On a track 120 wide with a knob of 20, the
        // value 50 lies at 10 + 0.5 * 100 = 60 from the left.
        return QPointF(track.left() + knob / 2 + value / 100 * (track.width() - knob), track.center().y()).toPoint();
    }

    // The halfway point gives the drag more than one move, so that a test can tell whether the
    // changes made on the way join into one undo step.
    void slide(double from, double to)
    {
        MacSlider* slider = frequency().slider();
        QTest::mousePress(slider, Qt::LeftButton, {}, sliderPoint(from));
        QTest::mouseMove(slider, sliderPoint((from + to) / 2));
        QTest::mouseMove(slider, sliderPoint(to));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, sliderPoint(to));
    }

    // Puts a default rule with the given scope in place and empties the history, so that only the
    // clicks that follow are counted.
    void setRule(SuitRuleScope scope)
    {
        SuitRule rule;
        rule.scope = scope;
        model().setSuitRule(rule, id);
        undo().removeAll();
    }

    // Indexed by the suit's raw value, which runs spades, hearts, diamonds, clubs, the order of
    // the expected arrays.
    std::array<State, 4> states()
    {
        std::array<State, 4> shown{};
        for (const Suit suit : allSuits)
            shown[std::size_t(rawValue(suit))] = suits().chip(suit)->state();
        return shown;
    }

    Uuid id;
};

TEST_F(GroupEditorsTest, ATypedFrequencyCountsOnReturnOnly)
{
    struct Case {
        QString typed;
        double frequency; // what the group has after Return
        QString shown;
        std::size_t steps;
    };
    model().setGroupFrequency(0.4, id);
    undo().removeAll();
    // Numbers out of range are clamped: 150 becomes 1 and -5 becomes 0. Blanks around a number and
    // exponents are accepted, so 1e1 is 10 percent, or 0.1. Text that is no plain number, 50%
    // included, puts the old value back and leaves no undo step.
    const Case cases[] = {
        {u"150"_s, 1, u"100"_s, 1},  {u"-5"_s, 0, u"0"_s, 1},     {u"12.5"_s, 0.125, u"12.5"_s, 1},
        {u"50%"_s, 0.4, u"40"_s, 0}, {u"abc"_s, 0.4, u"40"_s, 0}, {u" 1e1 "_s, 0.1, u"10"_s, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed.toStdString());
        // Each case starts from 0.4, which none of the accepted entries gives, so a 40 in the
        // field afterwards means that the entry was refused.
        model().setGroupFrequency(0.4, id);
        undo().removeAll();
        type(test.typed);
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_DOUBLE_EQ(group(id).frequency, test.frequency);
        EXPECT_EQ(field()->text(), test.shown);
        // Return gives up the keyboard focus even when the text was refused.
        EXPECT_FALSE(field()->hasFocus());
        EXPECT_EQ(undoSteps().size(), test.steps);
        if (test.steps == 1) {
            EXPECT_EQ(undo().undoActionName(), u"Group Frequency"_s);
        }
    }

    // Typed, then a click elsewhere, or Esc: nothing changes and the text comes back.
    model().setGroupFrequency(0.4, id);
    type(u"70"_s);
    // Lands on the card near its bottom left corner, outside the field. Losing the focus drops the
    // typed value here, whereas a group's name is committed by a click elsewhere.
    QTest::mouseClick(&open(), Qt::LeftButton, {}, QPoint(2, open().height() - 2));
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.4);
    EXPECT_EQ(field()->text(), u"40"_s);
    type(u"70"_s);
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.4);
    EXPECT_EQ(field()->text(), u"40"_s);
    EXPECT_FALSE(field()->hasFocus());
}

TEST_F(GroupEditorsTest, ThePresetsAndTheFieldText)
{
    const QList<PushButton*>& presets = frequency().presets();
    ASSERT_EQ(presets.size(), 6);
    QStringList titles;
    for (const PushButton* preset : presets)
        titles << preset->spec().title;
    EXPECT_EQ(titles, (QStringList{u"10%"_s, u"25%"_s, u"33%"_s, u"50%"_s, u"75%"_s, u"100%"_s}));
    EXPECT_EQ(presets[2]->spec().help, u"Set frequency to 33%"_s);
    QTest::mouseClick(presets[2], Qt::LeftButton);
    // The preset sets 0.33 itself and not a third, which the field would show as 33.3.
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.33);
    EXPECT_EQ(open().line().frequency, u"33%"_s);
    EXPECT_EQ(field()->text(), u"33"_s);
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Group Frequency"_s});

    EXPECT_EQ(GroupFrequencyEditor::fieldText(1.0 / 3), u"33.3"_s);
    EXPECT_EQ(GroupFrequencyEditor::fieldText(0), u"0"_s);
    // This is 0.02 percent, which would read as zero at one decimal. The field marks it as less
    // than 0.1, so a tiny frequency can be told from none.
    EXPECT_EQ(GroupFrequencyEditor::fieldText(0.0002), u"<0.1"_s);
}

TEST_F(GroupEditorsTest, EverySliderDragIsOneStep)
{
    model().setGroupFrequency(0.2, id);
    undo().removeAll();
    slide(20, 60);
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.6);
    EXPECT_EQ(field()->text(), u"60"_s);
    // With no coalesce key left after the release, the next drag cannot merge into this step. The
    // count of 2 below depends on it.
    EXPECT_EQ(model().lastCoalesceKey(), std::nullopt);
    EXPECT_EQ(undoSteps(), std::vector<QString>{u"Group Frequency"_s});
    slide(60, 80);
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.8);
    EXPECT_EQ(undoSteps().size(), 2u);
    // Each undo takes back a whole drag, from 0.8 to 0.6 and then to 0.2, without stopping at the
    // halfway values 0.7 and 0.4.
    undo().undo();
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.6);
    undo().undo();
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.2);
    // The slider follows the undo as well, in percent.
    EXPECT_EQ(frequency().slider()->spec().value, 20);

    // Each arrow key on the slider is a step of its own.
    undo().removeAll();
    QTest::keyClick(frequency().slider(), Qt::Key_Right);
    QTest::keyClick(frequency().slider(), Qt::Key_Right);
    // A key press moves the value by 1 percent, so two presses take 0.2 to 0.22.
    EXPECT_DOUBLE_EQ(group(id).frequency, 0.22);
    EXPECT_EQ(undoSteps().size(), 2u);
}

TEST_F(GroupEditorsTest, SuitChipsKeepWithALeftClickAndRuleOutWithTheRightOrMeta)
{
    struct Step {
        Suit suit;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        std::array<State, 4> after; // spades, hearts, diamonds, clubs
        bool changes;
    };
    const State n = State::neutral;
    const State k = State::kept;
    const State x = State::ruledOut;
    struct Case {
        SuitRuleScope scope;
        std::vector<Step> steps;
    };
    // The steps of a case build on one another. With contains, a left click keeps a suit, a right
    // click turns the kept suit straight to ruled out, and a second right click makes it neutral.
    // Meta with the left button acts as the right one. With excludes, the left button switches
    // between ruled out and neutral, and a right click on a neutral chip changes nothing.
    const Case cases[] = {
        {SuitRuleScope::contains,
         {{Suit::hearts, Qt::LeftButton, {}, {n, k, n, n}, true},
          {Suit::hearts, Qt::RightButton, {}, {n, x, n, n}, true},
          {Suit::hearts, Qt::RightButton, {}, {n, n, n, n}, true},
          {Suit::clubs, Qt::LeftButton, Qt::MetaModifier, {n, n, n, x}, true},
          {Suit::clubs, Qt::LeftButton, {}, {n, n, n, k}, true}}},
        {SuitRuleScope::excludes,
         {{Suit::spades, Qt::LeftButton, {}, {x, n, n, n}, true},
          {Suit::spades, Qt::LeftButton, {}, {n, n, n, n}, true},
          {Suit::spades, Qt::RightButton, {}, {n, n, n, n}, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.scope));
        setRule(test.scope);
        std::size_t steps = 0;
        for (const Step& step : test.steps) {
            SCOPED_TRACE(rawValue(step.suit));
            QTest::mouseClick(suits().chip(step.suit), step.button, step.modifiers);
            EXPECT_EQ(states(), step.after);
            // The bool adds 0 or 1, so a click that changes nothing must leave the number of undo
            // steps as it was.
            steps += step.changes;
            const std::vector<QString> names = undoSteps();
            EXPECT_EQ(names.size(), steps);
            if (!names.empty()) {
                EXPECT_EQ(names.front(), u"Suit Rule"_s);
            }
        }
    }
}

TEST_F(GroupEditorsTest, KeptSuitsWearTheirDeckColoursAndALockedGroupRefusesClicks)
{
    // Keeps all four suits, so that the ink checked below is that of the kept state. Hearts and
    // diamonds share one colour until the deck is switched.
    for (const Suit suit : allSuits)
        QTest::mouseClick(suits().chip(suit), Qt::LeftButton);
    EXPECT_EQ(suits().chip(Suit::hearts)->ink(), Palette::danger);
    EXPECT_EQ(suits().chip(Suit::diamonds)->ink(), Palette::danger);
    EXPECT_EQ(suits().chip(Suit::hearts)->fill(), Palette::surface);
    EXPECT_EQ(suits().chip(Suit::hearts)->outline(), Palette::border);
    deck = CardColorMode::fourColor;
    // Changing the fixture's deck is followed by this call so that the chips take the new colours:
    // hearts stay as they were and diamonds turn blue.
    view->refreshDeck();
    EXPECT_EQ(suits().chip(Suit::spades)->ink(), Palette::textPrimary);
    EXPECT_EQ(suits().chip(Suit::hearts)->ink(), Palette::danger);
    EXPECT_EQ(suits().chip(Suit::diamonds)->ink(), Palette::suitBlue);
    EXPECT_EQ(suits().chip(Suit::clubs)->ink(), Palette::suitGreen);
    // The chip was kept, so this rules it out, and its fill and outline change from the surface
    // and border colours to the danger ones.
    QTest::mouseClick(suits().chip(Suit::clubs), Qt::RightButton);
    EXPECT_EQ(suits().chip(Suit::clubs)->fill(), Palette::dangerSoft);
    EXPECT_EQ(suits().chip(Suit::clubs)->outline(), Palette::danger);

    model().setLocked(true, id);
    // Clears away the steps made so far, so that the empty history below speaks for the refused
    // clicks alone.
    undo().removeAll();
    const SuitRule before = group(id).suitRule;
    for (const Suit suit : allSuits) {
        QTest::mouseClick(suits().chip(suit), Qt::LeftButton);
        QTest::mouseClick(suits().chip(suit), Qt::RightButton);
    }
    EXPECT_EQ(group(id).suitRule, before);
    EXPECT_TRUE(undoSteps().empty());
}

TEST_F(GroupEditorsTest, TheScopeAndTheSummary)
{
    EXPECT_EQ(suits().summary(), u"Every suit. Click a suit to keep only some combos."_s);
    SegmentedControl* scope = suits().scopeControl();
    EXPECT_EQ(scope->spec().titles, (QStringList{u"With"_s, u"High card"_s, u"Without"_s}));
    QTest::mouseClick(suits().chip(Suit::hearts), Qt::LeftButton);
    // The segments are child widgets of the control, so the click goes to the child found at the
    // segment's centre, with the point mapped into it. The ASSERT leaves only the lambda, which is
    // allowed because it returns nothing.
    const auto choose = [scope](int segment) {
        const QPoint at = scope->segmentRects()[std::size_t(segment)].center().toPoint();
        QWidget* hit = scope->childAt(at);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(scope, at));
    };
    choose(2);
    EXPECT_EQ(group(id).suitRule.scope, SuitRuleScope::excludes);
    // A new scope keeps the chosen suits. Hearts stays in the set and only its meaning turns, from
    // kept to ruled out.
    EXPECT_EQ(group(id).suitRule.suits, SuitSet{Suit::hearts});
    EXPECT_EQ(suits().chip(Suit::hearts)->state(), State::ruledOut);
    EXPECT_EQ(suits().summary(), group(id).suitRule.summaryLine(group(id).cells));
    EXPECT_TRUE(suits().summary().startsWith(u"Only combos without a heart"_s));
    // Choosing the chosen segment again leaves no step.
    choose(2);
    // One step is the click on hearts and the other is the first choice of Without.
    EXPECT_EQ(undoSteps(), (std::vector<QString>{u"Suit Rule"_s, u"Suit Rule"_s}));
}

TEST_F(GroupEditorsTest, ANarrowCardStacksThePresetsAndTheChips)
{
    struct Case {
        int width;
        int presetRows;
        bool chipsAbove;
    };
    for (const double ws : {1.0, 1.5}) {
        context->setScale(ws);
        for (const Case& test : {Case{480, 1, false}, Case{340, 2, true}}) {
            SCOPED_TRACE(test.width * ws);
            setWidth(test.width);
            const QList<PushButton*>& presets = frequency().presets();
            // chosen() counts the arrangements from 0, so 0 is the single row and 1 the two rows.
            EXPECT_EQ(frequency().presetRows()->chosen(), test.presetRows - 1);
            EXPECT_EQ(presets[3]->geometry().top() > presets[0]->geometry().top(), test.presetRows == 2);
            // In two rows the six presets split three and three, so preset 3 starts the second
            // row, flush with preset 0. In a single row this compares preset 0 with itself.
            EXPECT_EQ(presets[0]->geometry().left(), presets[test.presetRows == 2 ? 3 : 0]->geometry().left());
            const QRect chip = suits().chip(Suit::spades)->geometry();
            const QRect scope = suits().scopeControl()->geometry();
            // The narrow card puts the scope control under the chips and the wide one puts it to
            // their right, so exactly one of these two conditions holds at a time.
            EXPECT_EQ(scope.top() >= chip.bottom(), test.chipsAbove);
            EXPECT_EQ(scope.left() > chip.right(), !test.chipsAbove);
            // Nothing leaves the card.
            EXPECT_LE(frequency().mapTo(&open(), QPoint(frequency().width(), 0)).x(), open().width());
        }
    }
}

} // namespace groupeditorstest

namespace groupeditorstest {

// Counts the layout requests and paints that reach a widget.
class FirstFitRowsWork final : public QObject {
public:
    // Qt drops the filter when this object is destroyed, so the counting lasts as long as the
    // scope that holds it.
    explicit FirstFitRowsWork(QWidget& watched) { watched.installEventFilter(this); }
    int layoutRequests = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        else if (event->type() == QEvent::Paint)
            ++paints;
        // Lets the event go on to the widget. Returning true would withhold layout requests and
        // paints and so change the very thing being measured.
        return false;
    }
};

// A layout that answers its own placing with a new request would go round for ever. The test
// leaves the card alone for a second at each width and allows a handful of events, far fewer than
// such a loop would make.
TEST_F(GroupEditorsTest, AnOpenCardSettlesAndThenDoesNoWork)
{
    for (const int width : {480, 340}) {
        SCOPED_TRACE(width);
        setWidth(width);
        // The work caused by the new width has to be over before the counters are attached, or it
        // would be counted too.
        QTest::qWait(200);
        FirstFitRows& presets = *frequency().presetRows();
        FirstFitRows& chips = *suits().arrangement();
        FirstFitRowsWork presetWork(presets);
        FirstFitRowsWork chipWork(chips);
        // Preset 3 is the one that changes rows between the two widths, so it would show an
        // arrangement that keeps switching.
        const QRect placed = frequency().presets()[3]->geometry();
        QTest::qWait(1000);
        EXPECT_LE(presetWork.layoutRequests, 2);
        EXPECT_LE(chipWork.layoutRequests, 2);
        EXPECT_LE(presetWork.paints + chipWork.paints, 4);
        // Left alone, the items stay where they were placed, and shown.
        EXPECT_EQ(frequency().presets()[3]->geometry(), placed);
        EXPECT_TRUE(frequency().presets()[3]->isVisible());
    }
}

} // namespace groupeditorstest
