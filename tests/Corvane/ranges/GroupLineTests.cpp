/*
 * Checks what a group's card shows: the percent typed into its frequency field, the texts and
 * flags gathered from the model, and the width of that field. The table of typed percents runs in
 * two tests, the second under a decimal comma, because the result must not follow the locale.
 */
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/ranges/GroupLine.h"
#include "Corvane/ranges/MatrixModel.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/CommaLocale.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

void expectParsedPercents()
{
    struct Case {
        const char16_t* text;
        std::optional<double> percent;
    };
    // Spaces and tabs around the number are dropped, but a leading line break is not, and what is
    // left must be a number as a whole. Results are held to 0 to 100, so 150 and the overflowing
    // 1e400 both give 100, and nan gives 0.
    const std::vector<Case> cases{
        {u" 50 ", 50},
        {u"\t12.5\t", 12.5},
        {u"1e1", 10},
        {u"150", 100},
        {u"-5", 0},
        {u"+7", 7},
        {u".5", 0.5},
        {u"100.0", 100},
        {u"nan", 0},
        {u"inf", 100},
        {u"-inf", 0},
        {u"1e400", 100},
        {u"abc", std::nullopt},
        {u"", std::nullopt},
        {u"  ", std::nullopt},
        {u"50%", std::nullopt},
        {u"12,5", std::nullopt},
        {u"5 0", std::nullopt},
        {u"\n50", std::nullopt},
        {u"\uFF15\uFF10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(GroupLine::parsePercent(QString::fromUtf16(c.text)), c.percent);
    }
}

class GroupLineWidth : public GuiTest {};

} // namespace

TEST(GroupLine, ReadsATypedPercent)
{
    expectParsedPercents();
}

TEST(GroupLine, ReadsTheCLocalesNumbersUnderACommaLocale)
{
    const CommaLocale comma;
    if (!comma.inForce())
        GTEST_SKIP() << "no locale with a decimal comma could be set (localedef missing)";
    EXPECT_EQ(GroupLine::parsePercent(u"12.5"), 12.5);
    EXPECT_EQ(GroupLine::parsePercent(u"12,5"), std::nullopt);
    expectParsedPercents();
}

TEST(GroupLine, TheCardsLineOfAGroup)
{
    MatrixModel model;
    const Uuid id = model.createGroup({AA, AKs}).id;
    model.setGroupFrequency(0.25, id);
    // Activating a group opens its card as well, so the line below is both open and being edited.
    model.toggleActive(id);
    const GroupLine line = GroupLine::of(model.groups()[0], model, cards({"As"}));
    EXPECT_EQ(line.name, u"Group 1"_s);
    EXPECT_EQ(line.count, RangeGroup::countLine(model.groups()[0], model.groups(), cards({"As"})));
    EXPECT_EQ(line.countHelp, RangeGroup::countHelp(model.groups()[0], model.groups(), cards({"As"})));
    EXPECT_EQ(line.frequency, u"25%"_s);
    EXPECT_TRUE(line.isOpen);
    EXPECT_TRUE(line.isEditing);
    EXPECT_FALSE(line.isLocked);

    GroupLine notEditing = line;
    notEditing.isEditing = false;
    EXPECT_NE(notEditing, line);
    // Deactivating leaves the card open, so the new line differs from the first in isEditing
    // alone.
    model.toggleActive(id);
    EXPECT_EQ(GroupLine::of(model.groups()[0], model, cards({"As"})), notEditing);
}

TEST_F(GroupLineWidth, TheFrequencyFieldFitsOneHundredAndGrowsWithTheScale)
{
    double previous = 0;
    for (const double scale : {0.8, 1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const QFont font = TypeStyle::control.font(scale);
        const double width = GroupLine::frequencyFieldWidth(font);
        // Equal to its own ceiling means a whole number of pixels.
        EXPECT_EQ(width, std::ceil(width));
        EXPECT_GT(width, QFontMetricsF(font).horizontalAdvance(u"100"_s));
        EXPECT_GE(width, previous);
        // Up to scale 1 two sizes may share a width; above it each step must be wider than the one
        // before.
        if (scale > 1) {
            EXPECT_GT(width, previous);
        }
        previous = width;
    }
}
