#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// A release the maker offers: its version and its notes, as the release feed gives them.
struct ReleaseInfo {
    QString version;
    QStringList notes;

    // What the release feed says: a JSON object whose "version" is a version text and whose
    // "notes", when an array, give its first three non-empty strings, trimmed. Anything else
    // is no release.
    static std::optional<ReleaseInfo> parse(QByteArrayView bytes);

    // The copy kept between runs: {"version":"1.4","notes":["a"]}.
    QByteArray storedForm() const;
    // Reads a stored copy back; both members are required, the notes all strings.
    static std::optional<ReleaseInfo> fromStoredForm(QByteArrayView bytes);

    bool operator==(const ReleaseInfo&) const = default;
};

} // namespace corvane
