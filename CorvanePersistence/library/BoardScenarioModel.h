/*
 * Keeps a board as card texts in a plain struct, wrapped by a class whose accessors go through
 * read and write of its PersistentModel base. The member pointers used here are the ones the
 * schema in entity() lists, so struct, accessors and schema must change together.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

struct BoardScenarioModelData {
    Uuid id = Uuid::random();
    // An undealt flop is an empty vector, while an undealt turn or river is an empty optional, so
    // the tests for them differ.
    std::vector<std::string> flop;
    std::optional<std::string> turn;
    std::optional<std::string> river;
    std::vector<std::string> deadCards;
};

// An older board record: flop, turn and river as card texts, with dead cards. The running
// system neither makes nor reads one; the schema keeps existing rows readable.
class BoardScenarioModel final : public PersistentModel<BoardScenarioModel, BoardScenarioModelData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    BoardScenarioModel(Uuid id, std::vector<std::string> flop, std::optional<std::string> turn,
                       std::optional<std::string> river, std::vector<std::string> deadCards);

    // Returns the same object on each call.
    static const EntitySchema& entity();

    Uuid id() const { return read(&BoardScenarioModelData::id); }
    void setId(Uuid id) { write(&BoardScenarioModelData::id, id); }
    // Returned by reference to spare a copy; take a copy if the old cards are needed after
    // setFlop.
    const std::vector<std::string>& flop() const { return read(&BoardScenarioModelData::flop); }
    void setFlop(std::vector<std::string> flop) { write(&BoardScenarioModelData::flop, std::move(flop)); }
    const std::optional<std::string>& turn() const { return read(&BoardScenarioModelData::turn); }
    void setTurn(std::optional<std::string> turn) { write(&BoardScenarioModelData::turn, std::move(turn)); }
    const std::optional<std::string>& river() const { return read(&BoardScenarioModelData::river); }
    void setRiver(std::optional<std::string> river) { write(&BoardScenarioModelData::river, std::move(river)); }
    const std::vector<std::string>& deadCards() const { return read(&BoardScenarioModelData::deadCards); }
    void setDeadCards(std::vector<std::string> deadCards)
    {
        write(&BoardScenarioModelData::deadCards, std::move(deadCards));
    }
};

} // namespace corvane
