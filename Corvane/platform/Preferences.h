#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class QSettings;

namespace corvane {

// One preferences domain: a settings file read by declared type, written the moment a value
// changes (or, for values set soon, after a quiet moment), with a signal per changed key (QSettings has none).
//
// The file keeps every value as text, so a read never trusts the stored type: a Boolean is
// "true" or "false", and a list the file format split at unquoted commas is its items joined
// with ",". Reads of missing or mistyped values give nothing and never fail.
class Preferences final : public QObject {
    Q_OBJECT

public:
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    QString filePath() const;

    bool contains(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    // A value the file format does not keep as one text (a hand edit with unquoted commas or
    // quotes, or an "@" form) as it was written on its line of the file when the domain was
    // opened: any write rewrites the whole file in the format's own form, so the lines are read
    // before it. Nothing for a value kept as text, a missing one, one set or removed since, or
    // one not on a line of the [General] section.
    std::optional<QString> writtenText(const QString& key) const;
    // The stored Boolean; nothing for any other value.
    std::optional<bool> boolean(const QString& key) const;
    // True for a stored Boolean true or a non-zero whole number, false for anything else,
    // as a lenient Boolean read of an older value.
    bool readsAsTrue(const QString& key) const;
    // A list of texts, kept as a compact JSON array so that any text survives; nothing for
    // a value that is not an array of strings.
    std::optional<QStringList> stringList(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBoolean(const QString& key, bool value);
    void setStringList(const QString& key, const QStringList& list);
    void remove(const QString& key);

    // Sets a text that changes with every click (the open tabs): it reads back at once, and the
    // file takes it after a quiet moment, once for any number of such changes, or with the next
    // immediate write, whichever comes first. What is still held is written by writeHeld() (the
    // quit calls it) and when the domain closes.
    void setStringSoon(const QString& key, const QString& value);
    void writeHeld();
    bool holdsUnwritten() const { return !mHeld.isEmpty(); }
    static constexpr int quietMilliseconds = 1500;

    // The domain's settings, for bindings that keep their own value types (the engine's
    // stored values).
    QSettings& settings();

signals:
    void changed(const QString& key);

private:
    std::optional<QString> text(const QString& key) const;
    void write(const QString& key, const QString& value);
    void flush();
    void applyHeld();

    std::unique_ptr<QSettings> mSettings;
    // Texts set by setStringSoon that the settings have not taken yet. The settings write
    // themselves on the next event-loop turn after any change, so a held text stays out of them.
    QHash<QString, QString> mHeld;
    QTimer mQuiet;
    // The [General] lines of the file as opened, by key, until the key is written.
    QHash<QString, QString> mWrittenLines;
};

} // namespace corvane
