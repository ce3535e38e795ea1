/*
 * Fills a settings pane with one segmented control for the starting choice of a new spot. The
 * control reads the preference directly, writes it through the context's values, and refreshes
 * when that preference changes elsewhere.
 */
#include "Corvane/views/settings/SpotPane.h"

#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsWordsRow.h"

using namespace Qt::StringLiterals;

namespace corvane {

void SpotPane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    // The name serves the search and the words lookup alike, and the words must hold a row for it,
    // as the result is dereferenced.
    const QString name = u"Starts with"_s;
    if (!context.showsRow(name))
        return;
    Preferences& defaults = context.values().defaults();
    const SettingsWords::Row& words = *context.words().row(name);
    auto* control = new SegmentedControl(
        settingsWordsSegments(words),
        Binding<QString>{[&defaults] { return settingsWordsText(rawValue(spotStartsWith(defaults))); },
                         [&context](const QString& raw) { context.values().setStartsWithRaw(raw); }},
        settingsSegmentOptions(name), context.theme());
    const QString key = settingsWordsText(spotStartsWithKey);
    // The signal names the changed key, so other preferences cause no refresh. The control is the
    // receiver, which ends the connection with it.
    QObject::connect(&defaults, &Preferences::changed, control, [control, key](const QString& changed) {
        if (changed == key)
            control->refresh();
    });
    frame.addContent(new SettingsSection(words.section, {settingsWordsRow(context, name, control)}, nullptr, nullptr,
                                         context.theme()));
}

} // namespace corvane
