#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct ReplayWinnerData {
    std::string playerID;
    std::int64_t amountChips = 0;
};

// One amount a player collected in a hand replay; a player who collected several has one
// record per amount.
class ReplayWinner final : public PersistentModel<ReplayWinner, ReplayWinnerData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    ReplayWinner(std::string playerID, std::int64_t amountChips);

    static const EntitySchema& entity();

    const std::string& playerID() const { return read(&ReplayWinnerData::playerID); }
    void setPlayerID(std::string playerID) { write(&ReplayWinnerData::playerID, std::move(playerID)); }
    std::int64_t amountChips() const { return read(&ReplayWinnerData::amountChips); }
    void setAmountChips(std::int64_t amountChips) { write(&ReplayWinnerData::amountChips, amountChips); }
};

} // namespace corvane
