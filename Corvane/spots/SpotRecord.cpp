/*
 * Carries a spot between its open session and its stored record, and runs the store's save around
 * that mapping. On the way out, SpotStore::write finds or makes the record, has the plain fields
 * copied and the seat records built anew, persists, and then brings the recents up to date. On the
 * way in, restoreSession makes a session and has it filled from the record before handing it out.
 * The session's spot id links the two, and it is set as soon as a record is made.
 */
#include "Corvane/spots/SpotRecord.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <QDebug>
#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Returns a reference to the one flag of the process, so setTraceWrites can assign through it. The
// environment is read once, at first use, and the variable's mere presence turns tracing on,
// whatever its value.
bool& traceWritesFlag()
{
    static bool on = processEnvironment().contains(u"CORVANE_P8_TRACE"_s);
    return on;
}

// A stored "…ExBoard" key names its plain row when that row has no board-only hands.
bool foldsExBoard(std::string_view base)
{
    const auto& rows = AnalysisCatalog::rowByKey();
    const auto row = rows.find(base);
    return row != rows.end() && row->second->boardOnly.empty();
}

// A mode of none is left out, so in the stored form a missing key means that no filter is set for
// it.
SeatFields::FilterModes filterTexts(const FilterModel& filters)
{
    SeatFields::FilterModes texts;
    for (const auto& [key, mode] : filters.modes()) {
        if (mode == StatFilterMode::none)
            continue;
        texts.emplace(key, SeatFields::text(mode == StatFilterMode::keep ? SeatFields::FilterMode::keep
                                                                         : SeatFields::FilterMode::remove));
    }
    return texts;
}

// Adds the stored modes to the seat's, a later entry for a key replacing an earlier one.
void restoreFilterModes(FilterModel& filters, const SeatFields::FilterModes& stored)
{
    // Starts from the seat's present modes, so keys the record doesn't mention keep theirs, and
    // hands over the result in one call.
    FilterModel::Modes modes = filters.modes();
    for (const auto& [key, mode] : SeatFields::filterModes(stored, foldsExBoard))
        modes.insert_or_assign(key,
                               mode == SeatFields::FilterMode::keep ? StatFilterMode::keep : StatFilterMode::delete_);
    filters.setModes(std::move(modes));
}

void restoreSeat(MatrixModel& model, const SpotMemberModel& seat)
{
    // The weighted range has to be in place before the groups are dealt with, because both
    // branches below compose the range.
    model.setWeighted(SeatFields::weightedRange(seat.comboWeights()));
    std::vector<RangeGroup> groups;
    for (const auto& group : RecordOrder::groups(seat.groups()))
        groups.push_back(RangeGroup::fromRecord(*group));
    // Installing groups composes the range; without any, it is composed here.
    if (groups.empty())
        model.recompose();
    else
        model.installGroups(std::move(groups));
}

// QList("Ah", "", "?"): Qt's own printed form of the board texts, for the trace line only.
std::string printedList(const std::vector<std::string>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.push_back(QString::fromStdString(text));
    QString printed;
    QDebug(&printed).nospace() << list;
    return printed.toStdString();
}

} // namespace

void SpotRecord::writeFields(SpotModel& record, const SpotSession& session, StoreDate now)
{
    record.setName(SpotFields::writtenName(session.name().toStdString()));
    // The caller passes the time in, and the record's creation date is left alone, so a rewrite
    // moves only the update time.
    record.setUpdatedAt(now);
    record.setBoardSlots(session.boardSlots().cardStrings());
    record.setActiveSlot(session.activeCast());
    record.setNotes(session.notes().toStdString());
    record.setIsDraft(session.isDraft());
    record.setAnalysisOverrides(session.analysisOverrides());
    record.setDeadCards(session.deadCards());
    record.setSchemaVersion(SpotFields::writtenSchemaVersion(record.schemaVersion()));
}

std::vector<std::shared_ptr<SpotMemberModel>> SpotRecord::seatRecords(const SpotSession& session)
{
    std::vector<std::shared_ptr<SpotMemberModel>> seats;
    // Absent seats are skipped, but each record keeps its real slot number: with the Hero and the
    // second villain present, the two records carry slots 0 and 2, not 0 and 1.
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        if (!session.isSeatPresent(slot))
            continue;
        const MatrixModel& model = *session.seatModel(slot);
        // Each save gives the seat a new random id, so a seat record's id is good only until the
        // next write and must not be kept as a lasting reference.
        auto seat = std::make_shared<SpotMemberModel>(Uuid::random(), slot, SeatFields::comboWeights(model.weighted()),
                                                      filterTexts(*session.seatFilters(slot)));
        std::vector<std::shared_ptr<RangeGroupModel>> groups;
        groups.reserve(model.groups().size());
        // The position in the list is written into each group's record, so the order is part of
        // the stored data.
        for (std::size_t position = 0; position < model.groups().size(); ++position)
            groups.push_back(model.groups()[position].makeRecord(int(position)));
        seat->setGroups(std::move(groups));
        seats.push_back(std::move(seat));
    }
    return seats;
}

void SpotRecord::restore(SpotSession& session, const SpotModel& record)
{
    // The flag is cleared only by the last line, so an early return added in between would leave
    // the session marked as restoring.
    session.setIsRestoring(true);
    session.setSpotID(record.id());
    session.setName(QString::fromStdString(record.name()));
    session.setNotes(QString::fromStdString(record.notes()));
    session.setIsDraft(record.isDraft());
    session.setAnalysisOverrides(record.analysisOverrides());
    session.setDeadCards(record.deadCards());
    session.boardSlots().setBoard(record.boardSlots());

    static const SpotModel::Members::value_type noSeats;
    const auto& seats = record.members() ? *record.members() : noSeats;
    std::vector<std::int64_t> seatSlots;
    seatSlots.reserve(seats.size());
    for (const auto& seat : seats)
        seatSlots.push_back(seat->slot());
    const SeatFields::PresentSeats present = SeatFields::presentSeats(seatSlots);
    session.setVillainsPresent(SpotStore::villainsPresent(seatSlots));
    for (const auto& seat : seats) {
        const std::int64_t slot = seat->slot();
        // The stored slot is 64 bits wide and may hold any number. It is checked before it is
        // narrowed to int, and a seat with a slot such as -1 or 7 is skipped.
        if (slot < 0 || slot >= SpotSession::seatCount)
            continue;
        restoreSeat(*session.seatModel(int(slot)), *seat);
        restoreFilterModes(*session.seatFilters(int(slot)), seat->filterModes());
    }
    session.setHeroPresent(present[0]);
    // setActiveCast checks only the range of the slot, not whether the seat is present, so the
    // stored selection is first matched against the present seats.
    session.setActiveCast(SpotFields::selectedSeat(record.activeSlot(), present));
    session.setIsRestoring(false);
}

// Saves the session into its record, making the record on the first write. False means that the
// session is closed, that its record could not be found, or that persisting failed.
bool SpotStore::write(SpotSession& session, const RecordAdjustment& adjust)
{
    if (session.isClosed())
        return false;
    ModelContext& context = mainContext();
    // Whether the recents hold every spot there is, before this write adds one.
    const std::uint64_t rowSetBefore = spotRowSet();
    const bool recentsHoldEverySpot = mRecentsRowSet == rowSetBefore;
    std::shared_ptr<SpotModel> record;
    if (const std::optional<Uuid> id = session.spotID()) {
        record = spotModel(*id);
        // Without this, writeFields would copy the session's draft flag over the record and turn a
        // saved spot back into a draft.
        if (record && !record->isDraft() && session.isDraft()) {
            // Saved elsewhere (a sibling tab): the spot takes the saved state over.
            session.setIsDraft(false);
            session.setName(QString::fromStdString(record->name()));
        }
        // A record that was inserted but isn't found by its id yet is looked up among the
        // context's inserted ones; insertSampleSpot relies on this. With mLastFetchFailed set the
        // search is skipped and the write gives up.
        if (!record && !mLastFetchFailed)
            record = insertedSpot(*id);
        // A spot whose record is gone is not made again.
        if (!record)
            return false;
    } else {
        record = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        context.insert(record);
        // The session takes the id before anything is persisted, so a repeated write after a
        // failure looks for this record instead of making a second one.
        session.setSpotID(record->id());
    }

    SpotRecord::writeFields(*record, session, std::chrono::system_clock::now());
    // Seats are replaced as a whole rather than matched with the old ones: the old members leave
    // the context here, and the new ones go in below.
    if (const SpotModel::Members& members = record->members())
        for (const auto& member : *members)
            context.remove(*member);
    std::vector<std::shared_ptr<SpotMemberModel>> seats = SpotRecord::seatRecords(session);
    for (const auto& seat : seats) {
        context.insert(seat);
        for (const auto& group : *seat->groups())
            context.insert(group);
    }
    if (traceWrites())
        SystemLog::write("[P8TRACE] save '" + record->name() + "' board=" + printedList(record->boardSlots()));
    record->setMembers(std::move(seats));
    // The adjustment runs on the filled record and before persisting, so it can override a field
    // just written, and its changes belong to the same save.
    if (adjust)
        withHeldBatch([&] { adjust(*record); });

    // The write itself may add this spot and no other.
    const bool isNew = std::ranges::find(mRecents, record) == mRecents.end();
    // With a row set of 41 before the write, a new spot must give 42 and one already listed must
    // give 41. A different number means the set changed in some other way, and the recents are
    // then refreshed in full.
    const bool onlyThisSpot = recentsHoldEverySpot && spotRowSet() == rowSetBefore + (isNew ? 1 : 0);

    const bool deferred = defersSaves();
    const bool saved = persist("save");
    // A save made at once settles the session's unwritten mark by its outcome. A deferred one
    // leaves the mark as it is and passes the session to oweSession.
    if (!deferred)
        session.setHasUnwrittenEdit(!saved);
    else
        oweSession(session);
    if (onlyThisSpot && saved && !deferred)
        refreshAfterWriting(record);
    else
        refresh();
    return saved;
}

std::unique_ptr<SpotSession> SpotStore::restoreSession(const SpotModel& record, Executor& executor,
                                                       EquityLiveModel::Compute compute) const
{
    auto session = std::make_unique<SpotSession>(executor, std::move(compute), mAnalytics);
    // The session is filled before it is returned, so no listener of the caller's can be connected
    // while restoring emits its change signals.
    SpotRecord::restore(*session, record);
    return session;
}

bool SpotStore::traceWrites()
{
    return traceWritesFlag();
}

void SpotStore::setTraceWrites(bool on)
{
    // The flag belongs to the process, so this switches tracing for every store in it.
    traceWritesFlag() = on;
}

} // namespace corvane
