/*
 * Fills a saved range from given values and describes it to the store. The constructor goes
 * through the setters, and entity() names the plain attributes and the one relationship, to
 * analyses. AnalysisModel is only declared in the header, so its full type is brought in here.
 */
#include "CorvanePersistence/library/RangeModel.h"

#include "CorvanePersistence/library/AnalysisModel.h"
#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

RangeModel::RangeModel(Uuid id, std::string name, std::vector<std::string> tags, ComboWeights comboWeights,
                       std::optional<std::string> groupColor, std::string notes, StoreDate createdAt,
                       StoreDate updatedAt, std::int64_t schemaVersion)
{
    setId(id);
    setName(std::move(name));
    setTags(std::move(tags));
    setComboWeights(std::move(comboWeights));
    setGroupColor(std::move(groupColor));
    setNotes(std::move(notes));
    // Both times are stored as given and not compared, so the caller keeps them in order.
    setCreatedAt(createdAt);
    setUpdatedAt(updatedAt);
    setSchemaVersion(schemaVersion);
}

const EntitySchema& RangeModel::entity()
{
    using D = RangeModelData;
    // Built once, on the first call, and then shared. The nullify rule means that deleting a range
    // clears the link in its analyses instead of deleting them. The attribute names must stay in
    // step with the members of RangeModelData.
    static const EntitySchema schema = EntityBuilder<RangeModel>("RangeModel")
                                           .attribute("id", &D::id)
                                           .attribute("name", &D::name)
                                           .attribute("tags", &D::tags)
                                           .attribute("comboWeights", &D::comboWeights)
                                           .attribute("groupColor", &D::groupColor)
                                           .attribute("notes", &D::notes)
                                           .attribute("createdAt", &D::createdAt)
                                           .attribute("updatedAt", &D::updatedAt)
                                           .attribute("schemaVersion", &D::schemaVersion)
                                           .toMany("analyses", &D::analyses, DeleteRule::nullify)
                                           .build();
    return schema;
}

} // namespace corvane
