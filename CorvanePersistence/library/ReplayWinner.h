#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

class SpotReplay;

struct ReplayWinnerData {
    std::string playerID;
    std::int64_t amountChips = 0;
    ToOne<SpotReplay> replay;
};

// One amount a player collected in a hand replay; a player who collected several has one
// record per amount.
class ReplayWinner final : public PersistentModel<ReplayWinner, ReplayWinnerData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    ReplayWinner(std::string playerID, std::int64_t amountChips);

    static const EntitySchema& entity();

    const std::string& playerID() const { return read(&ReplayWinnerData::playerID); }
    void setPlayerID(std::string playerID) { write(&ReplayWinnerData::playerID, std::move(playerID)); }
    std::int64_t amountChips() const { return read(&ReplayWinnerData::amountChips); }
    void setAmountChips(std::int64_t amountChips) { write(&ReplayWinnerData::amountChips, amountChips); }
    const std::shared_ptr<SpotReplay>& replay() const { return read(&ReplayWinnerData::replay); }
    void setReplay(std::shared_ptr<SpotReplay> replay)
    {
        write(&ReplayWinnerData::replay, std::move(replay));
    }
};

} // namespace corvane
