/*
 * Checks the rules that the design controls share: which tooltip text applies and how it is marked
 * up, the ink and metrics, how a control follows the scale and enabled state around it, and how
 * labels wrap. The tooltip choice and its markup are tested first as plain functions, then
 * together through ControlEnvironment, which applies them to a widget inside a container. Expected
 * label heights are worked out from a title line of 16, a spacing of 2 and caption lines of 14.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MacControlLabel.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QLabel>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// For the tests that make widgets or measure fonts, which Qt allows only with an application
// running; the plain TESTs here do neither.
class ControlConventionsTest : public GuiTest {};

// Null becomes an absent value and "" a present, empty one. The table below depends on that
// difference.
std::optional<QString> optionalText(const char* value)
{
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

} // namespace

TEST(ControlToolTip, FollowsTheRuleInEveryCase)
{
    // isEnabled is the control's own switch and enabledHere that of its surroundings. The texts
    // are C strings so that a row can write nullptr for an absent one.
    struct Case {
        bool isEnabled;
        bool enabledHere;
        const char* whyDisabled;
        const char* help;
        const char* expected;
    };
    // With both switches on, the help applies and the reason is ignored, even when there is no
    // help. With either off, the reason wins if present, and otherwise the help stands in: {false,
    // true, nullptr, "help"} gives "help".
    const Case cases[] = {
        {true, true, "why", "help", "help"},
        {true, true, "why", nullptr, nullptr},
        {false, true, "why", "help", "why"},
        {true, false, "why", "help", "why"}, // switched off by the surroundings
        {true, false, nullptr, "help", "help"},
        {false, true, nullptr, "help", "help"},
        {false, false, nullptr, nullptr, nullptr},
        {false, true, "", "help", ""}, // presence is all that counts
        {true, true, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isEnabled << c.enabledHere << (c.whyDisabled ? c.whyDisabled : "-")
                                        << (c.help ? c.help : "-"));
        // Compares optionals, so an absent text and an empty one count as different; the last two
        // rows would pass wrongly if both were flattened to QString.
        EXPECT_EQ(controlToolTip(c.isEnabled, c.enabledHere, optionalText(c.whyDisabled), optionalText(c.help)),
                  optionalText(c.expected));
    }
}

TEST(ControlToolTip, MarkupShowsOutsideTextVerbatim)
{
    const QString markup = plainToolTip(u"<b>Hero</b> & co"_s);
    // Looks for the escaped text inside the result, which leaves the markup around it free to
    // change.
    EXPECT_TRUE(markup.contains(u"&lt;b&gt;Hero&lt;/b&gt; &amp; co"_s));
    EXPECT_FALSE(markup.contains(u"<b>"_s));
    // Qt shows no tooltip for an empty string, so empty text must not turn into markup around
    // nothing.
    EXPECT_TRUE(plainToolTip(QString()).isEmpty());
}

namespace {

// The lines the tooltip label takes when Qt shows the text.
int shownToolTipLines(const QString& text)
{
    QToolTip::showText(QPoint(100, 100), text);
    const QWidgetList widgets = QApplication::topLevelWidgets();
    // QTipLabel is private to Qt, so the label is found among the top-level windows by its class
    // name.
    const auto tip = std::find_if(widgets.begin(), widgets.end(),
                                  [](QWidget* widget) { return widget->inherits("QTipLabel") && widget->isVisible(); });
    // No visible tooltip counts as 0 lines, which fails each expectation below.
    if (tip == widgets.end())
        return 0;
    auto* label = qobject_cast<QLabel*>(*tip);
    const QFontMetricsF metrics(label->font());
    // Margin and frame are taken off at both top and bottom, leaving the height of the text alone.
    const double textHeight = label->sizeHint().height() - 2 * (label->margin() + label->frameWidth());
    // Rounds to the nearest whole line, as the height need not be an exact multiple: 31 over a
    // spacing of 15.6 is 1.99, so 2 lines.
    const int lines = int(std::lround(textHeight / metrics.lineSpacing()));
    // Qt hides a tooltip on a timer; the label goes now, so that none outlives this application.
    delete label;
    return lines;
}

} // namespace

TEST_F(ControlConventionsTest, AToolTipKeepsItsLinesUnlessOneIsLong)
{
    const QString longLine = u"Imports every hand of the file into a folder of its own, "
                             u"named after the tournament, and opens the first of them"_s;
    struct Case {
        QString text;
        int lines;
    };
    // The first three stay on one line, the third with its tags shown as text; the last keeps its
    // own line break.
    const Case cases[] = {
        {u"Corvane 0.1.0 \u00B7 Beta"_s, 1},
        {u"Close this draft (it isn\u2019t saved yet)"_s, 1},
        {u"<b>Hero</b> & co"_s, 1},
        {u"First line\nSecond line"_s, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(shownToolTipLines(plainToolTip(c.text)), c.lines);
    }
    // Only a lower bound, since the place where the text breaks depends on the installed font.
    EXPECT_GE(shownToolTipLines(plainToolTip(longLine)), 2);
}

TEST(ResolvedInk, IsTheFixedInkOfEachAppearance)
{
    EXPECT_EQ(resolvedInk(Appearance::dark), QColor(0xE7, 0xEA, 0xEE));
    EXPECT_EQ(resolvedInk(Appearance::light), QColor(0x1B, 0x21, 0x28));
}

TEST(ControlMetrics, KeepTheirSizeUpToScaleOneAndGrowAboveIt)
{
    // A scale below 1 counts as 1, and the whole set of metrics is compared, not just the height.
    EXPECT_EQ(controlMetrics(MacControlSize::regular, 0.8), controlMetrics(MacControlSize::regular, 1));
    EXPECT_DOUBLE_EQ(controlMetrics(MacControlSize::regular, 1.5).height,
                     1.5 * controlMetrics(MacControlSize::regular).height);
    EXPECT_LT(controlMetrics(MacControlSize::mini).height, controlMetrics(MacControlSize::small).height);
    EXPECT_LT(controlMetrics(MacControlSize::small).height, controlMetrics(MacControlSize::regular).height);
}

TEST_F(ControlConventionsTest, TheEnvironmentReadsTheScaleAndTheSurroundingsSwitch)
{
    Theme theme(ThemeMode::light);
    QWidget root;
    // The context hangs on the root, two levels above the control, so the environment has to find
    // it through the container.
    auto* context = new WorkspaceContext(&root);
    auto* container = new QWidget(&root);
    auto* control = new QWidget(container);
    // Declared after the theme and the root, so it is destroyed before them and before the control
    // it serves.
    ControlEnvironment env(control, theme);
    int scaleChanges = 0;
    QObject::connect(&env, &ControlEnvironment::scaleChanged, [&] { ++scaleChanges; });

    EXPECT_DOUBLE_EQ(env.ws(), 1);
    context->setScale(1.5);
    EXPECT_DOUBLE_EQ(env.ws(), 1.5);
    EXPECT_EQ(scaleChanges, 1);

    // The control's own switch, the reason shown while it is off, and the help.
    env.setSwitch(true, u"Pick a seat first."_s, u"Deals a flop"_s);
    EXPECT_EQ(control->toolTip(), plainToolTip(u"Deals a flop"_s));
    // Only the container is switched off. The control's own switch stays on, yet the tooltip must
    // change to the reason without a further call to setSwitch.
    container->setEnabled(false);
    EXPECT_FALSE(env.enabledHere());
    EXPECT_EQ(control->toolTip(), plainToolTip(u"Pick a seat first."_s));
    container->setEnabled(true);
    EXPECT_EQ(control->toolTip(), plainToolTip(u"Deals a flop"_s));
    // Off with neither text leaves no tooltip, not an old one.
    env.setSwitch(false, std::nullopt, std::nullopt);
    EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(control->toolTip().isEmpty());
}

TEST_F(ControlConventionsTest, WrappedTextBreaksIntoFixedHeightLines)
{
    const QFont font = TypeStyle::caption.font();
    const WrappedText text(u"Ranges are shares of all 1326 combinations"_s, font, 14);
    // One pixel more than the natural width, so that rounding cannot force a break.
    EXPECT_EQ(text.lineCount(text.naturalWidth() + 1), 1);
    EXPECT_DOUBLE_EQ(text.height(text.naturalWidth() + 1), 14);
    // Lines break between words and rarely fill the width, so a third of it takes three lines or
    // more.
    EXPECT_GE(text.lineCount(text.naturalWidth() / 3), 3);
    EXPECT_DOUBLE_EQ(text.height(text.naturalWidth() / 3), 14 * text.lineCount(text.naturalWidth() / 3));
    // A line break in the text counts even where the width would hold everything on one line.
    EXPECT_EQ(WrappedText(u"one\ntwo"_s, font, 14).lineCount(1000), 2);
}

TEST_F(ControlConventionsTest, ALabelWithoutCaptionIsOneTitleLine)
{
    Theme theme(ThemeMode::light);
    MacControlLabel label(u"Round to whole hands"_s, std::nullopt, theme);
    EXPECT_FALSE(label.captionText());
    // Just the title line; a missing caption takes no spacing either.
    EXPECT_EQ(label.heightForWidth(1000), 16);
    EXPECT_EQ(label.sizeHint().height(), 16);
}

TEST_F(ControlConventionsTest, ALongCaptionWrapsUnderTheTitleAndIsNeverCut)
{
    Theme theme(ThemeMode::light);
    const QString caption = u"The top percentage counts whole hand classes, so the grid never shows a part of a "
                            u"class you did not choose."_s;
    MacControlLabel label(u"Round to whole hands"_s, caption, theme);
    const WrappedText captionText = *label.captionText();
    // The narrowest whole width that still holds the title on one line, so the extra height comes
    // from the caption alone.
    const int narrow = int(std::ceil(label.titleText().naturalWidth()));
    const int lines = captionText.lineCount(narrow);
    EXPECT_GE(lines, 3);
    // With three caption lines this is 16 + 2 + 42 = 60.
    EXPECT_EQ(label.heightForWidth(narrow), int(std::ceil(16 + MacControlLabel::spacing + 14 * lines)));
}

TEST_F(ControlConventionsTest, LabelFontsStayAtTheirSizeBelowOneAndGrowAboveIt)
{
    Theme theme(ThemeMode::light);
    QWidget root;
    auto* context = new WorkspaceContext(&root);
    auto* label = new MacControlLabel(u"Title"_s, u"Caption"_s, theme, &root);
    // The sizes at scale 1 serve as the baseline for both scales below.
    const double titlePoints = TypeStyle::control.font(1).pointSizeF();
    const double captionPoints = TypeStyle::caption.font(1).pointSizeF();

    context->setScale(0.8);
    EXPECT_DOUBLE_EQ(label->titleText().font().pointSizeF(), titlePoints);
    EXPECT_DOUBLE_EQ(label->captionText()->font().pointSizeF(), captionPoints);
    // At 0.8 the height stays that of scale 1, which is 32.
    EXPECT_EQ(label->heightForWidth(1000), 16 + 2 + 14);

    context->setScale(1.5);
    EXPECT_DOUBLE_EQ(label->titleText().font().pointSizeF(), 1.5 * titlePoints);
    EXPECT_DOUBLE_EQ(label->captionText()->font().pointSizeF(), 1.5 * captionPoints);
    // The 2-pixel spacing does not scale: 24 + 2 + 21.
    EXPECT_EQ(label->heightForWidth(1000), 47);
}
