/*
 * Builds one switch row per type family inside a single section and keeps the switches in step
 * with the stored strength groups. A switch reads its state through isShown, which answers from
 * the mShown snapshot, and writes through setShown, which changes the store but not the snapshot.
 * The store's change signal then leads to reload, which takes a new snapshot and refreshes the
 * switches, so a flip made here and a change made elsewhere come back by the same path.
 */
#include "Corvane/views/settings/PreflopRangesPane.h"

#include "Corvane/components/design/MacToggle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

// The snapshot is loaded before the body runs, because the switches built there answer from it
// through isShown.
PreflopRangesPane::PreflopRangesPane(Preferences& defaults, std::optional<NamedColor> wash, const Theme& theme,
                                     QWidget* parent)
    : QWidget(parent), mDefaults(defaults), mShown(StrengthGroupsState::load(defaults))
{
    std::vector<QWidget*> rows;
    for (const QString& family : SettingsWords::typeFamilies()) {
        // The family is captured by copy, since both callbacks outlive this turn of the loop.
        auto* toggle = new MacToggle(Binding<bool>{[this, family] { return isShown(family); },
                                                   [this, family](const bool& on) { setShown(family, on); }},
                                     MacToggle::Options{.label = family,
                                                        .kind = MacToggle::Kind::switch_,
                                                        .size = MacControlSize::regular,
                                                        .caption = std::nullopt,
                                                        .showsLabel = false,
                                                        .isEnabled = true,
                                                        .whyDisabled = std::nullopt,
                                                        .help = std::nullopt},
                                     theme);
        mSwitches.push_back(toggle);
        auto* row = new SettingsRow(family, std::nullopt, true, toggle, theme);
        row->setWash(wash);
        rows.push_back(row);
    }
    mSection = new SettingsSection(
        u"Type rows in Analysis"_s, rows, nullptr,
        SettingsSection::footerText(u"A family you switch off leaves the Type rows."_s, theme), theme, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mSection);
    // With the pane as the connection's context, the callback ends when the pane goes. Changes to
    // other keys are ignored.
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == StrengthGroupsState::storageKey)
            reload();
    });
}

void PreflopRangesPane::reload()
{
    // The snapshot has to be replaced before the switches refresh, or they would read the old
    // answers again.
    mShown = StrengthGroupsState::load(mDefaults);
    for (MacToggle* toggle : mSwitches)
        toggle->refresh();
}

bool PreflopRangesPane::isShown(const QString& family) const
{
    // A family without an entry counts as shown, so an empty map shows them all and only a stored
    // false hides one.
    const auto found = mShown.typeVisibility.find(family);
    return found == mShown.typeVisibility.end() || found->second;
}

void PreflopRangesPane::setShown(const QString& family, bool on)
{
    // A fresh read, so a change saved elsewhere since the last one is kept; the save then
    // brings the switches up to date.
    StrengthGroupsState state = StrengthGroupsState::load(mDefaults);
    // Adds the entry when the family has none yet. Switching one family off in an empty map stores
    // a single false, and the others still read as shown.
    state.typeVisibility[family] = on;
    state.save(mDefaults);
}

} // namespace corvane
