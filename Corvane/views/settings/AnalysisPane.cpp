/*
 * Builds the rows of the Analysis pane from the catalogue and groups them under their headings.
 * fill walks the catalogue in order, and analysisRow makes a switch or a pop-up for a setting,
 * bound to its stored key. From then on a row looks after itself: when the preferences report a
 * changed key, the row with that key refreshes its control and a row that depends on it checks
 * again whether it is enabled. Rows meet only through the stored values and never call each other.
 */
#include "Corvane/views/settings/AnalysisPane.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsStoredValues.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsWordsRow.h"

#include <functional>
#include <string>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// When a row is enabled, read afresh from the stored values, the key that decides it and the
// reason its control gives while it is not.
struct AnalysisEnabling {
    // Compared with the key of each reported change; a match makes the row ask isEnabled again.
    QString dependsOn;
    std::function<bool(const SettingsStoredValues&)> isEnabled;
    QString whyDisabled;
};

// No value means the row does not depend on another setting, and its enabling is then never
// touched. For analysisPairedBreakdown the test is a flag; for analysisHighCardRows it is a text,
// where a placement other than "hide" enables the row.
std::optional<AnalysisEnabling> analysisEnabling(std::string_view key)
{
    if (key == "analysisPairedBreakdown")
        return AnalysisEnabling{u"analysisBoardPlays"_s,
                                [](const SettingsStoredValues& values) { return values.showBoardPlays(); },
                                u"Needs Board plays section"_s};
    if (key == "analysisHighCardRows")
        return AnalysisEnabling{u"analysisHighCardsPlacement"_s,
                                [](const SettingsStoredValues& values) { return values.hcPlacement() != u"hide"; },
                                QString::fromStdString(AnalysisCatalog::needsHighCardsText())};
    return std::nullopt;
}

// The control of one setting, bound to its key; setEnabled switches it on or off with the
// reason it gives while off.
struct AnalysisControl {
    // Made without a parent; analysisRow hands it to the row it builds.
    QWidget* widget = nullptr;
    std::function<void()> refresh;
    std::function<void(bool)> setEnabled;
};

// An on/off setting gets a switch, any other a pop-up whose choices come from the context. The
// bindings hold the stored values by reference, so those must outlive the control.
AnalysisControl analysisControl(SettingsPaneContext& context, const AnalysisCatalog::Setting& setting,
                                const SettingsWords::Row& words, const QString& whyDisabled)
{
    SettingsStoredValues& values = context.values();
    const QString key = settingsWordsText(setting.key);
    // The reads take a C string, so the closures keep a std::string of their own, which is
    // terminated and lives as long as they do. The writes use the QString form of the same key.
    const std::string rawKey(setting.key);
    if (setting.isOnOff()) {
        MacToggle::Options options{.label = words.name,
                                   .kind = MacToggle::Kind::switch_,
                                   .size = MacControlSize::regular,
                                   .caption = words.captionFor(QString()),
                                   .showsLabel = false,
                                   .isEnabled = true,
                                   .whyDisabled = std::nullopt,
                                   .help = std::nullopt};
        auto* toggle =
            new MacToggle(Binding<bool>{[&values, rawKey] { return values.analysisFlag(rawKey.c_str()); },
                                        [&values, key](const bool& on) { values.defaults().setBoolean(key, on); }},
                          options, context.theme());
        return {toggle, [toggle] { toggle->refresh(); },
                [toggle, options, whyDisabled](bool on) {
                    // Starts from the options the switch was built with, so repeated calls change
                    // only the enabled state and the reason, and enabling drops the reason again.
                    MacToggle::Options shown = options;
                    shown.isEnabled = on;
                    shown.whyDisabled = on ? std::nullopt : std::optional(whyDisabled);
                    toggle->setOptions(shown);
                }};
    }
    PopUpButton::Options options{.name = words.name,
                                 .size = MacControlSize::regular,
                                 .showsName = false,
                                 .isEnabled = true,
                                 .whyDisabled = std::nullopt,
                                 .help = std::nullopt};
    auto* popUp =
        new PopUpButton(context.popUpChoices(setting.key),
                        Binding<QString>{[&values, rawKey] { return values.analysisText(rawKey.c_str()); },
                                         [&values, key](const QString& raw) { values.defaults().setString(key, raw); }},
                        options, context.theme());
    return {popUp, [popUp] { popUp->refresh(); },
            [popUp, options, whyDisabled](bool on) {
                PopUpButton::Options shown = options;
                shown.isEnabled = on;
                shown.whyDisabled = on ? std::nullopt : std::optional(whyDisabled);
                popUp->setOptions(shown);
            }};
}

SettingsRow* analysisRow(SettingsPaneContext& context, const AnalysisCatalog::Setting& setting)
{
    const SettingsWords::Row words = SettingsWords::fromSetting(setting);
    const std::optional<AnalysisEnabling> enabling = analysisEnabling(setting.key);
    AnalysisControl control = analysisControl(context, setting, words, enabling ? enabling->whyDisabled : QString());
    auto* row = new SettingsRow(words.name, words.captionFor(QString()), true, control.widget, context.theme());
    row->setWash(context.rowWash(context.rowKeywords(words.name)));
    // Holds copies of the row, control and enabling, since the connection below calls it long
    // after analysisRow has returned.
    const auto applyEnabling = [row, control, enabling, &values = context.values()] {
        if (!enabling)
            return;
        const bool on = enabling->isEnabled(values);
        row->setRowEnabled(on);
        control.setEnabled(on);
    };
    // The signal reports later changes only, so the state at build time is applied here.
    applyEnabling();
    const QString key = settingsWordsText(setting.key);
    // With row as the context object the connection ends when the row is destroyed. If
    // analysisHighCardsPlacement changes to "hide", the row of analysisHighCardRows skips the
    // refresh, runs applyEnabling and ends up disabled with its reason.
    QObject::connect(&context.values().defaults(), &Preferences::changed, row,
                     [control, applyEnabling, enabling, key](const QString& changed) {
                         if (changed == key)
                             control.refresh();
                         if (enabling && changed == enabling->dependsOn)
                             applyEnabling();
                     });
    return row;
}

} // namespace

void AnalysisPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    // Consecutive settings of one heading share a section, titled by the first one's heading.
    std::optional<QString> section;
    std::vector<QWidget*> rows;
    // Reads section at the moment of the call, so it must run before section takes the next
    // heading. Clearing rows empties the list of pointers and deletes no widget.
    const auto closeSection = [&] {
        if (!rows.empty())
            frame.addContent(new SettingsSection(section, rows, nullptr, nullptr, context.theme()));
        rows.clear();
    };
    for (const AnalysisCatalog::Setting& setting : AnalysisCatalog::settings()) {
        const QString heading = settingsWordsText(setting.section);
        // section starts without a value, which differs from any heading, so the first setting
        // also passes here; closeSection then has no rows and adds nothing. Headings A, A, B, A
        // give three sections, two of them titled A.
        if (heading != section) {
            closeSection();
            section = heading;
        }
        if (context.rowMatches(context.rowKeywords(settingsWordsText(setting.title))))
            rows.push_back(analysisRow(context, setting));
    }
    // No heading follows the last group, so it is closed here.
    closeSection();
}

} // namespace corvane
