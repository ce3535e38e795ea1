/*
 * Builds notes with and without a dismiss button and checks how scale, width and wrapping shape
 * them. A scale given to the constructor stays fixed, while std::nullopt makes the note follow the
 * WorkspaceContext under its parent.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class NoteTest : public GuiTest {
protected:
    Theme theme{ThemeMode::light};
};

const QString explanation = u"Equity is averaged over every turn card that is left."_s;

} // namespace

TEST_F(NoteTest, AFixedScaleIgnoresTheWorkspaceZoom)
{
    QWidget root;
    auto* context = new WorkspaceContext(&root);
    auto* fixed = new Note({explanation, true}, 1.0, {}, u"Dismiss"_s, theme, &root);
    auto* zoomed = new Note({explanation, true}, std::nullopt, {}, u"Dismiss"_s, theme, &root);
    const double eleven = TypeStyle::caption.font(1).pointSizeF();

    context->setScale(1.5);
    EXPECT_DOUBLE_EQ(fixed->textFont().pointSizeF(), eleven);
    EXPECT_DOUBLE_EQ(fixed->spacing(), 8);
    EXPECT_DOUBLE_EQ(zoomed->textFont().pointSizeF(), 1.5 * eleven);

    // Spacing follows the zoom down, 8 * 0.8 = 6.4, while the caption font stays at its size for
    // scale 1.
    context->setScale(0.8);
    EXPECT_DOUBLE_EQ(zoomed->textFont().pointSizeF(), eleven); // the style does not shrink
    EXPECT_DOUBLE_EQ(zoomed->spacing(), 6.4);
    zoomed->resize(zoomed->sizeHint());
    EXPECT_DOUBLE_EQ(zoomed->textRect().left() - zoomed->infoRect()->right(), 6.4);
}

TEST_F(NoteTest, WithoutDismissItIsOnlyAsWideAsItsContent)
{
    Note note({explanation, false}, std::nullopt, {}, u"Dismiss"_s, theme);
    EXPECT_FALSE(note.dismissButton());
    EXPECT_FALSE(note.infoRect());
    // Rounded up, because a width cut to a whole number below the natural width could force the
    // text to wrap.
    EXPECT_EQ(note.sizeHint().width(), int(std::ceil(note.text().naturalWidth())));
    EXPECT_EQ(note.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    note.resize(note.sizeHint());
    EXPECT_DOUBLE_EQ(note.textRect().left(), 0);
}

TEST_F(NoteTest, TheCloseButtonSitsAtTheTrailingEdgeAndCallsOnDismiss)
{
    int dismissed = 0;
    Note note(
        {explanation, true}, 1.0, [&] { ++dismissed; }, u"Dismiss"_s, theme);
    note.resize(600, note.heightForWidth(600));
    note.show();
    QAbstractButton* close = note.dismissButton();
    ASSERT_TRUE(close);
    // QRect::right() is left + width - 1, so a button flush with the edge ends at width - 1.
    EXPECT_EQ(close->geometry().right(), note.width() - 1);
    EXPECT_EQ(close->toolTip(), plainToolTip(u"Dismiss"_s));
    EXPECT_EQ(close->accessibleName(), u"Dismiss"_s);
    EXPECT_EQ(note.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(NoteTest, TheTextWrapsToTheWidthItIsGiven)
{
    Note note({explanation, true}, 1.0, {}, u"Dismiss"_s, theme);
    const int oneLine = note.heightForWidth(note.sizeHint().width());
    EXPECT_EQ(oneLine, 14);
    // The icon, button and gaps keep their size, so at a third of the width the text gets less
    // than a third of its own and needs at least three lines of 14.
    EXPECT_GE(note.heightForWidth(note.sizeHint().width() / 3), 3 * 14);
}
