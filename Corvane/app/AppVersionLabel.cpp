/*
 * Builds the version label and the About values from two optional texts. Both outputs keep one
 * rule: a build appears only beside a version. So from("1.2", " ") reads "Corvane 1.2 · Beta", and
 * a blank version with build "34" reads "Corvane · Beta".
 */
#include "Corvane/app/AppVersionLabel.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString releaseStage = u"Beta"_s;

std::optional<QString> present(const QString& value)
{
    QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

AppVersionLabel AppVersionLabel::from(const QString& version, const QString& build)
{
    return AppVersionLabel{present(version), present(build)};
}

const AppVersionLabel& AppVersionLabel::current()
{
    // Made once, at the first call; the returned reference stays valid until the program ends.
    static const AppVersionLabel label =
        from(QString::fromUtf8(CORVANE_VERSION), QString::fromUtf8(CORVANE_BUILD_NUMBER));
    return label;
}

QString AppVersionLabel::text() const
{
    QString text = u"Corvane"_s;
    if (version) {
        text += u' ' + *version;
        // A build without a version is not shown.
        if (build)
            text += u" ("_s + *build + u')';
    }
    return text + u" \u00B7 "_s + releaseStage;
}

AboutPanelOptions AppVersionLabel::aboutPanelOptions() const
{
    AboutPanelOptions options{u"Corvane"_s, std::nullopt, std::nullopt, releaseStage};
    // Without a version both fields stay empty, even when a build is known.
    if (version) {
        options.applicationVersion = version;
        options.version = build;
    }
    return options;
}

} // namespace corvane
