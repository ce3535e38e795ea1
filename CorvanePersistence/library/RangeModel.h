/*
 * Defines the stored record of a saved range as a data struct and a class whose accessors read and
 * write one struct member each. Plain values and the link to analyses go through the same two
 * calls. The weights are held by combination string, so code that needs engine holdings converts
 * them with RangeConversions first.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/library/ComboWeightMap.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// A forward declaration is enough for the shared pointers below, and keeps this header from
// including the analysis record.
class AnalysisModel;

struct RangeModelData {
    using ComboWeights = ComboWeightMap;

    Uuid id = Uuid::random();
    std::string name;
    // Tags are ordinary text, but RecordOrder::isWorkingRange looks for one exact tag here, so
    // replacing the whole list can turn the working range into a listed one.
    std::vector<std::string> tags;
    ComboWeights comboWeights;
    // No value means that no colour is set, which is distinct from an empty text.
    std::optional<std::string> groupColor;
    std::string notes;
    // The two defaults read the clock separately and may differ slightly. Code that needs equal
    // times passes one value for both, as RecordCreation does.
    StoreDate createdAt = std::chrono::system_clock::now();
    StoreDate updatedAt = std::chrono::system_clock::now();
    std::int64_t schemaVersion = 1;
    ToMany<AnalysisModel> analyses;
};

// A saved range of the Range Library: its weights by combination string, with its name,
// tags, notes, group colour and times. The tag "__working__" marks the hidden working range.
// Analysis records it is attached to stay when it is deleted.
class RangeModel final : public PersistentModel<RangeModel, RangeModelData> {
public:
    using ComboWeights = RangeModelData::ComboWeights;
    using Analyses = std::optional<std::vector<std::shared_ptr<AnalysisModel>>>;

    using PersistentModel::PersistentModel;
    // Stores each value as given; the relationships hold no value.
    RangeModel(Uuid id, std::string name, std::vector<std::string> tags, ComboWeights comboWeights,
               std::optional<std::string> groupColor, std::string notes, StoreDate createdAt, StoreDate updatedAt,
               std::int64_t schemaVersion);

    static const EntitySchema& entity();

    Uuid id() const { return read(&RangeModelData::id); }
    void setId(Uuid id) { write(&RangeModelData::id, id); }
    const std::string& name() const { return read(&RangeModelData::name); }
    void setName(std::string name) { write(&RangeModelData::name, std::move(name)); }
    const std::vector<std::string>& tags() const { return read(&RangeModelData::tags); }
    void setTags(std::vector<std::string> tags) { write(&RangeModelData::tags, std::move(tags)); }
    const ComboWeights& comboWeights() const { return read(&RangeModelData::comboWeights); }
    void setComboWeights(ComboWeights comboWeights) { write(&RangeModelData::comboWeights, std::move(comboWeights)); }
    const std::optional<std::string>& groupColor() const { return read(&RangeModelData::groupColor); }
    void setGroupColor(std::optional<std::string> groupColor)
    {
        write(&RangeModelData::groupColor, std::move(groupColor));
    }
    const std::string& notes() const { return read(&RangeModelData::notes); }
    void setNotes(std::string notes) { write(&RangeModelData::notes, std::move(notes)); }
    StoreDate createdAt() const { return read(&RangeModelData::createdAt); }
    void setCreatedAt(StoreDate createdAt) { write(&RangeModelData::createdAt, createdAt); }
    StoreDate updatedAt() const { return read(&RangeModelData::updatedAt); }
    // The other setters name only their own field, so code that wants an edited range to move up
    // in RecordOrder::savedRanges sets this as well.
    void setUpdatedAt(StoreDate updatedAt) { write(&RangeModelData::updatedAt, updatedAt); }
    std::int64_t schemaVersion() const { return read(&RangeModelData::schemaVersion); }
    void setSchemaVersion(std::int64_t schemaVersion) { write(&RangeModelData::schemaVersion, schemaVersion); }
    // The list itself is optional, so test for a value, or use value_or, before going through it.
    const Analyses& analyses() const { return read(&RangeModelData::analyses); }
    void setAnalyses(Analyses analyses) { write(&RangeModelData::analyses, std::move(analyses)); }
};

} // namespace corvane
