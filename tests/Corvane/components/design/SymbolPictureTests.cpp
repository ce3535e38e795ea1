/*
 * Asks for symbol pictures that differ in one property at a time and checks the size, pixel ratio
 * and ink of each answer. The whole list is asked for twice, so the second round repeats requests
 * already answered once.
 */
#include "Corvane/components/design/Symbol.h"

#include "tests/Corvane/support/GuiTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

namespace {

class SymbolPictureTest : public GuiTest {};

// The colour of the symbol's fully inked pixels; invalid when they differ or there are none.
QColor symbolPictureInk(const QImage& image)
{
    // Starts out invalid, which marks that no opaque pixel has been met. Partly transparent edge
    // pixels are skipped, as they don't show the pure colour.
    QColor ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255) {
                if (ink.isValid() && ink.rgb() != pixel.rgb())
                    return {};
                ink = pixel;
            }
    return ink;
}

} // namespace

// Pictures are kept once drawn: asking again in any order, each answer is the one asked for,
// never a kept picture of another size, pixel ratio, colour or symbol.
TEST_F(SymbolPictureTest, EachAnswerIsThePictureAskedForHoweverOftenItWasAsked)
{
    // The first ask is the base. Each later one changes just its symbol, size, ratio or colour, so
    // a lookup that ignored one of these would return a wrong picture.
    const struct {
        Symbol symbol;
        QSize size;
        double ratio;
        QColor color;
    } asks[] = {
        {Symbol::xmark, {20, 20}, 1, QColor(0xC4, 0x2A, 0x21)},
        {Symbol::xmark, {20, 20}, 2, QColor(0xC4, 0x2A, 0x21)},
        {Symbol::xmark, {20, 20}, 1, QColor(0x21, 0x5A, 0xC4)},
        {Symbol::xmark, {28, 20}, 1, QColor(0xC4, 0x2A, 0x21)},
        {Symbol::plus, {20, 20}, 1, QColor(0xC4, 0x2A, 0x21)},
        {Symbol::xmark, {20, 20}, 1.5, QColor(0xC4, 0x2A, 0x21)},
    };
    const QImage plus = symbolImage(Symbol::plus, {20, 20}, 1, QColor(0xC4, 0x2A, 0x21));
    const QImage cross = symbolImage(Symbol::xmark, {20, 20}, 1, QColor(0xC4, 0x2A, 0x21));
    // If the two references were equal, the comparison at the end of the loop could not tell the
    // symbols apart.
    ASSERT_NE(plus, cross);
    for (int round = 0; round < 2; ++round) {
        for (const auto& ask : asks) {
            SCOPED_TRACE(testing::Message() << round << " " << symbolResource(ask.symbol).toStdString() << " "
                                            << ask.size.width() << "x" << ask.size.height() << "@" << ask.ratio);
            const QImage image = symbolImage(ask.symbol, ask.size, ask.ratio, ask.color);
            ASSERT_FALSE(image.isNull());
            // Pixels are the size times the ratio, rounded up: 20 at 1.5 gives 30.
            EXPECT_EQ(image.size(), QSize(int(std::ceil(ask.size.width() * ask.ratio)),
                                          int(std::ceil(ask.size.height() * ask.ratio))));
            EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ask.ratio);
            EXPECT_EQ(symbolPictureInk(image).rgb(), ask.color.rgb());
            // Holds for the base ask and the plus ask, the two that have a reference picture to
            // compare pixel by pixel.
            if (ask.size == QSize(20, 20) && ask.ratio == 1 && ask.color == QColor(0xC4, 0x2A, 0x21)) {
                EXPECT_EQ(image, ask.symbol == Symbol::plus ? plus : cross);
            }
        }
    }
}
