#pragma once

#include "Corvane/app/ReleaseInfo.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// What the title bar needs of the update checker: the newer release on offer, whether the user
// put it off, and whether its offer panel is open. The checker provides it.
class UpdateOffer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The newer release on offer; none when there is none.
    virtual std::optional<ReleaseInfo> newer() const = 0;
    // A newer release is on offer and the user put its version off.
    virtual bool isNewerDeferred() const = 0;
    virtual bool isOfferShown() const = 0;
    virtual void setOfferShown(bool shown) = 0;

signals:
    // The release on offer, its deferral or the panel flag changed.
    void offerChanged();
};

// The items at the trailing end of the main window's header and their texts.
namespace TitleBar {

struct Item {
    enum class Kind : std::uint8_t { update, panelMenu, settings };

    Kind kind = Kind::settings;
    QString version; // for the update item only

    static Item update(QString version) { return Item{Kind::update, std::move(version)}; }

    bool operator==(const Item&) const = default;
};

// The update item while a newer release is on offer and not put off, then the panel menu and
// the settings button. Without a checker there is no update item.
std::vector<Item> trailingItems(const UpdateOffer* updates);

// The update button's press: opens the offer unless the release is put off or there is none.
void pressUpdate(UpdateOffer& updates);

// "Update 1.3", the version cut short when it is long
QString updateButtonText(const QString& version);
// "Corvane 1.3 is ready to download"
QString updateToolTip(const QString& version);
// "Update available: Corvane 1.3"
QString updateAccessibleName(const QString& version);
// "Corvane 1.3 is ready": the label of the offer panel.
QString offerPanelLabel(const QString& version);

} // namespace TitleBar

} // namespace corvane
