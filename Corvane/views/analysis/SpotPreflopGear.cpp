/*
 * Lets a spot pick its own strength-group preset from a gear that shows on empty boards. Neither
 * the gear nor the popup caches the choice: reads and edits go through a SpotPreflopEditor made on
 * the spot from the session and the stored groups. Both listen for changed overrides and for
 * changes to the stored groups, and then refresh the marks, the reset switch and the dot from a
 * new editor.
 */
#include "Corvane/views/analysis/SpotPreflopGear.h"

#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotPreflopEditor.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The popup's content: its frame with the preset row, brought up to date whenever the spot's
// map or the stored groups change, so the marks and the reset switch say what a click would do.
class PreflopPopup final : public QWidget {
public:
    PreflopPopup(SpotSession& session, Preferences& defaults, std::function<void()> close,
                 std::function<void()> openSettings, const Theme& theme)
        : mSession(&session), mDefaults(defaults)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        const SpotPreflopEditor editor = current();
        std::vector<PopUpButton::Choice<QString>> choices;
        for (const SpotPreflopEditor::PresetChoice& choice : editor.presetChoices())
            choices.push_back({choice.name, choice.label, std::nullopt});
        // Reads and writes go through a new editor, so the pop-up never works on old groups. The
        // session check comes first because current() dereferences it; without a session the
        // selection reads as empty and a choice is dropped.
        Binding<QString> selection{[this] { return mSession ? current().selectedPreset() : QString(); },
                                   [this](const QString& name) {
                                       if (mSession)
                                           current().setSelectedPreset(name);
                                   }};
        mPopUp = new PopUpButton(std::move(choices), std::move(selection),
                                 {u"Strength groups"_s, MacControlSize::small, false, true, std::nullopt, std::nullopt},
                                 theme);
        mPopUp->setMaximumWidth(SpotPreflopGear::popUpMaxWidth);
        // This setting is live whenever the popup shows, so the row gets no reason for dimming.
        mRow = new SpotPopupRow(
            u"Strength groups"_s, editor.marks(), true, std::nullopt,
            [this] {
                if (mSession)
                    current().clearOverride();
            },
            mPopUp, theme);
        mFrame = new SpotPopupFrame(
            {SpotPreflopGear::label,
             u"Which strength groups this spot uses. The groups themselves are set in Settings, for every spot."_s,
             editor.canReset(),
             [this] {
                 if (mSession)
                     current().resetAll();
             },
             {[] { return true; },
              [close = std::move(close)](const bool& shown) {
                  // The flag's getter is constantly true, so the one thing that matters is a
                  // written false, which asks the owner to close the popup.
                  if (!shown && close)
                      close();
              }},
             std::move(openSettings)},
            {mRow}, theme, this);
        column->addWidget(mFrame);
        connect(&session, &SpotSession::analysisOverridesChanged, this, &PreflopPopup::follow);
        connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
            // The signal reports changes to other preferences too; those do not affect the row.
            if (key == StrengthGroupsState::storageKey)
                follow();
        });
    }

    SpotPopupFrame* frame() const { return mFrame; }

private:
    // Needs a live session, which callers check first. The groups are loaded anew at each call.
    SpotPreflopEditor current() const { return {*mSession, StrengthGroupsState::load(mDefaults)}; }

    void follow()
    {
        if (!mSession)
            return;
        const SpotPreflopEditor editor = current();
        mRow->setMarks(editor.marks());
        mFrame->setCanReset(editor.canReset());
        mPopUp->refresh();
    }

    QPointer<SpotSession> mSession;
    Preferences& mDefaults;
    PopUpButton* mPopUp = nullptr;
    SpotPopupRow* mRow = nullptr;
    SpotPopupFrame* mFrame = nullptr;
};

} // namespace

SpotPreflopGear::SpotPreflopGear(SpotSession& session, Preferences& defaults, std::function<void()> openSettings,
                                 const Theme& theme, QWidget* parent)
    : SpotOverrideGear(label, SettingsPane::strengthGroups, session, std::move(openSettings), theme, parent),
      mDefaults(defaults)
{
    setObjectName(u"spot-preflop-gear"_s);
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == StrengthGroupsState::storageKey)
            follow();
    });
    // The base class cannot call the overrides from its constructor, so the first state is set
    // here.
    follow();
}

// Dereferences the session without a check; differs() tests it before calling.
SpotPreflopEditor SpotPreflopGear::editor() const
{
    return {*session(), StrengthGroupsState::load(mDefaults)};
}

bool SpotPreflopGear::boardIsEmpty() const
{
    SpotSession* spot = session();
    if (!spot)
        return false;
    // An analysis on show takes precedence over the analyzer. If it was made on a flop and the
    // analyzer's board is empty, the answer is false. Without either of them the board counts as
    // empty, while a missing session counts as not empty.
    if (const auto& shown = spot->analysisShown())
        return shown->inputs.board.empty();
    return !spot->analyzer() || spot->analyzer()->board().empty();
}

bool SpotPreflopGear::differs() const
{
    return session() && editor().hasOverride();
}

SpotPopupFrame* SpotPreflopGear::popupFrame() const
{
    // The pointer is held as a plain QWidget because PreflopPopup is local to this source. Once
    // the popup is destroyed the QPointer reads null, and so does the result.
    auto* popup = dynamic_cast<PreflopPopup*>(mPopup.data());
    return popup ? popup->frame() : nullptr;
}

QWidget* SpotPreflopGear::makePopup()
{
    auto* popup = new PreflopPopup(
        *session(), mDefaults, [this] { setPopupShown(false); }, openSettingsAction(), theme());
    // Does not own the popup; it just lets popupFrame() find it while it lives.
    mPopup = popup;
    return popup;
}

} // namespace corvane
