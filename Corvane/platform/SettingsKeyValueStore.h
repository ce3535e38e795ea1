#pragma once

#include "CorvaneCore/base/KeyValueStore.h"

class QSettings;

namespace corvane {

// Keeps the engine's stored values in the preferences domain the application chose.
class SettingsKeyValueStore final : public KeyValueStore {
public:
    explicit SettingsKeyValueStore(QSettings& settings) : mSettings(settings) {}

    std::optional<std::string> data(std::string_view key) const override;
    void setData(std::string_view key, std::string bytes) override;
    void remove(std::string_view key) override;

private:
    QSettings& mSettings;
};

} // namespace corvane
