/*
 * Exercises a pop-up button in its two forms: one that picks a value from a list of choices
 * through a Binding to a local int, and one whose menu is filled with commands by a callback. What
 * the button would show is read from spec(), which needs no visible widget, while the tests that
 * open the menu call showFitted() first. The bound int is shared between test and button: picking
 * an item writes it, and a change made by the test is followed by refresh() before spec() is read
 * again.
 */
#include "Corvane/components/design/PopUpButton.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// The tests vary only showsName through the parameter; for anything else they change the returned
// value before passing it on.
PopUpButton::Options popUpOptions(bool showsName = true)
{
    return {u"Sort"_s, MacControlSize::regular, showsName, true, std::nullopt, std::nullopt};
}

// Values are one more than positions, so a test can tell the two apart: value 2 is at index 1.
// "Name" alone has a dot.
std::vector<PopUpButton::Choice<int>> sorts()
{
    return {{1, u"Newest"_s, std::nullopt}, {2, u"Name"_s, Palette::villain1}, {3, u"Pot size"_s, std::nullopt}};
}

class PopUpButtonTest : public ControlTest {};

} // namespace

// Value 2 is held by the choices at index 1 and index 3, and the search stops at the first. A
// value that no choice holds leaves chosen absent and the title empty instead of falling back to
// some item.
TEST_F(PopUpButtonTest, TheSpecNamesTheFirstChoiceWithTheBindingsValue)
{
    int current = 2;
    std::vector<PopUpButton::Choice<int>> choices = sorts();
    choices.push_back({2, u"Name again"_s, std::nullopt});
    PopUpButton button(choices, Binding<int>::of(current), popUpOptions(), theme);
    PopUpButton::Spec spec = button.spec();
    EXPECT_EQ(spec.kind, PopUpButton::Kind::choice);
    EXPECT_EQ(spec.chosen, 1); // duplicates take the first
    EXPECT_EQ(spec.title, u"Name"_s);
    EXPECT_EQ(spec.items, (QStringList{u"Newest"_s, u"Name"_s, u"Pot size"_s, u"Name again"_s}));
    // The dots run parallel to the items, with an empty entry for a choice that has none, so an
    // index is good for both lists.
    EXPECT_EQ(spec.dots,
              (std::vector<std::optional<NamedColor>>{std::nullopt, Palette::villain1, std::nullopt, std::nullopt}));
    EXPECT_TRUE(spec.showsName);

    current = 9; // no choice has it
    // The int was changed directly, not through the button, so the button is told to read it
    // again.
    button.refresh();
    spec = button.spec();
    EXPECT_FALSE(spec.chosen);
    EXPECT_TRUE(spec.title.isEmpty());
}

// The options ask for the name to be shown, yet the spec turns that off, because the name is
// already the title. The bezel therefore starts at 0, with no room kept before it.
TEST_F(PopUpButtonTest, ACommandsPopUpIsTitledWithItsNameAndNeverShowsItTwice)
{
    PopUpButton button([](QMenu& menu) { menu.addAction(u"Rename"_s); }, popUpOptions(true), theme);
    const PopUpButton::Spec spec = button.spec();
    EXPECT_EQ(spec.kind, PopUpButton::Kind::commands);
    EXPECT_EQ(spec.title, u"Sort"_s);
    EXPECT_TRUE(spec.items.isEmpty());
    EXPECT_TRUE(spec.dots.empty());
    EXPECT_FALSE(spec.chosen);
    EXPECT_FALSE(spec.showsName);
    EXPECT_DOUBLE_EQ(button.bezelRect().left(), 0);
}

TEST_F(PopUpButtonTest, TheNameGoesBeforeTheBezelOnlyWhenItShows)
{
    int current = 1;
    PopUpButton named(sorts(), Binding<int>::of(current), popUpOptions(true), theme);
    PopUpButton bare(sorts(), Binding<int>::of(current), popUpOptions(false), theme);
    // Each button gets its own preferred size, so the name may widen the whole control but must
    // leave the bezel's width equal to that of the bare one.
    named.resize(named.sizeHint());
    bare.resize(bare.sizeHint());
    EXPECT_GT(named.bezelRect().left(), 0);
    EXPECT_DOUBLE_EQ(bare.bezelRect().left(), 0);
    EXPECT_DOUBLE_EQ(named.bezelRect().width(), bare.bezelRect().width());
    EXPECT_EQ(named.accessibleName(), u"Sort"_s);
}

TEST_F(PopUpButtonTest, PickingAnItemWritesItsValue)
{
    int current = 1;
    PopUpButton button(sorts(), Binding<int>::of(current), popUpOptions(false), theme);
    showFitted(button);
    // The click has to return while the menu is still open, as the rest of the test works on the
    // visible menu.
    QTest::mouseClick(&button, Qt::LeftButton);
    QMenu* menu = button.menu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_TRUE(items[0]->icon().isNull()); // only the choice with a dot has one
    EXPECT_FALSE(items[1]->icon().isNull());
    // Triggering the action from code picks the choice but does not close the menu, hence the
    // explicit close further down. Index 2 carries the value 3.
    items[2]->trigger();
    EXPECT_EQ(current, 3);
    EXPECT_EQ(button.spec().title, u"Pot size"_s);
    menu->close();

    // Space opens it too, and the new choice is the checked one.
    button.setFocus(Qt::TabFocusReason);
    // The menu and its actions are asked for again after this opening, as the earlier pointers may
    // not be those of the new menu.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(button.menu()->isVisible());
    EXPECT_TRUE(button.menu()->actions()[2]->isChecked());
    button.menu()->close();
}

// Qt takes a single & in an action's text for a mnemonic marker and would not show it. The title
// is stored with the sign doubled, and iconText(), which strips markers, gives back the original.
TEST_F(PopUpButtonTest, MenuTitlesAreShownVerbatim)
{
    int current = 1;
    std::vector<PopUpButton::Choice<int>> choices{{1, u"Rock & Roll"_s, std::nullopt}};
    PopUpButton button(choices, Binding<int>::of(current), popUpOptions(false), theme);
    showFitted(button);
    button.showMenu();
    EXPECT_EQ(button.menu()->actions().front()->text(), u"Rock && Roll"_s);
    EXPECT_EQ(button.menu()->actions().front()->iconText(), u"Rock & Roll"_s);
    button.menu()->close();
}

// The callback adds one action at each opening. One action after two openings shows that the
// earlier one was removed; otherwise there would be two. The trigger then counts once.
TEST_F(PopUpButtonTest, ACommandsMenuIsFilledEachTimeItOpens)
{
    int opened = 0;
    int renamed = 0;
    PopUpButton button(
        [&](QMenu& menu) {
            ++opened;
            QAction* rename = menu.addAction(u"Rename"_s);
            QObject::connect(rename, &QAction::triggered, [&] { ++renamed; });
        },
        popUpOptions(), theme);
    showFitted(button);
    button.showMenu();
    button.menu()->close();
    button.showMenu();
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(button.menu()->actions().size(), 1);
    button.menu()->actions().front()->trigger();
    EXPECT_EQ(renamed, 1);
    button.menu()->close();
}

// The reason for being disabled comes before the help while the button is off. Without a reason
// the help is used, even though the button is still disabled.
TEST_F(PopUpButtonTest, ASwitchedOffPopUpInADisabledContainerShowsWhyDisabled)
{
    int current = 1;
    QWidget container;
    PopUpButton::Options off = popUpOptions();
    off.isEnabled = false;
    off.help = u"How spots are sorted"_s;
    off.whyDisabled = u"Search is on."_s;
    auto* button = new PopUpButton(sorts(), Binding<int>::of(current), off, theme, &container);
    container.setEnabled(false);
    EXPECT_EQ(button->toolTip(), plainToolTip(u"Search is on."_s));
    off.whyDisabled.reset();
    button->setOptions(off);
    EXPECT_EQ(button->toolTip(), plainToolTip(u"How spots are sorted"_s));
}

// Checks two pixels only. A disc 8 wide in the middle of 16 covers 4 to 12, or pixels 8 to 24 at a
// ratio of 2, so the centre lies inside it and (1, 1) stays transparent.
TEST_F(PopUpButtonTest, TheDotIsAnEightPixelDiscInItsOwnColour)
{
    const QImage image = PopUpButton::dotIcon(Palette::villain2, Appearance::dark).pixmap(QSize(16, 16), 2).toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), Palette::villain2.resolve(Appearance::dark));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}
