// The release feed as the maker's site, or a file a developer names, gives it: the input is the
// whole reply body. A release it yields has a version text that reads as a version and at most
// three trimmed, non-empty notes; its stored copy reads back equal; versions print and compare
// consistently.
#include "Corvane/app/ReleaseInfo.h"
#include "Corvane/app/ReleaseVersion.h"
#include "tests/fuzz/FuzzInput.h"

#include <QByteArrayView>
#include <QString>

using namespace corvane;

namespace {

void checkVersion(const ReleaseVersion& version)
{
    fuzz::check(version.parts.empty() || version.parts.back() != 0, "a version has no trailing zero part");
    const std::optional<ReleaseVersion> printed = ReleaseVersion::from(version.description());
    fuzz::check(printed && *printed == version, "a version reads back from its printed form");
    fuzz::check((version <=> version) == 0, "a version equals itself");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const std::optional<ReleaseInfo> release = ReleaseInfo::parse(bytes)) {
        const std::optional<ReleaseVersion> version = ReleaseVersion::from(release->version);
        fuzz::check(version.has_value(), "a release's version text is a version");
        fuzz::check(release->version == release->version.trimmed(), "a release's version text is trimmed");
        checkVersion(*version);
        fuzz::check(release->notes.size() <= 3, "a release keeps at most three notes");
        for (const QString& note : release->notes)
            fuzz::check(!note.isEmpty() && note == note.trimmed(), "a note is trimmed and not empty");
        fuzz::check(ReleaseInfo::fromStoredForm(release->storedForm()) == release, "the stored copy reads back equal");
    }
    if (const std::optional<ReleaseInfo> stored = ReleaseInfo::fromStoredForm(bytes))
        fuzz::check(ReleaseInfo::fromStoredForm(stored->storedForm()) == stored, "a stored copy survives a rewrite");

    // The input as two version texts, cut at its first line feed.
    const QString text = QString::fromUtf8(bytes);
    const qsizetype cut = text.indexOf(u'\n');
    const std::optional<ReleaseVersion> left = ReleaseVersion::from(text.left(cut < 0 ? text.size() : cut));
    const std::optional<ReleaseVersion> right = ReleaseVersion::from(cut < 0 ? QString() : text.mid(cut + 1));
    if (left)
        checkVersion(*left);
    if (left && right) {
        fuzz::check((*left < *right) == (*right > *left), "the order is antisymmetric");
        fuzz::check((*left == *right) == ((*left <=> *right) == 0), "equal versions compare equal");
    }
    return 0;
}
