/*
 * Builds a card with the usage-data switch and, as its section's footer, either a link to the
 * privacy policy or a plain line saying there is none. The model supplies the switch's value and
 * takes its changes, and its sharing signal refreshes the switch. The footer's text is made again
 * on each appearance change, because the link's colour is written into its markup.
 */
#include "Corvane/views/settings/SettingsUsageDataCard.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

QString SettingsUsageDataCard::nothingSentText()
{
    return u"This build sends no usage data."_s;
}

SettingsUsageDataCard::SettingsUsageDataCard(SettingsUsageData& model, std::optional<NamedColor> wash,
                                             const Theme& theme, QWidget* parent)
    : QWidget(parent)
{
    // This table lives only as long as the constructor runs, so the lambdas below capture copied
    // strings and not the table or its rows.
    const SettingsWords words;
    const QString title = u"Share anonymous usage data"_s;
    // The title is also the lookup key, and it must name a row of the words because the result is
    // read right away.
    const SettingsWords::Row* row = words.row(title);
    const std::optional<QString> caption = row->captionFor(QString());
    // A build that sends nothing shows the switch off, and says so under the section.
    const bool sends = model.sendsUsageData();
    // The switch shows on only if the build sends data and sharing is enabled, so a stored yes
    // still shows off in a build that sends nothing.
    mSwitch = settingsRowSwitch(title, caption,
                                Binding<bool>{[&model] { return model.sendsUsageData() && model.isSharingEnabled(); },
                                              [&model](const bool& on) { model.setSharingEnabled(on); }},
                                theme, sends ? std::nullopt : std::optional(nothingSentText()));
    connect(&model, &SettingsUsageData::sharingChanged, mSwitch, &MacToggle::refresh);
    auto* shown = new SettingsRow(title, caption, sends, mSwitch, theme);
    shown->setWash(wash);

    // The link's only markup is our own anchor around the escaped words; whatever it asks
    // for, the privacy page opens, in the browser.
    const QString linkWords = words.row(u"Privacy policy")->name;
    mLink = new QLabel;
    mLink->setFont(TypeStyle::body.font());
    // With this off, QLabel emits linkActivated instead of opening the address itself, which lets
    // the model open the page.
    mLink->setOpenExternalLinks(false);
    mLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Without a privacy page the line says plainly what the build sends instead.
    const QString noPage =
        sends ? u"This build has no privacy policy page."_s : nothingSentText() + u" It has no privacy policy page."_s;
    // Sets format and text together, since the two cases need different formats: the notice is
    // plain text that may wrap, the link is rich text.
    const auto paint = [this, &theme, &model, linkWords, noPage] {
        if (!model.privacyPage()) {
            mLink->setTextFormat(Qt::PlainText);
            mLink->setWordWrap(true);
            mLink->setText(noPage);
            return;
        }
        mLink->setTextFormat(Qt::RichText);
        mLink->setText(u"<a href=\"#privacy\" style=\"color:"_s +
                       Palette::accentStrong.resolve(theme.appearance()).name() + u"; text-decoration:underline\">"_s +
                       linkWords.toHtmlEscaped() + u"</a>"_s);
    };
    paint();
    connect(&theme, &Theme::appearanceChanged, mLink, paint);
    connect(mLink, &QLabel::linkActivated, this, [&model](const QString&) { model.openPrivacyPage(); });
    // The accessible name is given without the markup that the label's own text carries.
    mLink->setAccessibleName(model.privacyPage() ? linkWords : noPage);

    mSection = new SettingsSection(row->section, {shown}, nullptr, mLink, theme);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mSection);
}

} // namespace corvane
