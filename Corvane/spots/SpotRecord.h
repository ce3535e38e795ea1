#pragma once

#include "CorvanePersistence/store/StoreDate.h"

#include <memory>
#include <vector>

namespace corvane {

class SpotMemberModel;
class SpotModel;
class SpotSession;

// The two-way mapping between an open spot and its stored record: the spot's own fields, one
// seat record per present seat (Hero first, then villains 1 to 3) and one group record per
// range group of that seat. SpotStore::write and SpotStore::restoreSession use it inside the
// store's save and fetch rules.
namespace SpotRecord {

// Puts the spot's fields into the record: its name ("Untitled" when empty), the time, the
// five board texts, the selected seat, notes, draft flag, overrides, dead cards, and at least
// version 2. Seats, id, dates of creation, opening and starring, folder and tags stay.
void writeFields(SpotModel& record, const SpotSession& session, StoreDate now);

// New seat records of the present seats, each with new records of its groups in list order:
// the seat's own weighted range (not the composed one), its keep and delete modes.
std::vector<std::shared_ptr<SpotMemberModel>> seatRecords(const SpotSession& session);

// Fills a new session from the record, marked as restoring meanwhile: the record's id, name,
// notes, draft flag and overrides, its dead cards and board as the readers take them, its
// seats, groups and filter modes, and the stored seat selected when present (else the Hero,
// else the first villain). Unreadable parts are dropped; the record is only read.
void restore(SpotSession& session, const SpotModel& record);

} // namespace SpotRecord

} // namespace corvane
