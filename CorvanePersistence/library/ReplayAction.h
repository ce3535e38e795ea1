#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace corvane {

struct ReplayActionData {
    std::string playerID;
    std::string verbRaw = "fold";
    std::int64_t amountChips = 0;
    bool isAllIn = false;
    std::int64_t orderIndex = 0;
};

// One action of a street: who acted, the verb as its raw text, the amount (a raise is
// the amount raised to), the all-in flag and the place in the street from 0.
class ReplayAction final : public PersistentModel<ReplayAction, ReplayActionData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    ReplayAction(std::string playerID, std::string verbRaw, std::int64_t amountChips, bool isAllIn,
                 std::int64_t orderIndex);

    static const EntitySchema& entity();

    const std::string& playerID() const { return read(&ReplayActionData::playerID); }
    void setPlayerID(std::string playerID) { write(&ReplayActionData::playerID, std::move(playerID)); }
    const std::string& verbRaw() const { return read(&ReplayActionData::verbRaw); }
    void setVerbRaw(std::string verbRaw) { write(&ReplayActionData::verbRaw, std::move(verbRaw)); }
    std::int64_t amountChips() const { return read(&ReplayActionData::amountChips); }
    void setAmountChips(std::int64_t amountChips) { write(&ReplayActionData::amountChips, amountChips); }
    bool isAllIn() const { return read(&ReplayActionData::isAllIn); }
    void setIsAllIn(bool isAllIn) { write(&ReplayActionData::isAllIn, isAllIn); }
    std::int64_t orderIndex() const { return read(&ReplayActionData::orderIndex); }
    void setOrderIndex(std::int64_t orderIndex) { write(&ReplayActionData::orderIndex, orderIndex); }
};

} // namespace corvane
