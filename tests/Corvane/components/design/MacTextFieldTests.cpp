/*
 * Checks a text field at two levels. Plain TEST cases call its static functions for messages,
 * number text, error space, ring choice and alignment without a window; the MacTextFieldTest cases
 * put a real field in a window and drive it with keys, focus and spec changes. There, text travels
 * both ways: keystrokes go from the editor through a Binding into a local variable, and refresh()
 * pulls a changed variable back into the editor. Errors and the enabled flag go in as part of a
 * whole Spec through setSpec.
 */
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/components/design/ControlTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

class MacTextFieldTest : public ControlWindowTest {
protected:
    void show()
    {
        window->resize(320, 160);
        ControlWindowTest::show();
    }

    // Searches the whole window and gives the first overlay found, or null when there is none, so
    // a caller has to check the result before using it.
    FocusRingOverlay* ring() const
    {
        const QList<FocusRingOverlay*> rings = window->findChildren<FocusRingOverlay*>();
        return rings.isEmpty() ? nullptr : rings.front();
    }
};

} // namespace

TEST(MacTextFieldName, BlankNamesAskForANameAndOthersAreTaken)
{
    // The name is the function's one input, with no list of names in use, so "taken" is its answer
    // for each nonblank case here, even a lone dot. Blank covers a null string, a tab, the
    // ideographic space U+3000 and the no-break space U+00A0.
    const std::pair<QString, QString> cases[] = {
        {u"   "_s, u"Enter a name."_s},
        {u"\t"_s, u"Enter a name."_s},
        {QString(), u"Enter a name."_s},
        {u"\n\r\n"_s, u"Enter a name."_s}, // line breaks count as blank too
        {u" \u3000\u00A0"_s, u"Enter a name."_s},
        {u"  BTN vs BB  "_s, u"That name is taken."_s},
        {u"\n3-bet pot"_s, u"That name is taken."_s},
        {u"."_s, u"That name is taken."_s},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(MacTextField::nameProblem(name), message);
    }
}

TEST(MacTextFieldNumber, ShowsTheFifteenDigitDecimalOrADash)
{
    // Both ties round away from zero: -3.25 becomes -3.3 and 0.125 becomes 0.13, where half to
    // even would give -3.2 and 0.12. A finite value can get the dash too, as 1e300 does.
    const std::pair<double, QString> cases[] = {
        {std::numeric_limits<double>::infinity(), u"—"_s},
        {-std::numeric_limits<double>::infinity(), u"—"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"—"_s},
        {0.1, u"0.1"_s},
        {2.5, u"2.5"_s},
        {12, u"12"_s},
        {12345, u"12345"_s}, // no grouping
        {-3.25, u"-3.3"_s},
        {0.125, u"0.13"_s},
        {1e300, u"—"_s},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(MacTextField::numberText(value), text);
    }
}

TEST(MacTextFieldLayout, TheErrorReserveFollowsTheScaleAndAnEmptyErrorIsNone)
{
    MacTextField::Spec spec = spotNameSpec();
    EXPECT_DOUBLE_EQ(MacTextField::errorReserve(spec, 1.25), 0);
    spec.error = u""_s;
    EXPECT_DOUBLE_EQ(MacTextField::errorReserve(spec, 1.25), 0);
    EXPECT_FALSE(MacTextField::ring(spec, false, true));
    spec.error = u"That name is taken."_s;
    // The reserve is 16 times the scale: 16 * 1.25 = 20, and 16 * 0.8 = 12.8 below.
    EXPECT_DOUBLE_EQ(MacTextField::errorReserve(spec, 1.25), 20);
    EXPECT_DOUBLE_EQ(MacTextField::errorReserve(spec, 0.8), 12.8);
}

TEST(MacTextFieldLayout, TheRingIsRedForARingingErrorElseFocusWhileUsable)
{
    struct Case {
        const char* error;
        bool ringsError;
        bool hasFocus;
        // Passed to ring() apart from the spec's own flag; either one being false takes the focus
        // ring away.
        bool enabledHere;
        bool isEnabled;
        int expected; // 0 none, 1 focus, 2 error
    };
    // A nonempty error with ringsError set wins over focus and needs neither focus nor an enabled
    // field, as the last case shows. With ringsError false, or an error that is null or empty,
    // focus decides.
    const Case cases[] = {
        {nullptr, true, false, true, true, 0}, {nullptr, true, true, true, true, 1},
        {"Taken", true, false, true, true, 2}, {"Taken", true, true, true, true, 2},
        {"Taken", false, true, true, true, 1}, {"Taken", false, false, true, true, 0},
        {"", true, true, true, true, 1},       {nullptr, true, true, false, true, 0},
        {nullptr, true, true, true, false, 0}, {"Taken", true, false, false, false, 2},
    };
    for (const Case& c : cases) {
        MacTextField::Spec spec = spotNameSpec();
        if (c.error)
            spec.error = QString::fromUtf8(c.error);
        spec.ringsError = c.ringsError;
        spec.isEnabled = c.isEnabled;
        const std::optional<FocusRing> ring = MacTextField::ring(spec, c.hasFocus, c.enabledHere);
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(ring.has_value(), c.expected != 0);
        if (c.expected == 1) {
            EXPECT_EQ(*ring, FocusRing::standard());
        }
        if (c.expected == 2) {
            EXPECT_EQ(*ring, MacTextField::errorRing());
            EXPECT_EQ(ring->color, Palette::danger);
            EXPECT_DOUBLE_EQ(ring->width, 1);
            EXPECT_DOUBLE_EQ(ring->cornerRadius, 6);
        }
    }
}

TEST(MacTextFieldLayout, AnAmountIsTrailingUnlessToldOtherwise)
{
    MacTextField::Spec spec = spotNameSpec();
    EXPECT_EQ(MacTextField::textAlignment(spec), Qt::AlignLeading);
    // Only the kind changes here, so the trailing edge comes from the kind. An alignment set
    // explicitly, even leading, then overrides it.
    spec.kind = MacTextField::Kind::amount;
    EXPECT_EQ(MacTextField::textAlignment(spec), Qt::AlignTrailing);
    spec.alignment = MacTextField::Alignment::leading;
    EXPECT_EQ(MacTextField::textAlignment(spec), Qt::AlignLeading);
    spec.alignment = MacTextField::Alignment::center;
    EXPECT_EQ(MacTextField::textAlignment(spec), Qt::AlignHCenter);
}

TEST_F(MacTextFieldTest, TypingEditsTheBoundTextKeystrokeByKeystroke)
{
    QString name = u"BTN"_s;
    QStringList seen;
    Binding<QString> binding{[&] { return name; },
                             [&](const QString& text) {
                                 name = text;
                                 seen.append(text);
                             }};
    auto* field = new MacTextField(binding, spotNameSpec(), theme);
    layout->addWidget(field);
    show();
    auto* editor = qobject_cast<QLineEdit*>(field->editor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"BTN"_s);
    EXPECT_EQ(editor->placeholderText(), u"Spot name"_s);
    EXPECT_EQ(editor->accessibleName(), u"Name"_s);
    field->setFocus(Qt::TabFocusReason);
    // Focus by Tab can select a line edit's whole text, and typing would then replace BTN. Moving
    // the cursor to the end without selecting makes the keys append.
    editor->end(false);
    QTest::keyClicks(editor, u" vs"_s);
    EXPECT_EQ(name, u"BTN vs"_s);
    EXPECT_EQ(seen, (QStringList{u"BTN "_s, u"BTN v"_s, u"BTN vs"_s}));

    // A plain variable cannot announce its change, so the editor needs refresh() to read the
    // binding again.
    name = u"SB"_s;
    field->refresh();
    EXPECT_EQ(editor->text(), u"SB"_s);
}

TEST_F(MacTextFieldTest, TextSetFromOutsideWhileNotEditedCountsAsTypedAndTheFieldsOwnUpdatesDoNot)
{
    QString name = u"BTN"_s;
    int writes = 0;
    Binding<QString> binding{[&] { return name; },
                             [&](const QString& text) {
                                 name = text;
                                 ++writes;
                             }};
    auto* field = new MacTextField(binding, spotNameSpec(), theme);
    layout->addWidget(field);
    show();
    auto* editor = qobject_cast<QLineEdit*>(field->editor());
    ASSERT_TRUE(editor);
    // As a screen reader sets an editable text: through the editor's accessible interface.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(read, nullptr);
    editor->clearFocus();
    ASSERT_FALSE(editor->hasFocus());
    // This ends in a programmatic setText, for which QLineEdit emits textChanged but not
    // textEdited. A field that listened for user edits alone would leave name at BTN.
    read->setText(QAccessible::Value, u"AA,KK"_s);
    EXPECT_EQ(name, u"AA,KK"_s);
    EXPECT_EQ(writes, 1);
    name = u"SB"_s;
    // refresh() changes the editor's text as well, so the field has to tell its own update from an
    // outside one; otherwise it would write the value back and writes would reach 2.
    field->refresh();
    EXPECT_EQ(editor->text(), u"SB"_s);
    EXPECT_EQ(writes, 1);
}

TEST_F(MacTextFieldTest, ATypedNameThatIsRefusedShowsTheErrorLine)
{
    QString name;
    auto* field = new MacTextField(Binding<QString>::of(name), spotNameSpec(), theme);
    layout->addWidget(field);
    int saves = 0;
    // The screen refuses blank names when Save is pressed.
    PushButton::Spec save{u"Save"_s,   MacControlSize::regular, true, true, false, std::nullopt, std::nullopt,
                          std::nullopt};
    layout->addWidget(new PushButton(
        save,
        [&] {
            MacTextField::Spec spec = field->spec();
            spec.error = MacTextField::nameProblem(name);
            field->setSpec(spec);
            ++saves;
        },
        theme));
    layout->addStretch();
    show();
    const int plainHeight = field->height();
    EXPECT_FALSE(field->errorRect());

    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field->editor(), u"   "_s);
    // Return in the editor runs the Save button's action without a click. By then name already
    // holds the three spaces, so the message is the one for blank names.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(field->spec().error, u"Enter a name."_s);
    // Qt applies a changed size hint through a posted layout request, so the new height needs a
    // round of event processing.
    QApplication::processEvents();
    EXPECT_EQ(field->height(), plainHeight + 16);
    const QRectF line = *field->errorRect();
    EXPECT_DOUBLE_EQ(line.left(), 0);
    EXPECT_DOUBLE_EQ(line.bottom(), field->height());
    EXPECT_DOUBLE_EQ(line.height(), 14);
    EXPECT_DOUBLE_EQ(field->boxRect().height(), plainHeight);

    // The error rings the field in red, focused or not, around the field alone.
    ASSERT_TRUE(ring());
    EXPECT_TRUE(ring()->isVisible());
    // The overlay reaches 1 past the box on each side, the error ring's width. Its bottom edge
    // leaves out the 16 reserved for the error line, so the message stays outside the ring.
    EXPECT_EQ(ring()->geometry(), field->geometry().adjusted(-1, -1, 1, 1 - 16));
}

TEST_F(MacTextFieldTest, TheFocusRingShowsOnlyWhileTheFieldIsFocusedAndUsable)
{
    QString text;
    auto* container = new QWidget;
    auto* inner = new QVBoxLayout(container);
    auto* field = new MacTextField(Binding<QString>::of(text), spotNameSpec(), theme);
    inner->addWidget(field);
    layout->addWidget(container);
    auto* other = new QLineEdit;
    layout->addWidget(other);
    show();
    field->setFocus(Qt::MouseFocusReason); // a field shows its ring however it got focus
    EXPECT_TRUE(field->hasFieldFocus());
    const QList<FocusRingOverlay*> rings = container->findChildren<FocusRingOverlay*>();
    ASSERT_EQ(rings.size(), 1);
    EXPECT_TRUE(rings.front()->isVisible());
    EXPECT_EQ(rings.front()->geometry(), field->geometry().adjusted(-2, -2, 2, 2));
    other->setFocus();
    // The overlay has to be gone at once, not just hidden: no events are processed in between, and
    // a hidden one would still be found.
    EXPECT_TRUE(container->findChildren<FocusRingOverlay*>().isEmpty());
}

TEST_F(MacTextFieldTest, ASwitchedOffFieldShowsWhyAndNoFocusRing)
{
    QString text;
    MacTextField::Spec spec = spotNameSpec();
    spec.whyDisabled = u"Saving…"_s;
    spec.help = u"Name the spot"_s;
    auto* field = new MacTextField(Binding<QString>::of(text), spec, theme);
    layout->addWidget(field);
    show();
    EXPECT_EQ(field->toolTip(), plainToolTip(u"Name the spot"_s));
    // Focus comes first so that disabling acts on a focused field; without it the empty ring list
    // at the end would prove little.
    field->setFocus();
    spec.isEnabled = false;
    field->setSpec(spec);
    EXPECT_FALSE(field->editor()->isEnabled());
    EXPECT_EQ(field->toolTip(), plainToolTip(u"Saving…"_s));
    EXPECT_TRUE(window->findChildren<FocusRingOverlay*>().isEmpty());
}

TEST_F(MacTextFieldTest, KindsPickTheirFontAndAWrappingFieldGrowsWithItsLines)
{
    EXPECT_EQ(MacTextField::font(MacTextField::Kind::rangeText, 1), TypeStyle::mono.font(1));
    EXPECT_EQ(MacTextField::font(MacTextField::Kind::amount, 1), TypeStyle::control.font(1, std::nullopt, true));

    QString text = u"QQ+"_s;
    MacTextField::Spec spec = spotNameSpec();
    spec.kind = MacTextField::Kind::rangeText;
    spec.wraps = true;
    auto* field = new MacTextField(Binding<QString>::of(text), spec, theme);
    layout->addWidget(field);
    layout->addStretch();
    show();
    const int oneLine = field->height();
    EXPECT_EQ(oneLine, 24);
    // These nineteen entries do not fit on one line in a window 320 wide, so the field must ask
    // its layout for more height once refresh() has brought them in.
    text = u"QQ+,AKs,ATs+,KQs,KJs,QJs,JTs,T9s,98s,87s,76s,65s,54s,AKo,AQo,KQo,22+,A2s+,K9s+"_s;
    field->refresh();
    QApplication::processEvents();
    EXPECT_GT(field->height(), oneLine);
    EXPECT_TRUE(field->hasHeightForWidth());
    EXPECT_GT(field->heightForWidth(120), field->heightForWidth(600));
}
