/*
 * Lists the items of a seat chip's menu, carries out adding, duplicating and swapping seats, and
 * names the chips. items works on the presence flags alone and changes nothing. The operations
 * check their preconditions, register their undo step and only then change presence, selection and
 * contents, because the undo of adding and duplicating captures the cast as it stands at that
 * moment.
 */
#include "Corvane/spots/SeatMenus.h"

#include "CorvaneCore/ranges/WeightedRange.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

std::optional<int> firstAbsentVillain(const SpotSession::VillainFlags& present)
{
    // Flag i belongs to seat i + 1: with flags true, false, true the free seat is 2.
    for (std::size_t i = 0; i < present.size(); ++i)
        if (!present[i])
            return int(i) + 1;
    return std::nullopt;
}

// Fresh copies: a new id each, the frequency held to 0...1, everything else as it is.
std::vector<RangeGroup> copiedGroups(const std::vector<RangeGroup>& groups)
{
    std::vector<RangeGroup> copies = groups;
    for (RangeGroup& copy : copies) {
        copy.id = Uuid::random();
        copy.frequency = WeightedRange::clamp(copy.frequency);
    }
    return copies;
}

} // namespace

namespace CastChipMenu {

std::vector<Item> items(int seat, const SpotSession::VillainFlags& present)
{
    const std::optional<int> free = firstAbsentVillain(present);
    if (seat == 0) {
        SwapWith swap;
        // With no villain present the swap item is still listed, with an empty list; likewise a
        // duplicate item without a free seat.
        for (int villain = 1; villain < SpotSession::seatCount; ++villain)
            if (present[std::size_t(villain - 1)])
                swap.villains.push_back(villain);
        return {std::move(swap), Duplicate{0, free}};
    }
    if (seat < 0 || seat >= SpotSession::seatCount)
        return {};
    return {MakeHero{seat}, Duplicate{seat, free}, RemoveVillain{seat}};
}

bool addVillain(SpotSession& session)
{
    const std::optional<int> seat = firstEmptyVillainSlot(session);
    if (!seat)
        return false;
    registerCastUndo(session, u"Add Villain"_s, {*seat});
    SpotSession::VillainFlags present = session.villainsPresent();
    present[std::size_t(*seat - 1)] = true;
    session.setVillainsPresent(present);
    return true;
}

std::optional<int> duplicate(SpotSession& session, int seat, CastCopy copy)
{
    if (!session.isSeatPresent(seat))
        return std::nullopt;
    const std::optional<int> target = firstEmptyVillainSlot(session);
    if (!target)
        return std::nullopt;

    const CastSeatContents source = seatContents(session, seat);
    // Groups and modes start empty, so whatever the chosen copy leaves out is cleared in the
    // target seat, not kept from its earlier use.
    CastSeatContents contents{source.range, {}, {}};
    if (copy != CastCopy::range)
        contents.groups = copiedGroups(source.groups);
    if (copy == CastCopy::all)
        contents.modes = source.modes;

    // Only the target's contents are captured, as the source seat is not written.
    registerCastUndo(session, u"Duplicate Range"_s, {*target});
    SpotSession::VillainFlags present = session.villainsPresent();
    present[std::size_t(*target - 1)] = true;
    session.setVillainsPresent(present);
    session.setActiveCast(*target);
    setSeatContents(session, contents, *target);
    return target;
}

bool swapWithHero(SpotSession& session, int villain)
{
    if (villain < 1 || villain >= SpotSession::seatCount || !session.isSeatPresent(villain))
        return false;
    // Undo runs the same swap again, and that call registers the redo in turn.
    registerSeatUndo(session, u"Swap Ranges"_s, [&session, villain] { swapWithHero(session, villain); });
    // The selection stays with the contents: with villain 2 selected, swapping villain 2 selects
    // the Hero; a selected villain 3 stays selected.
    if (session.activeCast() == 0)
        session.setActiveCast(villain);
    else if (session.activeCast() == villain)
        session.setActiveCast(0);
    // The Hero's contents are held in a copy, since the next line overwrites seat 0.
    const CastSeatContents hero = seatContents(session, 0);
    setSeatContents(session, seatContents(session, villain), 0);
    setSeatContents(session, hero, villain);
    return true;
}

} // namespace CastChipMenu

QString CastChipLabel::baseLabel(int seat)
{
    return seat == 0 ? u"Hero"_s : u"Villain "_s + QString::number(seat);
}

QString CastChipLabel::label(int seat, const QString& base, const std::optional<Uuid>& spotID)
{
    // An unset id never equals the sample's, so such a spot gets the plain label.
    if (spotID != sampleSpotID)
        return base;
    if (seat == 0)
        return base + u" · BB"_s;
    if (seat == 1)
        return base + u" · BTN"_s;
    return base;
}

} // namespace corvane
