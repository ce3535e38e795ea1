#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/library/ComboWeightMap.h"
#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class RangeGroupModel;

struct SpotMemberModelData {
    using ComboWeights = ComboWeightMap;

    Uuid id = Uuid::random();
    std::int64_t slot = 0;
    ComboWeights comboWeights;
    // Category key to "keep" or "delete".
    std::map<std::string, std::string> filterModes;
    ToMany<RangeGroupModel> groups;
};

// One seat of a stored spot (slot 0 the Hero, 1 to 3 the villains): its weights by
// combination string, its filter modes by category key and its range groups, which are
// deleted with it. A seat is attached through its spot's members and holds no reference
// back, as nothing reads one. SeatFields reads the stored forms.
class SpotMemberModel final : public PersistentModel<SpotMemberModel, SpotMemberModelData> {
public:
    using ComboWeights = SpotMemberModelData::ComboWeights;
    using Groups = std::optional<std::vector<std::shared_ptr<RangeGroupModel>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    SpotMemberModel(Uuid id, std::int64_t slot, ComboWeights comboWeights,
                    std::map<std::string, std::string> filterModes);

    static const EntitySchema& entity();

    Uuid id() const { return read(&SpotMemberModelData::id); }
    void setId(Uuid id) { write(&SpotMemberModelData::id, id); }
    std::int64_t slot() const { return read(&SpotMemberModelData::slot); }
    void setSlot(std::int64_t slot) { write(&SpotMemberModelData::slot, slot); }
    const ComboWeights& comboWeights() const { return read(&SpotMemberModelData::comboWeights); }
    void setComboWeights(ComboWeights comboWeights)
    {
        write(&SpotMemberModelData::comboWeights, std::move(comboWeights));
    }
    const std::map<std::string, std::string>& filterModes() const { return read(&SpotMemberModelData::filterModes); }
    void setFilterModes(std::map<std::string, std::string> filterModes)
    {
        write(&SpotMemberModelData::filterModes, std::move(filterModes));
    }
    const Groups& groups() const { return read(&SpotMemberModelData::groups); }
    void setGroups(Groups groups) { write(&SpotMemberModelData::groups, std::move(groups)); }
};

} // namespace corvane
