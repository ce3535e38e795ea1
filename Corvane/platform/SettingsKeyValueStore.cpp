#include "Corvane/platform/SettingsKeyValueStore.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace corvane {

namespace {
QString toKey(std::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }
} // namespace

std::optional<std::string> SettingsKeyValueStore::data(std::string_view key) const
{
    const QVariant value = mSettings.value(toKey(key));
    if (!value.isValid())
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void SettingsKeyValueStore::setData(std::string_view key, std::string bytes)
{
    mSettings.setValue(toKey(key), QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void SettingsKeyValueStore::remove(std::string_view key)
{
    mSettings.remove(toKey(key));
}

} // namespace corvane
