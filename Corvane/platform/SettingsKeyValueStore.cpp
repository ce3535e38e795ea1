/*
 * Passes each call straight to the shared QSettings with nothing cached, turning keys into QString
 * and values into QByteArray.
 */
#include "Corvane/platform/SettingsKeyValueStore.h"

#include "Corvane/platform/QStringText.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

namespace corvane {

std::optional<std::string> SettingsKeyValueStore::data(std::string_view key) const
{
    const QVariant value = mSettings.value(toQString(key));
    if (!value.isValid())
        return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    // Copied by length, so NUL bytes inside a value survive; an empty value stays distinct from a
    // missing one.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

void SettingsKeyValueStore::setData(std::string_view key, std::string bytes)
{
    mSettings.setValue(toQString(key), QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void SettingsKeyValueStore::remove(std::string_view key)
{
    mSettings.remove(toQString(key));
}

} // namespace corvane
