/*
 * Checks a button style that draws an answer as a card: the fill for each hover and press state,
 * and the card's size, font and face. The fixture puts plain push buttons with the style into a
 * column layout in one window. The face is smaller than the widget, because the widget also holds
 * room for the shadow around it.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/AnswerChoiceButtonStyle.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class AnswerChoiceTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        style = std::make_unique<AnswerChoiceButtonStyle>(theme);
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        layout = new QVBoxLayout(window.get());
    }
    void TearDown() override
    {
        // QWidget::setStyle does not take ownership, so the window with its buttons has to go
        // before the style they point to.
        window.reset();
        style.reset();
        GuiTest::TearDown();
    }

    QPushButton* answer(const QString& text)
    {
        auto* button = new QPushButton(text);
        button->setStyle(style.get());
        // Adding to the window's layout gives the parentless button a parent, so the window
        // deletes it.
        layout->addWidget(button);
        return button;
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<AnswerChoiceButtonStyle> style;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    QVBoxLayout* layout = nullptr;
};

} // namespace

TEST(AnswerChoiceFill, APressOrTheHoverShowsTheHoverFill)
{
    EXPECT_EQ(AnswerChoiceButtonStyle::fill(false, false), Palette::surface);
    EXPECT_EQ(AnswerChoiceButtonStyle::fill(true, false), Palette::surfaceHover);
    EXPECT_EQ(AnswerChoiceButtonStyle::fill(false, true), Palette::surfaceHover);
    EXPECT_EQ(AnswerChoiceButtonStyle::fill(true, true), Palette::surfaceHover);
}

TEST_F(AnswerChoiceTest, EachAnswerIsAFullWidthCardOfFixedHeightWhateverTheScale)
{
    context->setScale(1.5);
    QPushButton* shortAnswer = answer(u"A friend"_s);
    QPushButton* longAnswer = answer(u"A forum thread about studying river spots with ranges, read on a long flight "
                                     u"home from a tournament series"_s);
    window->resize(320, 200);
    window->show();
    const QMarginsF shadow = LiftedSurface::margins(Shadow::control());
    // Each margin is rounded up by itself before adding, so a fractional shadow still gets whole
    // pixels above and below. The 34 of the face stays 34 at scale 1.5, where a scaled card would
    // be 51.
    const int room = int(std::ceil(shadow.top())) + int(std::ceil(shadow.bottom()));
    for (QPushButton* button : {shortAnswer, longAnswer}) {
        EXPECT_EQ(button->sizeHint().height(), 34 + room);
        EXPECT_EQ(button->height(), 34 + room);
        // Qt repaints a widget on enter and leave when it has this attribute, which the hover fill
        // needs.
        EXPECT_TRUE(button->testAttribute(Qt::WA_Hover));
        EXPECT_EQ(button->font(), TypeStyle::body.font());
        const QRectF face = AnswerChoiceButtonStyle::faceRect(button->rect());
        EXPECT_DOUBLE_EQ(face.height(), 34);
        EXPECT_NEAR(face.width(), button->width() - std::ceil(shadow.left()) - std::ceil(shadow.right()), 0.01);
    }
    EXPECT_EQ(shortAnswer->width(), longAnswer->width());
    EXPECT_EQ(shortAnswer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_DOUBLE_EQ(AnswerChoiceButtonStyle::padding, 12);
    EXPECT_DOUBLE_EQ(AnswerChoiceButtonStyle::radius, 8);
}
