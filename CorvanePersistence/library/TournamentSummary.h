/*
 * Holds the values of one tournament summary and the typed accessors over them. The plain struct
 * carries the fields and their defaults; the model class reaches them through read and write,
 * naming the field by a pointer to the member instead of touching it directly. The schema returned
 * by entity() lists the same members, so the struct, the accessors and the schema must change
 * together.
 */
#pragma once

#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct TournamentSummaryData {
    std::string tournamentNumber;
    std::string name;
    // The buy-in is kept in three parts, and nothing here adds them up or compares them with the
    // prize pool. A caller that wants the total adds them itself: 4500 + 500 + 0 is 5000 cents.
    std::int64_t buyInPrizeCents = 0;
    std::int64_t buyInRakeCents = 0;
    std::int64_t buyInBountyCents = 0;
    std::int64_t entries = 0;
    std::int64_t prizePoolCents = 0;
    // The clock is read for each object made without an explicit value, so two default-made
    // records need not hold the same time, and a start that was never set looks like a recent one.
    StoreDate startedAt = std::chrono::system_clock::now();
    // Zero is the default, so a stored zero cannot be told from a finish that was not set.
    std::int64_t heroFinish = 0;
    std::int64_t heroPayoutCents = 0;
    std::string sourceFileName;
    std::string contextNote;
};

// What a tournament summary file stated, keyed by the tournament number, with the user's
// context note. Amounts are whole cents; it is tied to spots by the number only.
class TournamentSummary final : public PersistentModel<TournamentSummary, TournamentSummaryData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    TournamentSummary(std::string tournamentNumber, std::string name, std::int64_t buyInPrizeCents,
                      std::int64_t buyInRakeCents, std::int64_t buyInBountyCents, std::int64_t entries,
                      std::int64_t prizePoolCents, StoreDate startedAt, std::int64_t heroFinish,
                      std::int64_t heroPayoutCents, std::string sourceFileName, std::string contextNote);

    // Returns the same schema object on each call.
    static const EntitySchema& entity();

    // Texts are returned by reference, numbers and the date by value; copy a text that must
    // outlast a later set.
    const std::string& tournamentNumber() const { return read(&TournamentSummaryData::tournamentNumber); }
    // The text setters take their argument by value and move it on, so a caller that is done with
    // its string can move it in and spare a copy.
    void setTournamentNumber(std::string tournamentNumber)
    {
        write(&TournamentSummaryData::tournamentNumber, std::move(tournamentNumber));
    }
    const std::string& name() const { return read(&TournamentSummaryData::name); }
    void setName(std::string name) { write(&TournamentSummaryData::name, std::move(name)); }
    std::int64_t buyInPrizeCents() const { return read(&TournamentSummaryData::buyInPrizeCents); }
    void setBuyInPrizeCents(std::int64_t buyInPrizeCents)
    {
        write(&TournamentSummaryData::buyInPrizeCents, buyInPrizeCents);
    }
    std::int64_t buyInRakeCents() const { return read(&TournamentSummaryData::buyInRakeCents); }
    void setBuyInRakeCents(std::int64_t buyInRakeCents)
    {
        write(&TournamentSummaryData::buyInRakeCents, buyInRakeCents);
    }
    std::int64_t buyInBountyCents() const { return read(&TournamentSummaryData::buyInBountyCents); }
    void setBuyInBountyCents(std::int64_t buyInBountyCents)
    {
        write(&TournamentSummaryData::buyInBountyCents, buyInBountyCents);
    }
    std::int64_t entries() const { return read(&TournamentSummaryData::entries); }
    void setEntries(std::int64_t entries) { write(&TournamentSummaryData::entries, entries); }
    std::int64_t prizePoolCents() const { return read(&TournamentSummaryData::prizePoolCents); }
    void setPrizePoolCents(std::int64_t prizePoolCents)
    {
        write(&TournamentSummaryData::prizePoolCents, prizePoolCents);
    }
    StoreDate startedAt() const { return read(&TournamentSummaryData::startedAt); }
    void setStartedAt(StoreDate startedAt) { write(&TournamentSummaryData::startedAt, startedAt); }
    std::int64_t heroFinish() const { return read(&TournamentSummaryData::heroFinish); }
    void setHeroFinish(std::int64_t heroFinish) { write(&TournamentSummaryData::heroFinish, heroFinish); }
    std::int64_t heroPayoutCents() const { return read(&TournamentSummaryData::heroPayoutCents); }
    void setHeroPayoutCents(std::int64_t heroPayoutCents)
    {
        write(&TournamentSummaryData::heroPayoutCents, heroPayoutCents);
    }
    const std::string& sourceFileName() const { return read(&TournamentSummaryData::sourceFileName); }
    void setSourceFileName(std::string sourceFileName)
    {
        write(&TournamentSummaryData::sourceFileName, std::move(sourceFileName));
    }
    const std::string& contextNote() const { return read(&TournamentSummaryData::contextNote); }
    void setContextNote(std::string contextNote) { write(&TournamentSummaryData::contextNote, std::move(contextNote)); }
};

} // namespace corvane
