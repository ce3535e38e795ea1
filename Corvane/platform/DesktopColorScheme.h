#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <cstdint>
#include <optional>

class QDBusPendingCallWatcher;

namespace corvane {

// The desktop's light or dark preference as the settings portal (xdg-desktop-portal) publishes
// it: "color-scheme" of "org.freedesktop.appearance", read once without waiting and followed
// through the portal's change signal. Without a portal, or before it answered, there is none.
class DesktopColorScheme final : public QObject {
    Q_OBJECT

public:
    // The portal's values: 0 no preference, 1 dark, 2 light.
    enum class Preference : std::uint8_t { none, dark, light };

    explicit DesktopColorScheme(QDBusConnection bus, QObject* parent = nullptr);

    const std::optional<Preference>& preference() const { return mPreference; }
    // The first read was answered, or failed: what the portal said, or that there is none.
    bool isSettled() const { return mSettled; }
    // A portal value as a preference; none for a value the portal does not define.
    static std::optional<Preference> fromPortal(std::uint32_t value);

signals:
    void changed();

private slots:
    // The portal's SettingChanged: the group, the key and the new value.
    void settingChanged(const QDBusMessage& message);

private:
    void answered(QDBusPendingCallWatcher* call);
    void take(const QVariant& value);

    QDBusConnection mBus;
    std::optional<Preference> mPreference;
    bool mSettled = false;
};

} // namespace corvane
