/*
 * Follows one portal setting over D-Bus. The constructor subscribes to the change signal and sends
 * one asynchronous read; both answers meet in take(), which unwraps the value, stores it if it is
 * defined and signals only a real change. Being settled is separate from having a preference: a
 * failed read settles without one.
 */
#include "Corvane/platform/DesktopColorScheme.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceGroup = u"org.freedesktop.appearance"_s;
const QString colorSchemeKey = u"color-scheme"_s;

// The portal wraps the value in one variant, or in two from its Read call.
QVariant unwrapped(QVariant value)
{
    // Each turn takes off one layer, whether it arrives decoded or still as a raw argument. A 1
    // wrapped twice is plain after two turns, and the third stops at the break.
    for (int depth = 0; depth < 3; ++depth) {
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        else if (value.userType() == qMetaTypeId<QDBusArgument>())
            value = qdbus_cast<QDBusVariant>(value.value<QDBusArgument>()).variant();
        else
            break;
    }
    return value;
}

} // namespace

DesktopColorScheme::DesktopColorScheme(QDBusConnection bus, QObject* parent) : QObject(parent), mBus(std::move(bus))
{
    if (!mBus.isConnected()) {
        mSettled = true;
        return;
    }
    // Subscribed before the read is sent, so a change made while the answer is on its way is not
    // missed.
    mBus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                 SLOT(settingChanged(QDBusMessage)));
    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    read << appearanceGroup << colorSchemeKey;
    // Not waited for: a portal that is slow to start leaves the window as it is meanwhile.
    auto* call = new QDBusPendingCallWatcher(mBus.asyncCall(read, 2000), this);
    // A call without an answer also finishes, with an error after two seconds, so answered() runs
    // in that case too.
    connect(call, &QDBusPendingCallWatcher::finished, this, &DesktopColorScheme::answered);
}

std::optional<DesktopColorScheme::Preference> DesktopColorScheme::fromPortal(std::uint32_t value)
{
    switch (value) {
    case 0: return Preference::none;
    case 1: return Preference::dark;
    case 2: return Preference::light;
    default: return std::nullopt;
    }
}

void DesktopColorScheme::answered(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    mSettled = true;
    const QDBusMessage reply = call->reply();
    // An error keeps whatever preference a change signal may have brought meanwhile.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        take(reply.arguments().constFirst());
}

void DesktopColorScheme::settingChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    // The portal sends this signal for its other settings as well. The count is checked first,
    // before the arguments are indexed.
    if (arguments.size() == 3 && arguments[0] == appearanceGroup && arguments[1] == colorSchemeKey)
        take(arguments[2]);
}

void DesktopColorScheme::take(const QVariant& value)
{
    const QVariant plain = unwrapped(value);
    bool isNumber = false;
    const uint number = plain.toUInt(&isNumber);
    const std::optional<Preference> next = isNumber ? fromPortal(number) : std::nullopt;
    // An undefined value such as 3 keeps the old preference. A first 0 does count as a change,
    // because Preference::none differs from an empty optional.
    if (!next || next == mPreference)
        return;
    mPreference = next;
    emit changed();
}

} // namespace corvane
