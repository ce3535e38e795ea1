// The design system's controls as an assistive technology reads them through QAccessible:
// roles, names, values, states and actions, and the walk that finds a control that is wanting.

#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/TabStripTab.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"
#include "tests/Corvane/support/AccessibilityAudit.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// A button that only paints and takes clicks: what an accessibility interface of its own
// is for.
class PlantedPaintedButton : public QWidget {
public:
    // Without Q_OBJECT the class reports its meta-object name as QWidget, so a report that names
    // class and object calls it "QWidget planted".
    PlantedPaintedButton()
    {
        setObjectName(u"planted"_s);
        // Takes focus by Tab and by click, as a real control does, while nothing here tells Qt's
        // default accessibility interface that the widget is a button.
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return {60, 24}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
        painter.drawText(rect(), Qt::AlignCenter, u"OK"_s);
    }
    void mouseReleaseEvent(QMouseEvent*) override { ++presses; }

public:
    int presses = 0;
};

// The window, its layout, the theme and show() come from ControlWindowTest. Each test adds its
// controls to the layout, shows the window and then reads them through accessible().
class ControlAccessibilityTest : public ControlWindowTest {
protected:
    // Qt caches the interface and owns it, so tests hold the pointer across changes to the control
    // and do not delete it.
    QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    // Fills the spec by position, with only the title and the on state left to the caller.
    // Swapping two bool members of PushButton::Spec would still compile here and silently change
    // what these tests build.
    PushButton::Spec buttonSpec(const QString& title, bool isOn) const
    {
        return {title, MacControlSize::regular, false, true, isOn, std::nullopt, std::nullopt, std::nullopt};
    }
};

} // namespace

TEST_F(ControlAccessibilityTest, TheWalkFindsANamelessPaintedButtonAndPassesNamedControls)
{
    // The properly named control sits in the same window, so the exact count of problems below
    // also proves that it adds none.
    layout->addWidget(new PushButton(buttonSpec(u"Deal flop"_s, false), {}, theme));
    auto* planted = new PlantedPaintedButton;
    layout->addWidget(planted);
    show();

    const std::vector<std::string> problems = accessibilitytest::accessibilityProblems(*window);
    // Fatal on a wrong count, because the checks below index problems[0] and problems[1].
    ASSERT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
    for (const std::string& problem : problems)
        EXPECT_NE(problem.find("(QWidget planted)"), std::string::npos) << problem;
    // The order is part of the expectation: the missing name is reported before the wrong role.
    EXPECT_NE(problems[0].find("has no name"), std::string::npos);
    EXPECT_NE(problems[1].find("is operated but reads as role"), std::string::npos);

    // A name alone does not make it a button.
    planted->setAccessibleName(u"OK"_s);
    // The name settles the first of the two problems; the role stays wrong, so one is left.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*window).size(), 1u);
}

TEST_F(ControlAccessibilityTest, APushButtonIsAButtonThatIsCheckedWhileItIsOn)
{
    int pressed = 0;
    auto* button = new PushButton(
        buttonSpec(u"Hero only"_s, false), [&pressed] { ++pressed; }, theme);
    layout->addWidget(button);
    show();
    // The same widget goes from off to on through setSpec, so the second pass shows that the
    // interface follows a changed spec.
    for (const bool isOn : {false, true}) {
        SCOPED_TRACE(isOn);
        button->setSpec(buttonSpec(u"Hero only"_s, isOn));
        QAccessibleInterface* object = accessible(button);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->role(), QAccessible::Button);
        EXPECT_EQ(object->text(QAccessible::Name), u"Hero only"_s);
        // An off button is not even checkable, so it reads as a plain push button and not as an
        // unchecked toggle.
        EXPECT_EQ(bool(object->state().checkable), isOn);
        EXPECT_EQ(bool(object->state().checked), isOn);
        ASSERT_TRUE(object->actionInterface());
        object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // One press in each of the two passes; the action reaches the callback whether the button is
    // off or on.
    EXPECT_EQ(pressed, 2);
}

TEST_F(ControlAccessibilityTest, ASegmentedControlIsAGroupOfSegmentsThatReadTheirChoice)
{
    std::vector<SegmentedControl::Segment<int>> segments{
        {0, u"Text"_s, std::nullopt}, {1, u"Table"_s, std::nullopt}, {2, u"Line"_s, std::nullopt}};
    // Both controls share these options, so a difference in role between them can come only from
    // the constructor used.
    const SegmentedControl::Options options{u"View"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt};
    int one = 1;
    std::set<int> several{0, 2};
    auto* single = new SegmentedControl(segments, Binding<int>::of(one), options, theme);
    // The constructor decides the kind of choice: a Binding holds one value and gives radio
    // buttons, while a predicate with a toggle function lets several be on and gives check boxes.
    auto* any = new SegmentedControl(
        segments, std::function<bool(const int&)>([&several](const int& v) { return several.count(v) > 0; }),
        std::function<void(const int&)>([&several](const int& v) {
            // erase() returns 0 when the value is absent, and only then is it inserted. From {0,
            // 2}, toggling 0 leaves {2} and toggling 1 gives {0, 1, 2}.
            if (!several.erase(v))
                several.insert(v);
        }),
        options, theme);
    layout->addWidget(single);
    layout->addWidget(any);
    show();

    // What differs between the two kinds of control; the role, name and child count of the group
    // are the same for both.
    struct Case {
        const char* name;
        SegmentedControl* control;
        QAccessible::Role segmentRole;
        QString value;
        std::vector<bool> checked;
    };
    // The group's value joins the titles of the checked segments in segment order: 1 reads
    // "Table", and {0, 2} reads "Text, Line".
    const Case cases[] = {
        {"one at a time", single, QAccessible::RadioButton, u"Table"_s, {false, true, false}},
        {"several at once", any, QAccessible::CheckBox, u"Text, Line"_s, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* group = accessible(c.control);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), u"View"_s);
        EXPECT_EQ(group->text(QAccessible::Value), c.value);
        // Fatal on a wrong count, since the loop dereferences three children.
        ASSERT_EQ(group->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* segment = group->child(i);
            EXPECT_EQ(segment->role(), c.segmentRole);
            EXPECT_EQ(segment->text(QAccessible::Name), segments[std::size_t(i)].title);
            EXPECT_TRUE(segment->state().checkable);
            EXPECT_EQ(bool(segment->state().checked), c.checked[std::size_t(i)]) << i;
        }
    }

    // Pressing a segment chooses it, as a click does.
    accessible(single)->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press has written through the binding into the local variable; the state and the group's
    // value then follow with no refresh() from the test.
    EXPECT_EQ(one, 2);
    EXPECT_TRUE(accessible(single)->child(2)->state().checked);
    EXPECT_EQ(accessible(single)->text(QAccessible::Value), u"Line"_s);
}

TEST_F(ControlAccessibilityTest, APopUpReadsItsChoiceAsItsValueAndOpensItsMenu)
{
    int chosen = 1;
    std::vector<PopUpButton::Choice<int>> choices{{0, u"Newest first"_s, std::nullopt}, {1, u"Name"_s, std::nullopt}};
    const PopUpButton::Options options{u"Sort"_s, MacControlSize::regular, true, true, std::nullopt, std::nullopt};
    auto* choice = new PopUpButton(choices, Binding<int>::of(chosen), options, theme);
    // Built from a function that fills the menu, this one has no current choice to read out, hence
    // the role ButtonMenu in place of ComboBox.
    auto* commands = new PopUpButton([](QMenu& menu) { menu.addAction(u"Rename"_s); }, options, theme);
    layout->addWidget(choice);
    layout->addWidget(commands);
    show();

    QAccessibleInterface* object = accessible(choice);
    EXPECT_EQ(object->role(), QAccessible::ComboBox);
    EXPECT_EQ(object->text(QAccessible::Name), u"Sort"_s);
    EXPECT_EQ(object->text(QAccessible::Value), u"Name"_s);
    // Writing the variable directly goes past the control, so refresh() comes before the value is
    // read again. The interface obtained earlier must show the new choice.
    chosen = 0;
    choice->refresh();
    EXPECT_EQ(object->text(QAccessible::Value), u"Newest first"_s);
    EXPECT_EQ(accessible(commands)->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(accessible(commands)->text(QAccessible::Name), u"Sort"_s);

    ASSERT_TRUE(object->actionInterface());
    EXPECT_TRUE(object->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The action has to return with the menu still open; a menu run by a blocking exec() would
    // hold the test at this line.
    object->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    ASSERT_TRUE(choice->menu());
    EXPECT_TRUE(choice->menu()->isVisible());
    // An open popup grabs mouse and keyboard, so it is closed before the test ends.
    choice->menu()->hide();
}

TEST_F(ControlAccessibilityTest, ASliderReadsAndTakesItsValueWithinItsBounds)
{
    double value = 35;
    // The texts "35%" and "100%" are handed in ready made. The accessible value is that text,
    // whereas the value interface below gives the bare number 35.
    const MacSlider::Options options{{0, 100}, u"Top"_s, true,         u"35%"_s,    u"100%"_s, MacControlSize::regular,
                                     120,      true,     std::nullopt, std::nullopt};
    auto* slider = new MacSlider(Binding<double>::of(value), options, {}, theme);
    layout->addWidget(slider);
    show();

    QAccessibleInterface* object = accessible(slider);
    EXPECT_EQ(object->role(), QAccessible::Slider);
    EXPECT_EQ(object->text(QAccessible::Name), u"Top"_s);
    EXPECT_EQ(object->text(QAccessible::Value), u"35%"_s);
    QAccessibleValueInterface* values = object->valueInterface();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->currentValue().toDouble(), 35);
    EXPECT_EQ(values->minimumValue().toDouble(), 0);
    EXPECT_EQ(values->maximumValue().toDouble(), 100);
    EXPECT_EQ(values->minimumStepSize().toDouble(), 1);
    // A set value is rounded to the step of 1 before it reaches the binding, so 62.4 arrives as
    // 62.
    values->setCurrentValue(62.4);
    EXPECT_EQ(value, 62);
    // Beyond the range the value is clamped and not refused: 140 becomes the upper bound, 100.
    values->setCurrentValue(140);
    EXPECT_EQ(value, 100);
}

TEST_F(ControlAccessibilityTest, ATabIsAPageTabSelectedWhileActiveAndPressedToSelect)
{
    int selected = 0;
    // The first bool of the spec is the active state, and the first callback is the one that
    // selects the tab.
    auto* tab = new TabStripTab({TabStripTab::Kind::spot, u"River study"_s, false, false, false},
                                {[&selected] { ++selected; }, [] {}, {}, {}, {}}, theme);
    layout->addWidget(tab);
    show();

    QAccessibleInterface* object = accessible(tab);
    EXPECT_EQ(object->role(), QAccessible::PageTab);
    EXPECT_EQ(object->text(QAccessible::Name), u"River study"_s);
    EXPECT_TRUE(object->state().selectable);
    EXPECT_FALSE(object->state().selected);
    // Only the active flag changes, and the interface fetched before the change has to report it.
    tab->setSpec({TabStripTab::Kind::spot, u"River study"_s, true, false, false});
    EXPECT_TRUE(object->state().selected);
    // The tab is already active here, and a press still runs the select callback.
    object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, 1);
}
