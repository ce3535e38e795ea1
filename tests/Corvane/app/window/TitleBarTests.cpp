/*
 * Checks which items trail in the title bar, when pressing the update item opens the offer, and
 * the texts that carry the version. The code under test is reached through static functions, so no
 * title bar is created. A fake offer holds the release and a put-off flag, and the tests change it
 * step by step before asking again.
 */
#include "Corvane/app/window/TitleBar.h"
#include "tests/Corvane/app/window/TitleBarFakes.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace titlebartest;
using namespace Qt::StringLiterals;
using ItemKind = TitleBar::Item::Kind;

TEST(TitleBar, TheUpdateItemLeadsOnlyWhileAReleaseIsOfferedAndNotPutOff)
{
    const std::vector<TitleBar::Item> plain{{ItemKind::panelMenu, {}}, {ItemKind::settings, {}}};
    const std::vector<TitleBar::Item> offered{
        TitleBar::Item::update(u"1.3"_s), {ItemKind::panelMenu, {}}, {ItemKind::settings, {}}};
    EXPECT_EQ(TitleBar::trailingItems(nullptr), plain);

    FakeUpdateOffer updates;
    EXPECT_EQ(TitleBar::trailingItems(&updates), plain);
    updates.offer(release13());
    EXPECT_EQ(TitleBar::trailingItems(&updates), offered);
    // Put off: no button, although a newer release is set.
    updates.offer(release13(), true);
    // newer() still holds the release here, so the missing item comes from the put-off flag and
    // not from an absent release.
    ASSERT_TRUE(updates.newer());
    EXPECT_EQ(TitleBar::trailingItems(&updates), plain);
}

TEST(TitleBar, PressingOpensTheOfferOnlyForAReleaseThatIsOffered)
{
    FakeUpdateOffer updates;
    TitleBar::pressUpdate(updates);
    EXPECT_FALSE(updates.isOfferShown());
    updates.offer(release13(), true);
    TitleBar::pressUpdate(updates);
    EXPECT_FALSE(updates.isOfferShown());
    updates.offer(release13());
    TitleBar::pressUpdate(updates);
    EXPECT_TRUE(updates.isOfferShown());
}

TEST(TitleBar, TheUpdateTextsNameTheVersion)
{
    EXPECT_EQ(TitleBar::updateButtonText(u"1.3"_s), u"Update 1.3"_s);
    EXPECT_EQ(TitleBar::updateToolTip(u"1.3"_s), u"Corvane 1.3 is ready to download"_s);
    EXPECT_EQ(TitleBar::updateAccessibleName(u"1.3"_s), u"Update available: Corvane 1.3"_s);
    EXPECT_EQ(TitleBar::offerPanelLabel(u"1.3"_s), u"Corvane 1.3 is ready"_s);
}
