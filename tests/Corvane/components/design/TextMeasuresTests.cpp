/*
 * Checks that a TextMeasures object gives the same line counts, heights and widths as the
 * WrappedText or font metrics asked directly. The first two tests send every question of a test to
 * one TextMeasures, so that an answer kept from an earlier question would show up as a mismatch
 * later. The last test goes through a Note instead, where a scale set on the WorkspaceContext has
 * to reach the note's size hint and its height for a width.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class TextMeasuresTest : public GuiTest {
protected:
    Theme theme{ThemeMode::light};
};

const QString textMeasuresParagraph =
    u"Equity is averaged over every turn card that is left, and the river after it as well."_s;

// The font takes the plain scale, while the line height is multiplied by the style's effective
// scale, so both follow the scale passed in.
WrappedText textMeasuresCaption(const QString& text, double scale)
{
    const TypeStyle& style = TypeStyle::caption;
    return {text, style.font(scale), style.lineHeight * style.effectiveScale(scale)};
}

} // namespace

// Layouts ask for the same few widths over and over, and for new ones in between: every answer
// is the one a fresh layout of the text gives, whichever widths were asked before.
TEST_F(TextMeasuresTest, EveryAnswerIsTheFreshMeasureWhateverWasAskedBefore)
{
    const TextMeasures measures;
    const WrappedText text = textMeasuresCaption(textMeasuresParagraph, 1);
    const double natural = text.naturalWidth();
    // 80 comes up three times, and natural, 40 and 200 twice, each time with other widths in
    // between. 0 and 1 cover widths too narrow for the text.
    const std::vector<double> widths = {natural, 80, 200, 80, 40, 120, 300, natural, 40, 200, 0, 80, 1};
    for (const double width : widths) {
        SCOPED_TRACE(width);
        EXPECT_EQ(measures.lineCount(text, width), text.lineCount(width));
        EXPECT_DOUBLE_EQ(measures.height(text, width), text.height(width));
    }
    EXPECT_DOUBLE_EQ(measures.naturalWidth(text), natural);
    // Equal answers alone would also pass if both sides ignored the width, so the narrow layout
    // has to need more lines.
    EXPECT_GT(measures.lineCount(text, 40), measures.lineCount(text, natural));
}

// A new text, font or line height forgets what the old one measured.
TEST_F(TextMeasuresTest, AChangedTextFontOrLineHeightIsMeasuredAfresh)
{
    const TextMeasures measures;
    const WrappedText first = textMeasuresCaption(textMeasuresParagraph, 1);
    const double width = 150;
    // At 150 the first text has to wrap, otherwise the cases below could all give one line and a
    // stale count would go unseen.
    ASSERT_GT(measures.lineCount(first, width), 1);
    const double firstNatural = measures.naturalWidth(first);

    // The taller lines keep text and font, so only the height tells them from the first. The last
    // case returns to the first text after three others.
    const struct {
        const char* what;
        WrappedText text;
    } cases[] = {
        {"shorter text", textMeasuresCaption(u"Equity"_s, 1)},
        {"larger font", textMeasuresCaption(textMeasuresParagraph, 2)},
        {"taller lines", WrappedText(textMeasuresParagraph, first.font(), 2 * first.lineHeight())},
        {"the first again", first},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.what);
        EXPECT_EQ(measures.lineCount(change.text, width), change.text.lineCount(width));
        EXPECT_DOUBLE_EQ(measures.height(change.text, width), change.text.height(width));
        EXPECT_DOUBLE_EQ(measures.naturalWidth(change.text), change.text.naturalWidth());
    }
    EXPECT_DOUBLE_EQ(measures.naturalWidth(first), firstNatural);

    // Doubling needs a font sized in points, as pointSizeF() is -1 for one sized in pixels. The
    // advances then change the font under the same text, and after that the text under the same
    // font.
    QFont bigger = first.font();
    bigger.setPointSizeF(2 * bigger.pointSizeF());
    EXPECT_DOUBLE_EQ(measures.advance(u"Untitled 2"_s, first.font()),
                     QFontMetricsF(first.font()).horizontalAdvance(u"Untitled 2"_s));
    EXPECT_DOUBLE_EQ(measures.advance(u"Untitled 2"_s, bigger),
                     QFontMetricsF(bigger).horizontalAdvance(u"Untitled 2"_s));
    EXPECT_DOUBLE_EQ(measures.advance(u"Untitled 30"_s, bigger),
                     QFontMetricsF(bigger).horizontalAdvance(u"Untitled 30"_s));
}

// A note measured at one scale answers at the next scale as a note made there does.
TEST_F(TextMeasuresTest, ANoteMeasuresAfreshAfterTheScaleChanges)
{
    QWidget root;
    auto* context = new WorkspaceContext(&root);
    auto* note = new Note({textMeasuresParagraph, true}, std::nullopt, {}, u"Dismiss"_s, theme, &root);
    const int width = 180;
    const QSize atOne = note->sizeHint();
    const int heightAtOne = note->heightForWidth(width);

    context->setScale(2);
    const WrappedText atTwo = note->text();
    // The text gets what is left of 180 beside the info rect and the spacing, not below zero. All
    // three are read after the scale change, and the height is rounded up to whole pixels.
    EXPECT_EQ(note->heightForWidth(width),
              int(std::ceil(atTwo.height(std::max(0.0, width - note->infoRect()->width() - note->spacing())))));
    EXPECT_GT(note->heightForWidth(width), heightAtOne);
    EXPECT_GT(note->sizeHint().width(), atOne.width());

    // Going back has to give exactly the first sizes, with nothing left over from scale 2.
    context->setScale(1);
    EXPECT_EQ(note->sizeHint(), atOne);
    EXPECT_EQ(note->heightForWidth(width), heightAtOne);
}
