/*
 * Fills an analysis record through its own setters and describes it to the store by pairing column
 * names with members of AnalysisModelData. The names are plain strings, so renaming a member does
 * not rename its column.
 */
#include "CorvanePersistence/library/AnalysisModel.h"

#include "CorvanePersistence/library/BoardScenarioModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

AnalysisModel::AnalysisModel(Uuid id, StoreDate timestamp, std::optional<ComboWeights> cachedStats,
                             std::optional<ComboWeights> cachedEquity, std::shared_ptr<RangeModel> hero,
                             Villains villains, std::shared_ptr<BoardScenarioModel> board)
{
    // Each value goes through its setter, and so through write, not straight into the data struct.
    // The moved arguments must not be read after their line.
    setId(id);
    setTimestamp(timestamp);
    setCachedStats(std::move(cachedStats));
    setCachedEquity(std::move(cachedEquity));
    setHero(std::move(hero));
    setVillains(std::move(villains));
    setBoard(std::move(board));
}

const EntitySchema& AnalysisModel::entity()
{
    using D = AnalysisModelData;
    // Built on the first call and shared by later ones; initialization of a static local is
    // thread-safe.
    static const EntitySchema schema = EntityBuilder<AnalysisModel>("AnalysisModel")
                                           .attribute("id", &D::id)
                                           .attribute("timestamp", &D::timestamp)
                                           .attribute("cachedStats", &D::cachedStats)
                                           .attribute("cachedEquity", &D::cachedEquity)
                                           .toOne("hero", &D::hero, DeleteRule::nullify)
                                           .toMany("villains", &D::villains, DeleteRule::nullify)
                                           .toOne("board", &D::board, DeleteRule::nullify)
                                           .build();
    return schema;
}

} // namespace corvane
