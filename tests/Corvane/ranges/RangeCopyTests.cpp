/*
 * Checks that copying a range puts the weights the grid shows on the system clipboard, in the
 * notation asked for. One model, with AA, KK and AKs at half frequency, serves both cases.
 */
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeCopy.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace rangecopytest {

class RangeCopyTest : public GuiTest {};

TEST_F(RangeCopyTest, PutsTheRangeAsTheGridShowsItOnTheClipboardInTheStyleAsked)
{
    MatrixModel model;
    model.toggle(0, 0);
    model.toggle(1, 1);
    // Half of AKs through a group over it.
    model.toggle(0, 1);
    RangeGroup group = model.createGroup({1});
    model.setGroupFrequency(0.5, group.id);
    struct Case {
        RangeStringCodec::Style style;
        QString text;
    };
    const Case cases[] = {
        {RangeStringCodec::Style::plain, u"AA,KK,AKs"_s},
        {RangeStringCodec::Style::upi, u"AA,KK,AKs:0.5"_s},
    };
    for (const Case& c : cases) {
        // Known text goes in first, so a copy that writes nothing fails here whatever the
        // clipboard held before.
        QGuiApplication::clipboard()->setText(u"earlier"_s);
        copyRange(model, c.style);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
    }
}

} // namespace rangecopytest
