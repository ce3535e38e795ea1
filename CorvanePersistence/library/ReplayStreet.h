#pragma once

#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class ReplayAction;

struct ReplayStreetData {
    std::string streetRaw = "preflop";
    std::vector<std::string> boardSlice;
    std::int64_t potChips = 0;
    ToMany<ReplayAction> actions;
};

// One dealt street of a hand replay: its name, the board showing on it, the pot at its
// start and its actions, which are deleted with it.
class ReplayStreet final : public PersistentModel<ReplayStreet, ReplayStreetData> {
public:
    using Actions = std::optional<std::vector<std::shared_ptr<ReplayAction>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    ReplayStreet(std::string streetRaw, std::vector<std::string> boardSlice, std::int64_t potChips);

    static const EntitySchema& entity();

    const std::string& streetRaw() const { return read(&ReplayStreetData::streetRaw); }
    void setStreetRaw(std::string streetRaw) { write(&ReplayStreetData::streetRaw, std::move(streetRaw)); }
    const std::vector<std::string>& boardSlice() const { return read(&ReplayStreetData::boardSlice); }
    void setBoardSlice(std::vector<std::string> boardSlice)
    {
        write(&ReplayStreetData::boardSlice, std::move(boardSlice));
    }
    std::int64_t potChips() const { return read(&ReplayStreetData::potChips); }
    void setPotChips(std::int64_t potChips) { write(&ReplayStreetData::potChips, potChips); }
    const Actions& actions() const { return read(&ReplayStreetData::actions); }
    void setActions(Actions actions) { write(&ReplayStreetData::actions, std::move(actions)); }
};

} // namespace corvane
