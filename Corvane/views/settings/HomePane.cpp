/*
 * Fills the Home pane with two independent parts: the switch for auto tags with a line of sample
 * chips, and the tag manager's sections. Each part appears only if its keywords match the query.
 * The switch works on the stored values and follows their change signal. The manager is made anew
 * at each fill that shows it, while the tag state and the store pointer stay with the pane.
 */
#include "Corvane/views/settings/HomePane.h"

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/settings/HomeTagManager.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsRowChrome.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/TagNameChip.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Used both to match the row and to mark it, so a search for "river" can find the row by its chips
// although its label lacks the word.
const QString autoTagsKeywords =
    u"show auto tags street chips preflop flop turn river home spots imported tournament cash hand history"_s;

} // namespace

const std::array<AutoTagChip, 7>& autoTagChips()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The pane shows the chips in this order.
    static const std::array<AutoTagChip, 7> chips{{
        {u"preflop"_s, u"No cards on the board."_s},
        {u"flop"_s, u"Three cards on the board."_s},
        {u"turn"_s, u"Four cards on the board."_s},
        {u"river"_s, u"Five cards on the board."_s},
        {u"imported"_s, u"Came from a hand history file."_s},
        {u"tournament"_s, u"Played in a tournament."_s},
        {u"cash"_s, u"Played at a cash table."_s},
    }};
    return chips;
}

HomePane::HomePane(SpotStore* store) : mStore(store) {}

void HomePane::fill(SettingsPaneFrame& frame, SettingsPaneContext& context)
{
    SpotStore* store = mStore;
    const Theme& theme = context.theme();
    if (context.rowMatches(autoTagsKeywords)) {
        const QString name = u"Show auto tags"_s;
        // The name must have a row in the words, since the pointer is used without a check.
        const SettingsWords::Row* words = context.words().row(name);
        Preferences& defaults = context.values().defaults();
        auto* toggle =
            settingsRowSwitch(name, words->captionFor(QString()),
                              Binding<bool>{[&context] { return context.values().showAutoTags(); },
                                            [&context](const bool& on) { context.values().setShowAutoTags(on); }},
                              theme);
        // Keeps the switch in step with changes made elsewhere; the connection ends with the
        // toggle.
        QObject::connect(&defaults, &Preferences::changed, toggle, [toggle](const QString& key) {
            if (key == u"homeShowAutoTags"_s)
                toggle->refresh();
        });
        auto* row = new SettingsRow(name, words->captionFor(QString()), true, toggle, theme);
        row->setWash(context.rowWash(autoTagsKeywords));
        auto* chips = new QWidget;
        chips->setObjectName(u"AutoTagChips"_s);
        auto* line = new QHBoxLayout(chips);
        line->setContentsMargins(SettingsRowChrome::horizontalInset, 2, SettingsRowChrome::horizontalInset, 12);
        line->setSpacing(6);
        for (const AutoTagChip& chip : autoTagChips()) {
            auto* shown = new TagNameChip(chip.tag, TagNameChip::Look::automatic, theme);
            setPlainToolTip(*shown, chip.help);
            line->addWidget(shown, 0, Qt::AlignVCenter);
        }
        // Takes up the spare width, so the chips stay together at the leading edge.
        line->addStretch(1);
        frame.addContent(new SettingsSection(words->section, {row, chips}, nullptr, nullptr, theme));
    }
    // Without a match the manager is not built and no prompt actions are set in this fill.
    if (!context.rowMatches(HomeTagManager::searchKeywords()))
        return;
    auto* manager = new HomeTagManager(context, mTagState, store);
    frame.addContent(manager->tagsSection());
    frame.addContent(manager->archivedSection());
    // Comes after addContent because in Qt showing a widget that has no parent opens it as a
    // window of its own. Without archived entries the section is in the frame but hidden.
    manager->archivedSection()->setVisible(!manager->archivedEntries().empty());
    // The actions capture the context and the store but not the manager, so a confirmed archive or
    // delete does not depend on the manager of this fill still existing. The context and the store
    // must still be alive by then.
    context.setPromptActions({[&context, store = mStore](const HomeTagRegistry::ArchivePrompt& prompt) {
                                  HomeTagManager::archiveConfirmed(context, store, prompt);
                              },
                              [&context, store = mStore](const HomeTagRegistry::DeletePrompt& prompt) {
                                  HomeTagManager::deleteConfirmed(context, store, prompt);
                              }});
}

} // namespace corvane
