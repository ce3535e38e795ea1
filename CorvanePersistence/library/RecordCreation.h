#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/library/ComboWeightMap.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvane {

class FolderModel;
class RangeModel;
class SpotModel;
class TournamentSummary;

} // namespace corvane

// The new records the writers make, with the values they give. Each comes with its new
// children attached and belongs to no context: inserting it inserts them at the next save.
namespace corvane::RecordCreation {

using ComboWeights = ComboWeightMap;

// The record of an open spot's first write: a new id, no name, both dates now, version 1.
std::shared_ptr<SpotModel> firstWriteSpot(StoreDate now);

// The spot the working range becomes: a new id, no name, a draft at version 2, with one
// Hero seat holding the weights and no filter modes.
std::shared_ptr<SpotModel> workingRangeSpot(ComboWeights weights, StoreDate now);

// A copy of a spot under a new id, named "<name> copy", both dates now, version 2: its
// board, seat choice, notes, draft flag, overrides, dead cards, folder, star, tags and
// last opening are copied, and every seat as a new seat with new copies of its groups (in
// orderIndex order, every other value exactly as stored). Provenance and replay are not.
std::shared_ptr<SpotModel> duplicateSpot(const SpotModel& source, StoreDate now);

// A range saved in the Range Library: a new id, no tags, no colour, no notes, both dates
// now, version 1.
std::shared_ptr<RangeModel> savedRange(std::string name, ComboWeights weights, StoreDate now);

// A saved range moved out of the preferences, keeping its id and name.
std::shared_ptr<RangeModel> migratedRange(Uuid id, std::string name, ComboWeights weights, StoreDate now);

// The hidden working range: "Working Range", tagged "__working__", no weights.
std::shared_ptr<RangeModel> workingRange(StoreDate now);

// A folder at the given place in the folder list, made now, version 1.
std::shared_ptr<FolderModel> folder(std::string name, std::int64_t order, StoreDate now);

// A tournament summary recorded for the first time: the number, empty texts, zeros and
// the start time now, before the parsed values are set.
std::shared_ptr<TournamentSummary> tournamentSummary(std::string tournamentNumber, StoreDate now);

} // namespace corvane::RecordCreation
