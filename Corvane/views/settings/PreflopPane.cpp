/*
 * Fills a settings pane with the hand ranges and the rows that control how a Top % is ranked and
 * rounded, leaving out what the current search does not match. Each row reads and writes
 * AppSettings through a binding and listens to the matching change signal, so a value changed
 * elsewhere shows up as well. Names, choices and captions come from the context's words, looked up
 * by the row's name, so the names used here must agree with those words.
 */
#include "Corvane/views/settings/PreflopPane.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/views/settings/PreflopRangesPane.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/SettingsWordsRow.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Uses the name twice, as the title and as the key to the search words that decide the row's wash.
// The row starts with the caption given here; later changes are up to the caller's signal handler.
SettingsRow* preflopRow(SettingsPaneContext& context, const QString& name, const std::optional<QString>& caption,
                        QWidget* control)
{
    auto* row = new SettingsRow(name, caption, true, control, context.theme());
    row->setWash(context.rowWash(context.rowKeywords(name)));
    return row;
}

SettingsRow* rankingRow(SettingsPaneContext& context, AppSettings& settings)
{
    // The words must contain this row. The caption function below keeps a reference to it, so the
    // words have to outlive the row on screen.
    const SettingsWords::Row& words = *context.words().row(u"Ranking");
    // Only the choices that name a ranking the engine has.
    std::vector<PopUpButton::Choice<HandRankingMode>> choices;
    // A choice whose raw value has no HandRankingMode is left out, so the menu cannot store a mode
    // the conversion does not know.
    for (const AnalysisCatalog::Choice& choice : words.choices)
        if (const std::optional<HandRankingMode> mode = handRankingModeFromRaw(choice.raw))
            choices.push_back({*mode, settingsWordsText(choice.label), std::nullopt});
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
        context.theme());
    // Goes from the mode to its raw value, then to the display text, and looks the caption up by
    // that. It serves both the first caption and the later ones, so the two cannot differ.
    const auto caption = [&words](HandRankingMode mode) { return words.captionFor(settingsWordsText(rawValue(mode))); };
    SettingsRow* row = preflopRow(context, words.name, caption(settings.handRankingMode()), control);
    // The row is the context object, so the connection ends when the row is destroyed. A mode
    // without a caption clears the text instead of leaving the previous one.
    QObject::connect(&settings, &AppSettings::handRankingModeChanged, row,
                     [row, control, caption](HandRankingMode mode) {
                         control->refresh();
                         row->caption()->setText(caption(mode).value_or(QString()));
                     });
    return row;
}

SettingsRow* roundingRow(SettingsPaneContext& context, AppSettings& settings)
{
    const SettingsWords::Row& words = *context.words().row(u"Round Top % to whole hands");
    // The toggle hides its own label because the row already shows the name.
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
                                  context.theme());
    SettingsRow* row = preflopRow(context, words.name, words.captionForSwitch(settings.roundTopPercent()), control);
    // The caption lives in two places, the toggle's options and the row, and both must change
    // together. The options are copied and put back whole, so the other settings of the toggle
    // stay as they were.
    QObject::connect(&settings, &AppSettings::roundTopPercentChanged, row, [row, control, &words](bool on) {
        MacToggle::Options options = control->options();
        options.caption = words.captionForSwitch(on);
        control->setOptions(options);
        row->caption()->setText(words.captionForSwitch(on).value_or(QString()));
    });
    return row;
}

} // namespace

void PreflopPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    AppSettings& settings = mSettings;
    // The ranges are one block for the search: the words of the first type family decide whether
    // the whole block is added and how it is washed.
    const QString families = context.rowKeywords(SettingsWords::typeFamilies().front());
    if (context.rowMatches(families))
        frame.addContent(
            new PreflopRangesPane(context.values().defaults(), context.rowWash(families), context.theme()));
    std::vector<QWidget*> rows;
    if (context.rowMatches(context.rowKeywords(u"Ranking")))
        rows.push_back(rankingRow(context, settings));
    if (context.rowMatches(context.rowKeywords(u"Round Top % to whole hands")))
        rows.push_back(roundingRow(context, settings));
    // Without a matching row the section is left out, so a search does not leave an empty titled
    // box. If just one of the two matches, the section holds that one.
    if (!rows.empty())
        frame.addContent(new SettingsSection(u"Top % ranking"_s, rows, nullptr, nullptr, context.theme()));
}

} // namespace corvane
