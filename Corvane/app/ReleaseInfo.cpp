/*
 * Reads release data from JSON in two ways and writes it in one. parse is lenient with notes: it
 * trims them, skips unusable ones and stops at three, while fromStoredForm takes a copy as written
 * or rejects it whole. Both pass the version through isShowableVersion, and storedForm writes the
 * shape that fromStoredForm requires.
 */
#include "Corvane/app/ReleaseInfo.h"

#include "Corvane/app/ReleaseVersion.h"

#include <QTextBoundaryFinder>

#include <nlohmann/json.hpp>

#include <string>

namespace corvane {

namespace {

using nlohmann::json;

constexpr qsizetype kept = 3;

json read(QByteArrayView bytes)
{
    // With exceptions off, malformed input gives a discarded value, which is not an object, so the
    // callers' is_object test rejects it too.
    return json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

QString text(const json& value)
{
    // get_ref throws on any other type, so callers check is_string first.
    return QString::fromStdString(value.get_ref<const std::string&>());
}

} // namespace

bool ReleaseInfo::isShowableVersion(const QString& text)
{
    // Code points rather than UTF-16 units, so a character stored as a surrogate pair counts once
    // and is not taken for a lone surrogate.
    const QList<uint> characters = text.toUcs4();
    if (characters.size() > versionLimit)
        return false;
    for (const uint character : characters) {
        switch (QChar::category(character)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: return false;
        default: break;
        }
    }
    return ReleaseVersion::from(text).has_value();
}

QString ReleaseInfo::shortVersion(const QString& text)
{
    constexpr int shown = 24;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    // Fewer than 24 clusters run past the end, which gives -1 and returns the text whole. Exactly
    // 24 stop at the end, where the cut test below leaves off the ellipsis.
    for (int count = 0; count < shown; ++count)
        if (clusters.toNextBoundary() < 0)
            return text;
    const qsizetype cut = clusters.position();
    return cut >= text.size() ? text : text.left(cut) + u'\u2026';
}

std::optional<ReleaseInfo> ReleaseInfo::parse(QByteArrayView bytes)
{
    const json document = read(bytes);
    if (!document.is_object())
        return std::nullopt;
    const auto version = document.find("version");
    if (version == document.end() || !version->is_string())
        return std::nullopt;
    ReleaseInfo release{text(*version).trimmed(), {}};
    if (!isShowableVersion(release.version))
        return std::nullopt;
    const auto notes = document.find("notes");
    if (notes != document.end() && notes->is_array())
        for (const json& note : *notes) {
            // Tests the notes kept so far, so blank and non-string entries do not use up the
            // three.
            if (release.notes.size() == kept)
                break;
            if (!note.is_string())
                continue;
            const QString trimmed = text(note).trimmed();
            if (!trimmed.isEmpty())
                release.notes.push_back(trimmed);
        }
    return release;
}

QByteArray ReleaseInfo::storedForm() const
{
    // Keeps insertion order, so the version is written before the notes; plain json would sort the
    // keys.
    nlohmann::ordered_json document;
    document["version"] = version.toStdString();
    document["notes"] = nlohmann::ordered_json::array();
    for (const QString& note : notes)
        document["notes"].push_back(note.toStdString());
    return QByteArray::fromStdString(document.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::optional<ReleaseInfo> ReleaseInfo::fromStoredForm(QByteArrayView bytes)
{
    const json document = read(bytes);
    if (!document.is_object())
        return std::nullopt;
    const auto version = document.find("version");
    const auto notes = document.find("notes");
    if (version == document.end() || !version->is_string() || notes == document.end() || !notes->is_array())
        return std::nullopt;
    ReleaseInfo release{text(*version), {}};
    if (!isShowableVersion(release.version))
        return std::nullopt;
    for (const json& note : *notes) {
        if (!note.is_string())
            return std::nullopt;
        release.notes.push_back(text(note));
    }
    return release;
}

} // namespace corvane
