#pragma once

#include "Corvane/updates/AnalyticsWorker.h"

#include <QObject>
#include <QString>

#include <mutex>

namespace corvane {

class Preferences;

namespace Analytics {

// The client's preferences, readable from the worker's thread: a copy kept under a lock and
// refreshed whenever the program changes one of the keys; the worker's own writes reach the
// preferences domain on its thread, in order.
class PreferencesDefaults final : public QObject, public Defaults {
    Q_OBJECT

public:
    // On the thread that owns defaults; it must outlive this.
    explicit PreferencesDefaults(Preferences& defaults);

    std::optional<bool> shareUsageData() const override;
    void setShareUsageData(bool share) override;
    std::optional<std::string> installID() const override;
    void setInstallID(const std::string& id) override;
    bool isInternal() const override;
    bool isFirstLaunchSheetPending() const override;
    void setFirstLaunchSheetPending(bool pending) override;

private:
    void reread(const QString& key);

    Preferences& mDefaults;
    mutable std::mutex mMutex;
    std::optional<bool> mShare;
    std::optional<std::string> mInstallID;
    bool mInternal = false;
    bool mSheetPending = false;
};

} // namespace Analytics
} // namespace corvane
