#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/PreflopRangesPane.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString preflopText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

SettingsRow* preflopRow(CorvaneSettingsView& view, const QString& name, const std::optional<QString>& caption,
                        QWidget* control)
{
    auto* row = new SettingsRow(name, caption, true, control, view.theme());
    row->setWash(view.rowWash(settingsRowKeywords(view.words(), name)));
    return row;
}

SettingsRow* rankingRow(CorvaneSettingsView& view, AppSettings& settings)
{
    const SettingsWords::Row& words = *view.words().row(u"Ranking");
    // Only the choices that name a ranking the engine has.
    std::vector<PopUpButton::Choice<HandRankingMode>> choices;
    for (const AnalysisCatalog::Choice& choice : words.choices)
        if (const std::optional<HandRankingMode> mode = handRankingModeFromRaw(choice.raw))
            choices.push_back({*mode, preflopText(choice.label), std::nullopt});
    auto* control = new PopUpButton(
        choices,
        Binding<HandRankingMode>{[&settings] { return settings.handRankingMode(); },
                                 [&settings](const HandRankingMode& mode) { settings.setHandRankingMode(mode); }},
        PopUpButton::Options{.name = words.name,
                             .size = MacControlSize::regular,
                             .showsName = false,
                             .isEnabled = true,
                             .whyDisabled = std::nullopt,
                             .help = std::nullopt},
        view.theme());
    const auto caption = [&words](HandRankingMode mode) { return words.captionFor(preflopText(rawValue(mode))); };
    SettingsRow* row = preflopRow(view, words.name, caption(settings.handRankingMode()), control);
    QObject::connect(&settings, &AppSettings::handRankingModeChanged, row,
                     [row, control, caption](HandRankingMode mode) {
                         control->refresh();
                         row->caption()->setText(caption(mode).value_or(QString()));
                     });
    return row;
}

SettingsRow* roundingRow(CorvaneSettingsView& view, AppSettings& settings)
{
    const SettingsWords::Row& words = *view.words().row(u"Round Top % to whole hands");
    auto* control = new MacToggle(Binding<bool>{[&settings] { return settings.roundTopPercent(); },
                                                [&settings](const bool& on) { settings.setRoundTopPercent(on); }},
                                  MacToggle::Options{.label = words.name,
                                                     .kind = MacToggle::Kind::switch_,
                                                     .size = MacControlSize::regular,
                                                     .caption = words.captionForSwitch(settings.roundTopPercent()),
                                                     .showsLabel = false,
                                                     .isEnabled = true,
                                                     .whyDisabled = std::nullopt,
                                                     .help = std::nullopt},
                                  view.theme());
    SettingsRow* row = preflopRow(view, words.name, words.captionForSwitch(settings.roundTopPercent()), control);
    QObject::connect(&settings, &AppSettings::roundTopPercentChanged, row, [row, control, &words](bool on) {
        MacToggle::Options options = control->options();
        options.caption = words.captionForSwitch(on);
        control->setOptions(options);
        row->caption()->setText(words.captionForSwitch(on).value_or(QString()));
    });
    return row;
}

} // namespace

void fillPreflopPane(SettingsPaneFrame& frame, CorvaneSettingsView& view, AppSettings& settings)
{
    const QString families = settingsRowKeywords(view.words(), SettingsWords::typeFamilies().front());
    if (view.rowMatches(families))
        frame.addContent(new PreflopRangesPane(view.values().defaults(), view.rowWash(families), view.theme()));
    std::vector<QWidget*> rows;
    if (view.rowMatches(settingsRowKeywords(view.words(), u"Ranking")))
        rows.push_back(rankingRow(view, settings));
    if (view.rowMatches(settingsRowKeywords(view.words(), u"Round Top % to whole hands")))
        rows.push_back(roundingRow(view, settings));
    if (!rows.empty())
        frame.addContent(new SettingsSection(u"Top % ranking"_s, rows, nullptr, nullptr, view.theme()));
}

} // namespace corvane
