/*
 * Fills a range group from given values and describes its fields to the store. The constructor
 * sends each value through its setter, and entity() ties each attribute name to a member of
 * RangeGroupModelData. Neither step checks or limits a value; that is done by RangeGroupFields
 * when the raw fields are read.
 */
#include "CorvanePersistence/library/RangeGroupModel.h"

#include "CorvanePersistence/store/EntityBuilder.h"

namespace corvane {

RangeGroupModel::RangeGroupModel(Uuid id, std::string name, std::int64_t orderIndex, double frequency,
                                 std::string scopeRaw, std::vector<std::int64_t> suitsRaw,
                                 std::vector<std::int64_t> excludedRaw, std::vector<std::int64_t> cellKeys,
                                 std::int64_t colorIndex, bool highlighted, bool collapsed, bool locked,
                                 std::int64_t schemaVersion)
{
    // Each member of the data struct is set here, so none of its default values remains after this
    // constructor.
    setId(id);
    setName(std::move(name));
    setOrderIndex(orderIndex);
    // A frequency such as 1.5 is passed on unchanged; RangeGroupFields::frequency is what reads it
    // as 1.
    setFrequency(frequency);
    setScopeRaw(std::move(scopeRaw));
    setSuitsRaw(std::move(suitsRaw));
    setExcludedRaw(std::move(excludedRaw));
    setCellKeys(std::move(cellKeys));
    setColorIndex(colorIndex);
    setHighlighted(highlighted);
    setCollapsed(collapsed);
    setLocked(locked);
    setSchemaVersion(schemaVersion);
}

// The schema is built on the first call and shared by later ones. The language makes that first
// initialisation happen once even with several threads, and the returned reference stays valid
// until the program ends. A member added to the data struct needs its own attribute line here to
// be part of the schema.
const EntitySchema& RangeGroupModel::entity()
{
    using D = RangeGroupModelData;
    static const EntitySchema schema = EntityBuilder<RangeGroupModel>("RangeGroupModel")
                                           .attribute("id", &D::id)
                                           .attribute("name", &D::name)
                                           .attribute("orderIndex", &D::orderIndex)
                                           .attribute("frequency", &D::frequency)
                                           .attribute("scopeRaw", &D::scopeRaw)
                                           .attribute("suitsRaw", &D::suitsRaw)
                                           .attribute("excludedRaw", &D::excludedRaw)
                                           .attribute("cellKeys", &D::cellKeys)
                                           .attribute("colorIndex", &D::colorIndex)
                                           .attribute("highlighted", &D::highlighted)
                                           .attribute("collapsed", &D::collapsed)
                                           .attribute("locked", &D::locked)
                                           .attribute("schemaVersion", &D::schemaVersion)
                                           .build();
    return schema;
}

} // namespace corvane
