/*
 * Checks the pieces of the title bar: the update button, the lockup with its stage label, and the
 * trailing row that joins the button to the panel menu and the settings. The first two are tested
 * alone for text, tooltips and geometry. The trailing row is driven by a fake offer, which the
 * test sets and withdraws while it watches the button come and go and the offer panel open and
 * close. Widgets borrow the fixture's theme by reference, so they are locals of the tests and are
 * gone before it is reset.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/BrandMarks.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/main/TitleBarItems.h"
#include "tests/Corvane/app/window/TitleBarFakes.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace corvane;
using namespace titlebartest;
using namespace Qt::StringLiterals;

namespace {

class TitleBarItemsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        theme = std::make_unique<Theme>(ThemeMode::light);
    }
    void TearDown() override
    {
        theme.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<Theme> theme;
};

} // namespace

TEST_F(TitleBarItemsTest, TheUpdateButtonNamesTheVersionAndKeepsItsSizeAtAnyScale)
{
    QWidget window;
    // Parented to the window, as is the button, so both are freed with it. The context carries the
    // scale that is changed further down.
    auto* context = new WorkspaceContext(&window);
    int presses = 0;
    auto* button = new UpdateButton(
        u"1.3"_s, [&] { ++presses; }, *theme, &window);
    EXPECT_EQ(button->text(), u"Update 1.3"_s);
    EXPECT_EQ(button->toolTip(), plainToolTip(u"Corvane 1.3 is ready to download"_s));
    EXPECT_EQ(button->accessibleName(), u"Update available: Corvane 1.3"_s);

    // Taken before the scale changes, as the reference for the comparison after it.
    const QSize atOne = button->sizeHint();
    // 3 above and below a 16-point control line; the 14-point symbol fits inside it.
    EXPECT_EQ(atOne.height(), 22);
    context->setScale(2);
    EXPECT_EQ(button->sizeHint(), atOne);
    button->resize(atOne);
    // The symbol is centred in the height: (22 - 14) / 2 = 4 above and below it.
    EXPECT_EQ(button->symbolRect(), QRectF(7, 4, 14, 14));
    // Left padding, symbol and gap add up to 26, where the text starts; it ends 10 before the
    // right edge.
    EXPECT_DOUBLE_EQ(button->textRect().left(), 7 + 14 + 5);
    EXPECT_DOUBLE_EQ(button->textRect().right(), atOne.width() - 10);
    EXPECT_EQ(button->textFont(), TypeStyle::control.font(1, QFont::Medium));

    button->click();
    EXPECT_EQ(presses, 1);
}

TEST_F(TitleBarItemsTest, TheLockupShowsTheMarkAndTheStageWithTheVersionLabelAsItsTooltip)
{
    // The build number has spaces around it on purpose: the tooltip below expects "(34)", so they
    // must be trimmed.
    const AppVersionLabel label = AppVersionLabel::from(u"1.2"_s, u" 34 "_s);
    HeaderLockup lockup(label, *theme);
    lockup.resize(lockup.sizeHint());
    lockup.show();
    EXPECT_DOUBLE_EQ(lockup.mark()->tileRect().width(), 16);
    EXPECT_EQ(lockup.mark()->wordFont(), TypeStyle::bodyStrong.font(1, QFont::Bold));
    EXPECT_EQ(lockup.stage()->spec().text, u"Beta"_s);
    EXPECT_FALSE(lockup.stage()->spec().showsInfo);
    EXPECT_FALSE(lockup.stage()->dismissButton());
    EXPECT_DOUBLE_EQ(lockup.stage()->scale(), 1);
    EXPECT_EQ(lockup.stageFrame()->toolTip(), plainToolTip(u"Corvane 1.2 (34) \u00B7 Beta"_s));
    EXPECT_EQ(lockup.stageFrame()->geometry().size(), lockup.stage()->size());
    // The stage starts 8 pixels after the mark's width, which also requires the mark to start at x
    // = 0.
    EXPECT_EQ(lockup.stageFrame()->x(), lockup.mark()->width() + 8);
    // Both sit inside the lockup.
    EXPECT_TRUE(lockup.rect().contains(lockup.mark()->geometry()));
    EXPECT_TRUE(lockup.rect().contains(lockup.stageFrame()->geometry()));
}

TEST_F(TitleBarItemsTest, TheTrailingRowFollowsTheOffer)
{
    FakeUpdateOffer updates;
    auto* panelMenu = new QWidget;
    auto* settings = new QWidget;
    panelMenu->setFixedSize(28, 28);
    settings->setFixedSize(28, 28);
    // Counts the calls to the factory that makes the panel's content. It is compared after the
    // press to show that one opening builds the content once.
    int built = 0;
    QWidget window;
    window.resize(600, 100);
    auto* trailing = new TitleBarTrailing(
        &updates, panelMenu, settings,
        [&]() -> QWidget* {
            ++built;
            return new QWidget;
        },
        *theme, &window);
    window.show();
    using Kind = TitleBar::Item::Kind;
    // Without an offer the row holds two items, the panel menu first. The size is asserted because
    // the next check indexes into the list.
    ASSERT_EQ(trailing->items().size(), 2u);
    EXPECT_EQ(trailing->items()[0].kind, Kind::panelMenu);
    EXPECT_FALSE(trailing->updateButton());

    updates.offer(release13());
    ASSERT_EQ(trailing->items().size(), 3u);
    ASSERT_TRUE(trailing->updateButton());
    EXPECT_EQ(trailing->updateButton()->version(), u"1.3"_s);
    // Lets pending layout work run before the size hint is read, and again after the resize, so
    // that the positions below are current.
    QCoreApplication::processEvents();
    trailing->resize(trailing->sizeHint());
    QCoreApplication::processEvents();
    EXPECT_LT(trailing->updateButton()->geometry().right(), panelMenu->x());
    // right() is the last pixel inside the widget, so + 1 gives its outer edge. With the menu at x
    // = 100 and 28 wide, right() is 127 and the settings start at 128 plus the spacing.
    EXPECT_EQ(settings->x(), panelMenu->geometry().right() + 1 + TitleBarTrailing::spacing);

    // Pressing opens the offer; closing the panel clears the checker's flag.
    trailing->updateButton()->click();
    EXPECT_TRUE(updates.isOfferShown());
    ASSERT_TRUE(trailing->offerAnchor());
    EXPECT_TRUE(trailing->offerAnchor()->isPresented());
    EXPECT_EQ(trailing->offerAnchor()->panel().label(), u"Corvane 1.3 is ready"_s);
    EXPECT_EQ(built, 1);
    trailing->offerAnchor()->panel().dismiss();
    EXPECT_FALSE(updates.isOfferShown());

    // Put off, or gone: no button.
    updates.offer(release13(), true);
    EXPECT_FALSE(trailing->updateButton());
    EXPECT_EQ(trailing->items().size(), 2u);
    updates.offer(release13());
    EXPECT_TRUE(trailing->updateButton());
    // The offer is put back just before this, so the button's absence here comes from the
    // withdrawal and not from the earlier postponement.
    updates.offer(std::nullopt);
    EXPECT_FALSE(trailing->updateButton());
}
