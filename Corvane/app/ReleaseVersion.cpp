/*
 * Parses dotted version text into numbers, prints them back and orders them. Each piece before the
 * first hyphen goes through number, and one bad piece rejects the whole text. Trailing zeros are
 * stripped so that the defaulted equality on parts agrees with the ordering, which reads missing
 * parts as 0.
 */
#include "Corvane/app/ReleaseVersion.h"

#include <QStringList>

#include <charconv>
#include <string>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

std::optional<std::int64_t> number(QStringView piece)
{
    if (piece.isEmpty())
        return std::nullopt;
    std::string digits;
    digits.reserve(std::size_t(piece.size()));
    for (const QChar c : piece) {
        // from_chars alone would accept a leading minus. The test also keeps the narrowing to char
        // lossless.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits.push_back(char(c.unicode()));
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ReleaseVersion> ReleaseVersion::from(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype hyphen = trimmed.indexOf(u'-');
    const QStringView core = QStringView(trimmed).left(hyphen < 0 ? trimmed.size() : hyphen);
    ReleaseVersion version;
    // split keeps empty pieces, so "1..2", "1." and "-beta" each yield one that number rejects.
    for (const QStringView piece : core.split(u'.')) {
        const std::optional<std::int64_t> value = number(piece);
        if (!value)
            return std::nullopt;
        version.parts.push_back(*value);
    }
    // "1.2.0" becomes {1, 2}, and "0.0" the empty list.
    while (!version.parts.empty() && version.parts.back() == 0)
        version.parts.pop_back();
    return version;
}

std::optional<ReleaseVersion> ReleaseVersion::from(const std::optional<QString>& text)
{
    return text ? from(*text) : std::nullopt;
}

QString ReleaseVersion::description() const
{
    if (parts.empty())
        return u"0"_s;
    QStringList pieces;
    for (const std::int64_t part : parts)
        pieces.push_back(QString::number(part));
    return pieces.join(u'.');
}

std::strong_ordering operator<=>(const ReleaseVersion& a, const ReleaseVersion& b)
{
    const std::size_t length = std::max(a.parts.size(), b.parts.size());
    // For 1.10 against 1.9 the first parts match and 10 > 9 decides, where text order would put
    // 1.9 later.
    for (std::size_t i = 0; i < length; ++i) {
        const std::int64_t left = i < a.parts.size() ? a.parts[i] : 0;
        const std::int64_t right = i < b.parts.size() ? b.parts[i] : 0;
        if (left != right)
            return left <=> right;
    }
    return std::strong_ordering::equal;
}

} // namespace corvane
