/*
 * Checks how a push button turns its Spec into metrics, presses, shortcuts, focus and tooltips. A
 * test starts from spec(), changes the fields it is about and passes the result to add(), which
 * places the button in the fixture's window with an action that counts into a local int. Tests
 * that send clicks or keys add their widgets first, then call show(), and only then set the focus.
 * Later changes reach a button through setSpec() or through the scale of the shared context.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// The plain case: off, enabled, not the default button, and without shortcut, help or reason for
// being disabled.
PushButton::Spec spec(QString title)
{
    return {std::move(title), MacControlSize::regular, false, true, false, std::nullopt, std::nullopt, std::nullopt};
}

// A window with buttons in a column, shown and active so that shortcuts and focus work.
class PushButtonTest : public ControlWindowTest {
protected:
    // The action holds presses by reference while the layout's window owns the button, so nothing
    // may press the button once the test's local is gone.
    PushButton* add(PushButton::Spec buttonSpec, int& presses)
    {
        auto* button = new PushButton(
            std::move(buttonSpec), [&presses] { ++presses; }, theme);
        layout->addWidget(button);
        return button;
    }
};

} // namespace

// Optional fields count as different when one is absent and the other holds an empty value. Key
// sequences compare by their keys, so two built separately from the same keys are equal.
TEST(PushButtonSpec, EqualOnlyWhenEveryFieldIs)
{
    const PushButton::Spec base = spec(u"Save"_s);
    EXPECT_EQ(base, spec(u"Save"_s));
    PushButton::Spec other = base;
    other.help = u""_s;
    EXPECT_NE(base, other); // an empty help is not an absent one
    other = base;
    other.shortcut = QKeySequence(Qt::CTRL | Qt::Key_S);
    EXPECT_NE(base, other);
    PushButton::Spec same = other;
    same.shortcut = QKeySequence(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(other, same);
    same.shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    EXPECT_NE(other, same);
}

// The regular size has height 24, padding 14 and radius 6 at scale 1, and each is multiplied: 24 ×
// 0.8 = 19.2 and 24 × 1.5 = 36. The title grows with the scale but does not shrink below its base
// size, so titleScale is 1 at 0.8. The outline stays 1 wide.
TEST_F(PushButtonTest, TheOnLookFollowsTheScale)
{
    struct Case {
        double scale;
        double height, padding, radius, titleScale;
    };
    const double twelve = TypeStyle::control.font(1).pointSizeF();
    for (const Case c : {Case{0.8, 19.2, 11.2, 4.8, 1}, Case{1.5, 36, 21, 9, 1.5}}) {
        SCOPED_TRACE(c.scale);
        const PushButton::OnLook look{MacControlSize::regular, c.scale};
        // Products such as 24 × 0.8 are not exact in binary, so a small tolerance is allowed.
        EXPECT_NEAR(look.height(), c.height, 1e-9);
        EXPECT_NEAR(look.padding(), c.padding, 1e-9);
        EXPECT_NEAR(look.radius(), c.radius, 1e-9);
        EXPECT_DOUBLE_EQ(PushButton::OnLook::outlineWidth, 1);
        EXPECT_EQ(look.font().weight(), QFont::DemiBold);
        EXPECT_DOUBLE_EQ(look.font().pointSizeF(), c.titleScale * twelve);
    }
    EXPECT_DOUBLE_EQ((PushButton::OnLook{MacControlSize::mini, 1}.height()), 16);
    EXPECT_DOUBLE_EQ((PushButton::OnLook{MacControlSize::small, 1}.height()), 22);
    EXPECT_DOUBLE_EQ((PushButton::OnLook{MacControlSize::small, 1}.padding()), 10);
}

TEST_F(PushButtonTest, AnOnButtonTakesItsLookAtTheWorkspaceScale)
{
    int presses = 0;
    PushButton::Spec on = spec(u"Hero"_s);
    on.isOn = true;
    PushButton* button = add(on, presses);
    // The scale changes after the button was made, so the button has to follow the context and not
    // keep the value it was built with.
    context->setScale(0.8);
    EXPECT_DOUBLE_EQ(button->bezelRect().height(), 19.2);
    // A size hint is in whole pixels, and 19.2 is rounded up to 20 so that the bezel fits.
    EXPECT_EQ(button->sizeHint().height(), 20);
    context->setScale(1.5);
    EXPECT_EQ(button->sizeHint().height(), 36);
    EXPECT_TRUE(button->isChecked()); // "is selected" for accessibility
    // The off look keeps its metrics below scale 1.
    button->setSpec(spec(u"Hero"_s));
    // At the same scale where the on look came to 20, the off look stays at 24.
    context->setScale(0.8);
    EXPECT_EQ(button->sizeHint().height(), 24);
    EXPECT_FALSE(button->isChecked());
}

TEST_F(PushButtonTest, AClickRunsTheActionAndOnlyAnEnabledButtonTakesIt)
{
    int presses = 0;
    PushButton* button = add(spec(u"Deal"_s), presses);
    show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // A click on an on button does not turn it off: its Spec says whether it is on.
    PushButton::Spec on = spec(u"Deal"_s);
    on.isOn = true;
    button->setSpec(on);
    // The press is counted but the checked state stays, unlike that of an ordinary checkable
    // button, which would toggle.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(button->isChecked());

    on.isEnabled = false;
    on.whyDisabled = u"Add a villain first."_s;
    button->setSpec(on);
    // The count stays at 2, as a disabled button takes no click.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(button->toolTip(), plainToolTip(u"Add a villain first."_s));
}

// A keyClick is a press and a release together, and the pair must count as one press of the
// button.
TEST_F(PushButtonTest, SpaceAndReturnPressTheFocusedButton)
{
    int presses = 0;
    PushButton* button = add(spec(u"Deal"_s), presses);
    show();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(presses, 1);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(presses, 2);
}

// The focus stays in the field, so the key has to reach the default button through the window.
// Return and the keypad's Enter are separate key codes in Qt, hence the two checks. Cancel was
// added first but is not the default, so its count stays at 0.
TEST_F(PushButtonTest, ReturnPressesTheDefaultButtonFromAField)
{
    int saves = 0;
    int cancels = 0;
    auto* field = new QLineEdit;
    layout->addWidget(field);
    add(spec(u"Cancel"_s), cancels);
    PushButton::Spec save = spec(u"Save"_s);
    save.isDefault = true;
    save.shortcut = QKeySequence(Qt::CTRL | Qt::Key_S);
    add(save, saves);
    show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saves, 2);
    // A default button answers to Return only, not to its own shortcut.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(cancels, 0);
}

// With the focus in the field, the shortcut is the only way to the button: Return does nothing, as
// the button is not the default. Disabling it must silence the shortcut too, so the count stays at
// 1.
TEST_F(PushButtonTest, AButtonThatIsNotDefaultAnswersToItsShortcut)
{
    int presses = 0;
    auto* field = new QLineEdit;
    layout->addWidget(field);
    PushButton::Spec copy = spec(u"Copy as text"_s);
    copy.shortcut = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    PushButton* button = add(copy, presses);
    show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(presses, 0);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(presses, 1);
    copy.isEnabled = false;
    button->setSpec(copy);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(presses, 1);
}

// Tab follows the order in which the buttons were added. Focus is first given with the Tab reason
// because the ring belongs to keyboard focus; the click at the end moves the focus without showing
// one.
TEST_F(PushButtonTest, TabMovesThroughTheButtonsInOrderAndShowsTheRing)
{
    int presses = 0;
    PushButton* first = add(spec(u"One"_s), presses);
    PushButton* second = add(spec(u"Two"_s), presses);
    PushButton::Spec off = spec(u"Three"_s);
    off.isEnabled = false;
    add(off, presses);
    PushButton* fourth = add(spec(u"Four"_s), presses);
    show();
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_TRUE(fourth->hasFocus()); // a switched-off button is skipped

    // The ring lies beside the focused button, 2 pixels outside its bezel.
    const QList<FocusRingOverlay*> rings = window->findChildren<FocusRingOverlay*>();
    // Focus has passed through three buttons by now, and a single ring may remain. Its geometry is
    // compared directly with the button's, which works because both are placed in the coordinates
    // of the same parent.
    ASSERT_EQ(rings.size(), 1);
    EXPECT_TRUE(rings.front()->isVisible());
    EXPECT_EQ(rings.front()->geometry(), fourth->geometry().adjusted(-2, -2, 2, 2));
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(window->findChildren<FocusRingOverlay*>().isEmpty()); // a click brings no ring
}

// The Spec says enabled throughout, but a Qt widget is also disabled when its parent is. The
// tooltip must follow that effective state: help while the container is enabled, the reason once
// it is not, and help again when there is no reason to give.
TEST_F(PushButtonTest, AnEnabledButtonInADisabledContainerShowsWhyDisabled)
{
    int presses = 0;
    auto* container = new QWidget;
    layout->addWidget(container);
    PushButton::Spec both = spec(u"Deal"_s);
    both.whyDisabled = u"The board is full."_s;
    both.help = u"Deal the next card"_s;
    // The button is a local with a parent. It is destroyed at the end of the test, before the
    // window deletes the container, and so takes itself off the container's list of children.
    PushButton button(
        both, [&presses] { ++presses; }, theme, container);
    EXPECT_EQ(button.toolTip(), plainToolTip(u"Deal the next card"_s));
    container->setEnabled(false);
    EXPECT_EQ(button.toolTip(), plainToolTip(u"The board is full."_s));
    both.whyDisabled.reset();
    button.setSpec(both);
    EXPECT_EQ(button.toolTip(), plainToolTip(u"Deal the next card"_s));
}

// The title is far wider than 80, yet it must neither wrap, which would raise the height above 24,
// nor force a minimum width that the layout could not go below.
TEST_F(PushButtonTest, ALongOnTitleStaysOnOneLine)
{
    int presses = 0;
    PushButton::Spec on = spec(u"Show every combination of the range at once"_s);
    on.isOn = true;
    PushButton* button = add(on, presses);
    show();
    button->setFixedWidth(80);
    EXPECT_EQ(button->height(), 24);
    EXPECT_LT(button->minimumSizeHint().width(), 80);
}
