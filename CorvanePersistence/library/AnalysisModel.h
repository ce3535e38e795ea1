/*
 * Splits a stored record into a plain struct, which holds the fields and their defaults, and a
 * class whose accessors reach those fields through read and write with member pointers. The schema
 * returned by entity() names the same members, so a new stored field needs a struct member, a
 * schema line and accessors together.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// Forward declarations are enough because the types appear here only as template arguments; the
// .cpp includes both full headers.
class BoardScenarioModel;
class RangeModel;

struct AnalysisModelData {
    using ComboWeights = std::map<std::string, double>;

    // The initializer runs for each struct made, so two default-made records get separate random
    // ids.
    Uuid id = Uuid::random();
    StoreDate timestamp = std::chrono::system_clock::now();
    // An empty optional means no cached figures, which differs from a cached map with no entries.
    std::optional<ComboWeights> cachedStats;
    std::optional<ComboWeights> cachedEquity;
    ToOne<RangeModel> hero;
    ToMany<RangeModel> villains;
    ToOne<BoardScenarioModel> board;
};

// An older analysis record tying a Hero range and villain ranges to a board, with cached
// figures. The running system neither makes nor reads one; none of its relationships owns
// its targets.
class AnalysisModel final : public PersistentModel<AnalysisModel, AnalysisModelData> {
public:
    using ComboWeights = AnalysisModelData::ComboWeights;
    using Villains = std::optional<std::vector<std::shared_ptr<RangeModel>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given.
    AnalysisModel(Uuid id, StoreDate timestamp, std::optional<ComboWeights> cachedStats,
                  std::optional<ComboWeights> cachedEquity, std::shared_ptr<RangeModel> hero, Villains villains,
                  std::shared_ptr<BoardScenarioModel> board);

    // The schema is a static local, so the reference stays valid after the call.
    static const EntitySchema& entity();

    Uuid id() const { return read(&AnalysisModelData::id); }
    void setId(Uuid id) { write(&AnalysisModelData::id, id); }
    StoreDate timestamp() const { return read(&AnalysisModelData::timestamp); }
    void setTimestamp(StoreDate timestamp) { write(&AnalysisModelData::timestamp, timestamp); }
    const std::optional<ComboWeights>& cachedStats() const { return read(&AnalysisModelData::cachedStats); }
    void setCachedStats(std::optional<ComboWeights> cachedStats)
    {
        write(&AnalysisModelData::cachedStats, std::move(cachedStats));
    }
    const std::optional<ComboWeights>& cachedEquity() const { return read(&AnalysisModelData::cachedEquity); }
    void setCachedEquity(std::optional<ComboWeights> cachedEquity)
    {
        write(&AnalysisModelData::cachedEquity, std::move(cachedEquity));
    }
    const std::shared_ptr<RangeModel>& hero() const { return read(&AnalysisModelData::hero); }
    void setHero(std::shared_ptr<RangeModel> hero) { write(&AnalysisModelData::hero, std::move(hero)); }
    // No list and an empty list are different values here, so test the optional before using the
    // vector.
    const Villains& villains() const { return read(&AnalysisModelData::villains); }
    void setVillains(Villains villains) { write(&AnalysisModelData::villains, std::move(villains)); }
    const std::shared_ptr<BoardScenarioModel>& board() const { return read(&AnalysisModelData::board); }
    void setBoard(std::shared_ptr<BoardScenarioModel> board) { write(&AnalysisModelData::board, std::move(board)); }
};

} // namespace corvane
