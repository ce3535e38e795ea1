/*
 * Creates a seat's record from its four values through the setters and describes it to the store,
 * including the groups relationship that the constructor leaves unset.
 */
#include "CorvanePersistence/library/SpotMemberModel.h"

#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

SpotMemberModel::SpotMemberModel(Uuid id, std::int64_t slot, ComboWeights comboWeights,
                                 std::map<std::string, std::string> filterModes)
{
    setId(id);
    setSlot(slot);
    setComboWeights(std::move(comboWeights));
    setFilterModes(std::move(filterModes));
}

const EntitySchema& SpotMemberModel::entity()
{
    using D = SpotMemberModelData;
    // The two maps are registered with Loading::onFirstAccess, while id and slot take the default.
    // The cascade rule on groups is what deletes a seat's range groups with it.
    static const EntitySchema schema = EntityBuilder<SpotMemberModel>("SpotMemberModel")
                                           .attribute("id", &D::id)
                                           .attribute("slot", &D::slot)
                                           .attribute("comboWeights", &D::comboWeights, Loading::onFirstAccess)
                                           .attribute("filterModes", &D::filterModes, Loading::onFirstAccess)
                                           .toMany("groups", &D::groups, DeleteRule::cascade)
                                           .build();
    return schema;
}

} // namespace corvane
