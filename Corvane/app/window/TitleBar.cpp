/*
 * Builds the header's trailing items and the texts about an update. The button's visibility and
 * its press go through the same offered() test, so a release that was put off can be neither shown
 * nor opened from here.
 */
#include "Corvane/app/window/TitleBar.h"

using namespace Qt::StringLiterals;

namespace corvane::TitleBar {

namespace {

// The release the button offers: a newer one that the user has not put off.
std::optional<ReleaseInfo> offered(const UpdateOffer& updates)
{
    if (updates.isNewerDeferred())
        return std::nullopt;
    return updates.newer();
}

} // namespace

std::vector<Item> trailingItems(const UpdateOffer* updates)
{
    std::vector<Item> items;
    if (updates) {
        if (const std::optional<ReleaseInfo> release = offered(*updates))
            items.push_back(Item::update(release->version));
    }
    items.push_back(Item{Item::Kind::panelMenu, {}});
    items.push_back(Item{Item::Kind::settings, {}});
    return items;
}

void pressUpdate(UpdateOffer& updates)
{
    // Tested again at the press, since the offer may have changed after the items were built.
    if (offered(updates))
        updates.setOfferShown(true);
}

QString updateButtonText(const QString& version)
{
    // Only the button shortens the version; the other texts give it in full.
    return u"Update "_s + ReleaseInfo::shortVersion(version);
}

QString updateToolTip(const QString& version)
{
    return u"Corvane "_s + version + u" is ready to download"_s;
}

QString updateAccessibleName(const QString& version)
{
    return u"Update available: Corvane "_s + version;
}

QString offerPanelLabel(const QString& version)
{
    return u"Corvane "_s + version + u" is ready"_s;
}

} // namespace corvane::TitleBar
