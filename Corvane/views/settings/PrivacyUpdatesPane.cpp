#include "Corvane/views/settings/PrivacyUpdatesPane.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsUpdates.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/views/ranges/StrengthGroupsEditorPanel.h"
#include "Corvane/views/ranges/StrengthGroupsPaneView.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString versionKeywords = u"updates version check now checking last checked ready download"_s;
const QString automaticKeywords = u"updates check for updates automatically"_s;
const QString analyticsKeywords = u"analytics"_s;
const QString strengthKeywords = u"preset strength groups paint groups matrix brush swatch color"_s;

PushButton::Spec updatesButton(const QString& title, bool isDefault)
{
    return {title, MacControlSize::regular, isDefault, true, false, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

SettingsUpdatesCard::SettingsUpdatesCard(SettingsUpdates& pane, const QString& automaticCaption, Spec spec, Clock now,
                                         const Theme& theme, QWidget* parent)
    : QWidget(parent), mPane(pane), mUpdates(pane.updates()), mNow(std::move(now))
{
    std::vector<QWidget*> rows;
    if (spec.showsVersion) {
        auto* content = new QWidget;
        content->setMinimumHeight(SettingsRow::minimumHeight);
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        auto* words = new QHBoxLayout;
        words->setSpacing(0);
        mVersionWord = new SettingsText(u"Version"_s, TypeStyle::body, Palette::textPrimary, false, theme);
        mVersion = new SettingsText(QString(), TypeStyle::body, Palette::textSecondary, false, theme);
        words->addWidget(mVersionWord);
        words->addWidget(mVersion);
        words->addStretch(1);
        line->addLayout(words, 1);
        auto* end = new QHBoxLayout;
        end->setSpacing(8);
        mChecking = new SettingsText(u"Checking\u2026"_s, TypeStyle::body, Palette::textSecondary, false, theme);
        mCheckNow = new PushButton(updatesButton(u"Check Now"_s, false), [this] { mPane.checkNow(); }, theme);
        mReady = new SettingsText(QString(), TypeStyle::body, Palette::textPrimary, false, theme);
        mDownload = new PushButton(updatesButton(u"Download"_s, true), [this] { mPane.download(); }, theme);
        for (QWidget* part : std::initializer_list<QWidget*>{mChecking, mCheckNow, mReady, mDownload})
            end->addWidget(part, 0, Qt::AlignVCenter);
        line->addLayout(end);
        auto* row = new SettingsRowChrome(content, true, theme);
        row->setWash(spec.versionWash);
        rows.push_back(row);
    }
    if (spec.showsAutomatic) {
        const QString title = u"Check for updates automatically"_s;
        mAutomatic = settingsRowSwitch(title, automaticCaption,
                               Binding<bool>{[this] { return mUpdates.checksAutomatically(); },
                                             [this](const bool& on) { mUpdates.setChecksAutomatically(on); }},
                               theme);
        auto* row = new SettingsRow(title, automaticCaption, true, mAutomatic, theme);
        row->setWash(spec.automaticWash);
        rows.push_back(row);
    }
    mLastChecked = new SettingsText(QString(), TypeStyle::caption, Palette::textSecondary, true, theme);
    mSection = new SettingsSection(u"Updates"_s, rows, nullptr, mLastChecked, theme);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mSection);
    connect(&mUpdates, &SettingsUpdateChecker::checkStateChanged, this, &SettingsUpdatesCard::refresh);
    connect(&mUpdates, &UpdateOffer::offerChanged, this, &SettingsUpdatesCard::refresh);
    refresh();
}

QString SettingsUpdatesCard::versionText() const
{
    const std::optional<QString> version = mUpdates.runningVersion();
    return version ? u"Version "_s + *version : u"Version"_s;
}

SettingsText* SettingsUpdatesCard::lastCheckedText() const
{
    return mLastChecked->isVisibleTo(mSection) ? mLastChecked : nullptr;
}

void SettingsUpdatesCard::refresh()
{
    const SettingsUpdatesState state = SettingsUpdatesState::of(mUpdates, mNow ? mNow() : QDateTime::currentDateTime());
    if (mVersion) {
        // The feed's and the build's texts are shown as they are, never as markup.
        mVersion->setText(state.version ? u" "_s + *state.version : QString());
        mVersion->setVisible(state.version.has_value());
        mVersionWord->setAccessibleName(versionText());
        const auto* ready = std::get_if<SettingsUpdatesState::Ready>(&state.end);
        mChecking->setVisible(std::holds_alternative<SettingsUpdatesState::Checking>(state.end));
        mCheckNow->setVisible(std::holds_alternative<SettingsUpdatesState::CheckNow>(state.end));
        mReady->setVisible(ready != nullptr);
        mDownload->setVisible(ready != nullptr);
        if (ready)
            mReady->setText(ready->version + u" is ready"_s);
    }
    if (mAutomatic)
        mAutomatic->refresh();
    mLastChecked->setText(state.lastChecked.value_or(QString()));
    mLastChecked->setVisible(state.lastChecked.has_value());
    if (mSection->footer())
        mSection->footer()->setVisible(state.lastChecked.has_value());
}

SettingsUsageDataCard::SettingsUsageDataCard(SettingsUsageData& model, std::optional<NamedColor> wash,
                                             const Theme& theme, QWidget* parent)
    : QWidget(parent)
{
    const SettingsWords words;
    const QString title = u"Share anonymous usage data"_s;
    const SettingsWords::Row* row = words.row(title);
    const std::optional<QString> caption = row->captionFor(QString());
    mSwitch = settingsRowSwitch(title, caption,
                        Binding<bool>{[&model] { return model.isSharingEnabled(); },
                                      [&model](const bool& on) { model.setSharingEnabled(on); }},
                        theme);
    connect(&model, &SettingsUsageData::sharingChanged, mSwitch, &MacToggle::refresh);
    auto* shown = new SettingsRow(title, caption, true, mSwitch, theme);
    shown->setWash(wash);

    // The link's only markup is our own anchor around the escaped words; whatever it asks
    // for, the privacy page opens, in the browser.
    const QString linkWords = words.row(u"Privacy policy")->name;
    mLink = new QLabel;
    mLink->setFont(TypeStyle::body.font());
    mLink->setOpenExternalLinks(false);
    mLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    const auto paint = [this, &theme, &model, linkWords] {
        if (!model.privacyPage()) {
            mLink->setTextFormat(Qt::PlainText);
            mLink->setText(linkWords);
            return;
        }
        mLink->setTextFormat(Qt::RichText);
        mLink->setText(u"<a href=\"#privacy\" style=\"color:"_s
                       + Palette::accentStrong.resolve(theme.appearance()).name()
                       + u"; text-decoration:underline\">"_s + linkWords.toHtmlEscaped() + u"</a>"_s);
    };
    paint();
    connect(&theme, &Theme::appearanceChanged, mLink, paint);
    connect(mLink, &QLabel::linkActivated, this, [&model](const QString&) { model.openPrivacyPage(); });
    mLink->setAccessibleName(linkWords);

    mSection = new SettingsSection(row->section, {shown}, nullptr, mLink, theme);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mSection);
}

void fillStrengthGroupsPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, UndoCenter* undo)
{
    if (!view.rowMatches(strengthKeywords))
        return;
    Preferences& defaults = view.values().defaults();
    const Theme& theme = view.theme();
    QPointer<CorvaneSettingsView> over(&view);
    frame.addContent(new StrengthGroupsPaneView(
        defaults,
        [over, &defaults, &theme, undo] {
            if (over && undo)
                StrengthGroupsEditorPanel::open(over->window(), defaults, theme, *undo);
        },
        theme, view.rowWash(strengthKeywords)));
}

void fillPrivacyUpdatesPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, SettingsUpdates* updates,
                            SettingsUsageData* usageData, const SettingsUpdatesCard::Clock& now)
{
    const bool showsVersion = view.rowMatches(versionKeywords);
    const bool showsAutomatic = view.rowMatches(automaticKeywords);
    if (updates && (showsVersion || showsAutomatic)) {
        const SettingsWords::Row* automatic = view.words().row(u"Check for updates automatically");
        frame.addContent(new SettingsUpdatesCard(
            *updates, automatic->captionFor(QString()).value_or(QString()),
            {showsVersion, showsAutomatic, view.rowWash(versionKeywords), view.rowWash(automaticKeywords)}, now,
            view.theme()));
    }
    if (usageData && view.rowMatches(analyticsKeywords))
        frame.addContent(new SettingsUsageDataCard(*usageData, view.rowWash(analyticsKeywords), view.theme()));
}

} // namespace corvane
