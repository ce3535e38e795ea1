/*
 * Reads and writes the contents of seats, makes a villain the Hero, removes villains, and
 * registers the undo steps for these and other cast edits. Two kinds of undo are used: a captured
 * CastState that is put back, and a VillainRemoval whose perform and restore register each other.
 * In both, the step is registered before the session changes, since it records what is there now.
 * The handlers hold the session by reference, so it must outlive them.
 */
#include "Corvane/spots/SeatOperations.h"

#include "Corvane/app/UndoManager.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

bool isVillain(int seat)
{
    return seat >= 1 && seat < SpotSession::seatCount;
}

// Seat 0 has its own flag; villain seat 2 is flag 1. The seat must already be checked, as the
// index is not.
void setSeatPresent(SpotSession& session, int seat, bool present)
{
    if (seat == 0) {
        session.setHeroPresent(present);
        return;
    }
    SpotSession::VillainFlags flags = session.villainsPresent();
    flags[std::size_t(seat - 1)] = present;
    session.setVillainsPresent(flags);
}

// The cast as an undo step puts it back: who is present, who is selected, and what the seats
// the edit writes hold.
struct CastState {
    bool heroPresent = true;
    SpotSession::VillainFlags villainsPresent{};
    int activeCast = 0;
    std::vector<std::pair<int, CastSeatContents>> seats;

    static CastState of(const SpotSession& session, const std::vector<int>& seatNumbers)
    {
        CastState state{session.heroPresent(), session.villainsPresent(), session.activeCast(), {}};
        // Only the listed seats have their contents saved, so an edit must name each seat it
        // writes.
        for (const int slot : seatNumbers)
            state.seats.emplace_back(slot, seatContents(session, slot));
        return state;
    }

    std::vector<int> seatNumbers() const
    {
        std::vector<int> numbers;
        for (const auto& [slot, contents] : seats)
            numbers.push_back(slot);
        return numbers;
    }

    void apply(SpotSession& session) const
    {
        session.setHeroPresent(heroPresent);
        session.setVillainsPresent(villainsPresent);
        session.setActiveCast(activeCast);
        for (const auto& [slot, contents] : seats)
            setSeatContents(session, contents, slot);
    }
};

// Undoing captures the same seats again under the same name before putting the earlier state back,
// so undo and redo can alternate without end.
void registerCastState(SpotSession& session, const QString& actionName, CastState earlier)
{
    registerSeatUndo(session, actionName, [&session, actionName, earlier = std::move(earlier)] {
        // Must come before apply; afterwards it would capture the state just restored, and the
        // reverse step would change nothing.
        registerCastState(session, actionName, CastState::of(session, earlier.seatNumbers()));
        earlier.apply(session);
    });
}

} // namespace

const CastSeatContents& CastSeatContents::empty()
{
    static const CastSeatContents contents;
    return contents;
}

// Gives the seat to select after a removal: the Hero when present, else the lowest present
// villain, and 0 when nobody is present.
int CastSeatContents::firstPresentVillain(const SpotSession& session)
{
    if (session.heroPresent())
        return 0;
    for (int seat = 1; seat < SpotSession::seatCount; ++seat)
        if (session.isSeatPresent(seat))
            return seat;
    return 0;
}

bool CastSeatContents::makeHero(SpotSession& session, int villain)
{
    if (session.heroPresent() || !isVillain(villain) || !session.isSeatPresent(villain))
        return false;
    // Both seats are named because both are written: seat 0 takes the contents and the villain's
    // seat is emptied.
    registerCastUndo(session, u"Make Hero"_s, {0, villain});
    // Read before the presence changes, so the answer does not depend on what they do to the
    // selection.
    const bool wasSelected = session.activeCast() == villain;
    session.setHeroPresent(true);
    setSeatPresent(session, villain, false);
    if (wasSelected)
        session.setActiveCast(0);
    // The copy to seat 0 must precede the clearing of the villain's seat, or the range would be
    // lost.
    setSeatContents(session, seatContents(session, villain), 0);
    setSeatContents(session, empty(), villain);
    return true;
}

QString menuTitle(CastCopy copy)
{
    switch (copy) {
    case CastCopy::range: return u"Range only"_s;
    case CastCopy::rangeGroups: return u"Range & groups"_s;
    // Leaves the switch, so the last return serves this case.
    case CastCopy::all: break;
    }
    return u"Range, groups & filters"_s;
}

bool VillainRemoval::canRemove(int villain, bool heroPresent, const SpotSession::VillainFlags& present)
{
    if (!isVillain(villain) || !present[std::size_t(villain - 1)])
        return false;
    // Without a Hero the last villain must stay: flags true, false, false count 1 and refuse,
    // while true, true, false count 2 and allow it.
    return heroPresent || std::ranges::count(present, true) > 1;
}

bool VillainRemoval::perform(SpotSession& session, int villain)
{
    if (!canRemove(villain, session.heroPresent(), session.villainsPresent()))
        return false;
    // Taken while the villain is still present, so it holds the contents and selection that
    // restore needs.
    VillainRemoval record{villain, seatContents(session, villain), session.activeCast() == villain};
    registerSeatUndo(session, u"Remove Villain"_s, [&session, record] { record.restore(session); });
    setSeatPresent(session, villain, false);
    // The seat is already marked absent here, so the search for a new selection cannot pick it
    // again.
    if (record.wasSelected)
        session.setActiveCast(CastSeatContents::firstPresentVillain(session));
    setSeatContents(session, CastSeatContents::empty(), villain);
    return true;
}

bool VillainRemoval::restore(SpotSession& session) const
{
    // Refuses when the seat has been filled again, so a present villain is not overwritten.
    if (!isVillain(slot) || session.isSeatPresent(slot))
        return false;
    // Copies the slot instead of capturing this record, which may be gone by the time the redo
    // runs. The contents are not needed, as perform reads them afresh.
    registerSeatUndo(session, u"Remove Villain"_s, [&session, slot = slot] { perform(session, slot); });
    setSeatPresent(session, slot, true);
    if (wasSelected)
        session.setActiveCast(slot);
    setSeatContents(session, contents, slot);
    return true;
}

std::optional<int> firstEmptyVillainSlot(const SpotSession& session)
{
    for (int seat = 1; seat < SpotSession::seatCount; ++seat)
        if (!session.isSeatPresent(seat))
            return seat;
    return std::nullopt;
}

CastSeatContents seatContents(const SpotSession& session, int seat)
{
    const MatrixModel* model = session.seatModel(seat);
    const FilterModel* filters = session.seatFilters(seat);
    // A seat lacking its matrix or filters reads as empty contents; setSeatContents likewise
    // ignores it.
    if (!model || !filters)
        return CastSeatContents::empty();
    return {model->weighted(), model->groups(), filters->modes()};
}

void setSeatContents(SpotSession& session, const CastSeatContents& contents, int seat)
{
    MatrixModel* model = session.seatModel(seat);
    FilterModel* filters = session.seatFilters(seat);
    if (!model || !filters)
        return;
    model->installGroups(contents.groups);
    model->setWeighted(contents.range);
    // Recomposed once, after both the groups and the range are in place.
    model->recompose();
    filters->setModes(contents.modes);
}

void registerSeatUndo(SpotSession& session, const QString& actionName, std::function<void()> handler)
{
    UndoManager& undo = session.undoManager();
    // With registration off nothing is recorded, but the caller's edit still goes ahead.
    if (!undo.isRegistrationEnabled())
        return;
    // While undoing or redoing, the reverse step is registered without opening a group; otherwise
    // a group of its own keeps the edit a separate, named step.
    if (undo.isUndoing() || undo.isRedoing()) {
        undo.registerUndo(&session, std::move(handler));
        undo.setActionName(actionName);
        return;
    }
    undo.beginGroup();
    undo.registerUndo(&session, std::move(handler));
    undo.setActionName(actionName);
    undo.endGroup();
}

void registerCastUndo(SpotSession& session, const QString& actionName, std::initializer_list<int> seats)
{
    // The state is captured here, at the call, so this must run before the first change of the
    // edit.
    registerCastState(session, actionName, CastState::of(session, std::vector<int>(seats)));
}

} // namespace corvane
