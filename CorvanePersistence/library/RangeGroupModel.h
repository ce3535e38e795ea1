/*
 * Defines the stored record of a range group as a plain data struct and a class that reaches it
 * through read and write with member pointers. Each getter and setter pair names one struct
 * member, and entity() lists the same members for the store. The setters pass values on as given,
 * so callers prepare cell and suit lists with RangeGroupFields::written and read the raw fields
 * back through the other functions there.
 */
#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/PersistentModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// The initialisers are the values a field holds until something is written to it.
struct RangeGroupModelData {
    Uuid id = Uuid::random();
    std::string name;
    // The sort key of RecordOrder::groups. Gaps are harmless, and groups with equal values keep
    // their order in the list.
    std::int64_t orderIndex = 0;
    // Meant to lie in 0...1, where 1.0 is the full frequency; the limit is applied on reading, not
    // here.
    double frequency = 1.0;
    // One of the names RangeGroupFields::scopeName gives. Unknown text reads as contains, the same
    // as this default.
    std::string scopeRaw = "contains";
    // Suits 0 spades, 1 hearts, 2 diamonds, 3 clubs, ascending, each once.
    std::vector<std::int64_t> suitsRaw;
    // Held apart from suitsRaw, and stored with no sorting or range check of its own.
    std::vector<std::int64_t> excludedRaw;
    // Grid cell indices row * 13 + column, ascending, each once.
    std::vector<std::int64_t> cellKeys;
    // A running position and not a palette entry: 9 is shown as entry 1, but the full number is
    // kept so that RangeGroupFields::nextColorIndex can go on to 10.
    std::int64_t colorIndex = 0;
    bool highlighted = false;
    bool collapsed = false;
    // Only a stored flag in this class: the setters below write to a locked group as to any other.
    bool locked = false;
    std::int64_t schemaVersion = 1;
};

// One range group of a seat: a named set of grid cells with a frequency, a suit rule in
// three raw fields, a colour position and three flags. A group is attached through its
// seat's groups and holds no reference back. RangeGroupFields reads the raw fields.
class RangeGroupModel final : public PersistentModel<RangeGroupModel, RangeGroupModelData> {
public:
    using PersistentModel::PersistentModel;
    // Stores each value as given.
    RangeGroupModel(Uuid id, std::string name, std::int64_t orderIndex, double frequency, std::string scopeRaw,
                    std::vector<std::int64_t> suitsRaw, std::vector<std::int64_t> excludedRaw,
                    std::vector<std::int64_t> cellKeys, std::int64_t colorIndex, bool highlighted, bool collapsed,
                    bool locked, std::int64_t schemaVersion);

    // Defined beside the constructor in the .cpp, where a new member also needs its attribute.
    static const EntitySchema& entity();

    Uuid id() const { return read(&RangeGroupModelData::id); }
    void setId(Uuid id) { write(&RangeGroupModelData::id, id); }
    // Returned by reference, so take a copy to keep the old name across a call to setName.
    const std::string& name() const { return read(&RangeGroupModelData::name); }
    // Taken by value and moved on, so a caller that passes a temporary pays for no copy of the
    // text.
    void setName(std::string name) { write(&RangeGroupModelData::name, std::move(name)); }
    std::int64_t orderIndex() const { return read(&RangeGroupModelData::orderIndex); }
    void setOrderIndex(std::int64_t orderIndex) { write(&RangeGroupModelData::orderIndex, orderIndex); }
    double frequency() const { return read(&RangeGroupModelData::frequency); }
    void setFrequency(double frequency) { write(&RangeGroupModelData::frequency, frequency); }
    const std::string& scopeRaw() const { return read(&RangeGroupModelData::scopeRaw); }
    void setScopeRaw(std::string scopeRaw) { write(&RangeGroupModelData::scopeRaw, std::move(scopeRaw)); }
    const std::vector<std::int64_t>& suitsRaw() const { return read(&RangeGroupModelData::suitsRaw); }
    void setSuitsRaw(std::vector<std::int64_t> suitsRaw) { write(&RangeGroupModelData::suitsRaw, std::move(suitsRaw)); }
    const std::vector<std::int64_t>& excludedRaw() const { return read(&RangeGroupModelData::excludedRaw); }
    void setExcludedRaw(std::vector<std::int64_t> excludedRaw)
    {
        write(&RangeGroupModelData::excludedRaw, std::move(excludedRaw));
    }
    // Row 1, column 2 is stored as 15, and the last cell, row 12, column 12, as 168.
    const std::vector<std::int64_t>& cellKeys() const { return read(&RangeGroupModelData::cellKeys); }
    void setCellKeys(std::vector<std::int64_t> cellKeys) { write(&RangeGroupModelData::cellKeys, std::move(cellKeys)); }
    std::int64_t colorIndex() const { return read(&RangeGroupModelData::colorIndex); }
    void setColorIndex(std::int64_t colorIndex) { write(&RangeGroupModelData::colorIndex, colorIndex); }
    bool highlighted() const { return read(&RangeGroupModelData::highlighted); }
    void setHighlighted(bool highlighted) { write(&RangeGroupModelData::highlighted, highlighted); }
    bool collapsed() const { return read(&RangeGroupModelData::collapsed); }
    void setCollapsed(bool collapsed) { write(&RangeGroupModelData::collapsed, collapsed); }
    bool locked() const { return read(&RangeGroupModelData::locked); }
    void setLocked(bool locked) { write(&RangeGroupModelData::locked, locked); }
    std::int64_t schemaVersion() const { return read(&RangeGroupModelData::schemaVersion); }
    void setSchemaVersion(std::int64_t schemaVersion) { write(&RangeGroupModelData::schemaVersion, schemaVersion); }
};

} // namespace corvane
