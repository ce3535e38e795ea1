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

    // The most characters a version text may have.
    static constexpr qsizetype versionLimit = 64;

    // A version text fit to be shown wherever versions are named: a version, no longer than
    // the limit, with no control, format or line-separator character anywhere, so that nothing
    // after its hyphen can break a line or turn the text around it.
    static bool isShowableVersion(const QString& text);
    // A version text as the views name it in a line of their own: at most its first 24
    // characters (grapheme clusters), then an ellipsis when there is more.
    static QString shortVersion(const QString& text);

    // What the release feed says: a JSON object whose "version" is a showable version text
    // and whose "notes", when an array, give its first three non-empty strings, trimmed.
    // Anything else is no release.
    static std::optional<ReleaseInfo> parse(QByteArrayView bytes);

    // The copy kept between runs: {"version":"1.4","notes":["a"]}.
    QByteArray storedForm() const;
    // Reads a stored copy back; both members are required, the notes all strings, the
    // version showable.
    static std::optional<ReleaseInfo> fromStoredForm(QByteArrayView bytes);

    bool operator==(const ReleaseInfo&) const = default;
};

} // namespace corvane
