/*
 * Supplies what closing a draft needs: the wording of the question, the test whether anything was
 * entered, and the cleaning of a name.
 */
#include "Corvane/spots/SpotClosing.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/spots/SpotSession.h"

#include <algorithm>

namespace corvane {

DraftCloseQuestion draftClosePrompt(const QString& name)
{
    using Role = DraftCloseQuestion::Answer::Role;
    // The name is joined in rather than filled into a placeholder, so one such as "50%1" appears
    // unchanged.
    return {
        .question = QStringLiteral("Close the draft \u201C") + name + QStringLiteral("\u201D?"),
        .message =
            QStringLiteral("A draft isn\u2019t saved yet. Save names it and keeps it. Delete removes it for good."),
        .answers = {{QStringLiteral("Save\u2026"), Role::plain},
                    {QStringLiteral("Delete Draft"), Role::destructive},
                    {QStringLiteral("Cancel"), Role::cancel}},
    };
}

bool isPristineDraft(SpotSession& session, const Preferences& defaults)
{
    // The session's own birth cast wins, so changing the preference later does not make an
    // untouched draft that recorded one look edited.
    const SpotStartsWith birth = session.draftBirthCast().value_or(spotStartsWith(defaults));
    const bool startsOnVillain = birth == SpotStartsWith::villain;
    if (!session.notes().isEmpty() || !session.deadCards().empty() || !session.analysisOverrides().empty())
        return false;
    // A villain start expects seat 1 selected and the flags {true, false, false}; a Hero start
    // expects seat 0 and three false flags.
    if (session.activeCast() != (startsOnVillain ? 1 : 0))
        return false;
    if (session.villainsPresent() != SpotSession::VillainFlags{startsOnVillain, false, false})
        return false;
    const BoardSlots::Strings board = session.boardSlots().cardStrings();
    if (!std::ranges::all_of(board, [](const std::string& slot) { return slot.empty(); }))
        return false;
    // Absent seats are checked too, so contents left in a hidden seat also count as entered.
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        const MatrixModel& model = *session.seatModel(slot);
        if (!model.weighted().isEmpty() || !model.groups().empty() || !session.seatFilters(slot)->modes().empty())
            return false;
    }
    return true;
}

QString trimmedSpotName(const QString& name)
{
    return NameCheck::cleaned(name);
}

} // namespace corvane
