/*
 * Layers held texts over a QSettings INI file and reads both through text(), where a held text
 * wins. The immediate setters go through write() and flush(), which moves held texts into the
 * settings and syncs the file; setStringSoon() only fills mHeld and restarts the timer, whose
 * timeout leads to the same flush(). A third store, mWrittenLines, is filled once by the
 * constructor and loses a key when that key is set or removed, so it must be dropped wherever a
 * value changes.
 */
#include "Corvane/platform/Preferences.h"

#include "CorvanePersistence/startup/SystemLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QVariant>

#include <charconv>
#include <cstdint>
#include <string>

using namespace Qt::StringLiterals;

namespace corvane {

// Scans the raw file after setting up the timer. Lines before the first section header count as
// [General], a line without a key before its "=" is skipped, and of two lines with the same key
// the later one stays. A file that cannot be opened leaves no lines.
Preferences::Preferences(const QString& filePath, QObject* parent)
    : QObject(parent), mSettings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    mQuiet.setSingleShot(true);
    mQuiet.setInterval(quietMilliseconds);
    connect(&mQuiet, &QTimer::timeout, this, &Preferences::writeHeld);
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    bool inGeneral = true;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inGeneral = line == "[General]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (inGeneral && equals > 0)
            mWrittenLines.insert(QString::fromUtf8(line.first(equals).trimmed()),
                                 QString::fromUtf8(line.sliced(equals + 1).trimmed()));
    }
}

// The settings are a member and still alive in this body, so held texts can reach the file.
Preferences::~Preferences()
{
    writeHeld();
}

QString Preferences::filePath() const
{
    return mSettings->fileName();
}

bool Preferences::contains(const QString& key) const
{
    return mHeld.contains(key) || mSettings->contains(key);
}

// The value as the file keeps it. A value written in this run still has its own type in
// memory; turning it into text makes it read exactly as it will after a restart. A hand edit
// that leaves commas unquoted reads as a list, split at them; joined again it is the text
// that was written.
std::optional<QString> Preferences::text(const QString& key) const
{
    // Held texts come first, since the settings may still have an older value for the key.
    if (const auto held = mHeld.constFind(key); held != mHeld.cend())
        return *held;
    const QVariant value = mSettings->value(key);
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QMetaType::QStringList: return value.toStringList().join(u',');
    default: return std::nullopt;
    }
}

std::optional<QString> Preferences::writtenText(const QString& key) const
{
    if (mHeld.contains(key))
        return std::nullopt;
    const int type = mSettings->value(key).typeId();
    // An unknown type means the key is missing; strings and Booleans are already given in full by
    // text().
    if (type == QMetaType::UnknownType || type == QMetaType::QString || type == QMetaType::Bool)
        return std::nullopt;
    const auto line = mWrittenLines.constFind(key);
    if (line == mWrittenLines.cend())
        return std::nullopt;
    return *line;
}

std::optional<QString> Preferences::string(const QString& key) const
{
    return text(key);
}

std::optional<bool> Preferences::boolean(const QString& key) const
{
    const std::optional<QString> value = text(key);
    // The match is exact: "True" or "1" gives nothing here, and a missing value equals neither
    // text.
    if (value == u"true"_s)
        return true;
    if (value == u"false"_s)
        return false;
    return std::nullopt;
}

bool Preferences::readsAsTrue(const QString& key) const
{
    if (const std::optional<bool> value = boolean(key))
        return *value;
    const std::optional<QString> value = text(key);
    if (!value)
        return false;
    const std::string digits = value->toStdString();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must fill the whole text and fit 64 bits: "-3" reads as true, while "0", "2x",
    // "+1" and the empty text read as false.
    return error == std::errc() && end == digits.data() + digits.size() && number != 0;
}

std::optional<QStringList> Preferences::stringList(const QString& key) const
{
    const std::optional<QString> value = text(key);
    if (!value)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(value->toUtf8());
    if (!document.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : document.array()) {
        // One item that is not a string voids the whole list, so no caller gets a shortened one.
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

void Preferences::setString(const QString& key, const QString& value)
{
    write(key, value);
}

void Preferences::setBoolean(const QString& key, bool value)
{
    write(key, value ? u"true"_s : u"false"_s);
}

void Preferences::setStringList(const QString& key, const QStringList& list)
{
    write(key, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
}

void Preferences::remove(const QString& key)
{
    if (!contains(key))
        return;
    // The held text goes before flush(), which would otherwise put the key back into the settings.
    mHeld.remove(key);
    mSettings->remove(key);
    mWrittenLines.remove(key);
    flush();
    emit changed(key);
}

// Held texts are missing from these settings until applyHeld() has run, and a change made through
// them emits no changed signal.
QSettings& Preferences::settings()
{
    return *mSettings;
}

void Preferences::setStringSoon(const QString& key, const QString& value)
{
    const bool same = text(key) == value;
    // A value equal to the stored one, with nothing held, needs no write. Otherwise the wait
    // starts over: changes at 0, 1000 and 2000 ms are written together at about 3500 ms.
    if (!same || mHeld.contains(key)) {
        mHeld.insert(key, value);
        mWrittenLines.remove(key);
        mQuiet.start();
    }
    if (!same)
        emit changed(key);
}

void Preferences::writeHeld()
{
    // With nothing held, the file is not synced at all.
    if (mHeld.isEmpty())
        return;
    flush();
}

void Preferences::applyHeld()
{
    // An immediate write also takes the held texts, so the pending timeout has nothing left to do.
    mQuiet.stop();
    for (auto held = mHeld.cbegin(); held != mHeld.cend(); ++held)
        mSettings->setValue(held.key(), held.value());
    mHeld.clear();
}

void Preferences::write(const QString& key, const QString& value)
{
    // Compared before the held text is dropped, because text() would then fall back to the older
    // settings value. The value is stored even when it is the same, which turns a split list back
    // into one text.
    const bool same = text(key) == value;
    mHeld.remove(key);
    mSettings->setValue(key, value);
    mWrittenLines.remove(key);
    flush();
    // Emitted after the flush, so a listener that reads the key finds the new value.
    if (!same)
        emit changed(key);
}

// Writes through at once, so a crash or a killed process loses no choice the user made. Held
// texts go along: the file is written whole either way.
void Preferences::flush()
{
    applyHeld();
    mSettings->sync();
    switch (mSettings->status()) {
    case QSettings::NoError: return;
    case QSettings::FormatError:
        // Met while reading the file, not while writing it: what could be read was kept and is
        // written back with the change.
        SystemLog::write("[Preferences] could not read all of " + mSettings->fileName().toStdString() +
                         " as a settings file; its readable keys were kept and written back with the change.");
        return;
    case QSettings::AccessError:
        SystemLog::write("[Preferences] could not write " + mSettings->fileName().toStdString() +
                         "; the change holds until Corvane quits. Check that the folder is writable.");
        return;
    }
}

} // namespace corvane
