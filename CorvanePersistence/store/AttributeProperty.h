/*
 * Carries one plain member between a record's backing data and its SQLite column. The member
 * pointer picks the field out of an untyped pointer, which must therefore point at a Data, and
 * ColumnCodec<V> does the conversion. When load returns false, EntityBuilder's materialise calls
 * assignDefault, which copies the field from a fresh Data.
 */
#pragma once

#include "CorvanePersistence/store/ColumnCodec.h"
#include "CorvanePersistence/store/PropertyDescriptor.h"

#include <limits>
#include <optional>
#include <type_traits>

namespace corvane {

template<typename V>
struct IsOptional : std::false_type {
};
template<typename V>
struct IsOptional<std::optional<V>> : std::true_type {
};

// A stored attribute of type V, kept in one column through ColumnCodec<V>.
template<typename Data, typename V>
class AttributeProperty final : public PropertyDescriptor {
public:
    AttributeProperty(std::string name, std::size_t offset, V Data::*member, Loading loading)
        : PropertyDescriptor(std::move(name), PropertyKind::attribute, offset, DeleteRule::nullify, nullptr, loading),
          mMember(member)
    {
    }

    bool isOptional() const override { return IsOptional<V>::value; }
    const char* columnType() const override { return ColumnCodec<V>::sqlType; }
    std::any defaultValue(const void* freshData) const override
    {
        // An optional attribute reports an empty std::any, whatever the fresh data holds.
        if constexpr (IsOptional<V>::value)
            return {};
        else
            return static_cast<const Data*>(freshData)->*mMember;
    }

    void bind(SqliteStatement& statement, int index, const void* data, const KeyResolver&) const override
    {
        ColumnCodec<V>::bind(statement, index, static_cast<const Data*>(data)->*mMember);
    }
    bool load(const SqliteStatement& statement, int column, void* data) const override
    {
        if (column < 0)
            return false;
        // Tested before the codec runs, because SQLite's own conversion reads NULL as 0: a bool
        // would come back false instead of taking its default.
        if (statement.isNull(column)) {
            // No value for an optional attribute; SQLite keeps a real number that is not a
            // number as NULL.
            if constexpr (IsOptional<V>::value) {
                (static_cast<Data*>(data)->*mMember).reset();
                return true;
            } else if constexpr (std::is_floating_point_v<V>) {
                static_cast<Data*>(data)->*mMember = std::numeric_limits<V>::quiet_NaN();
                return true;
            }
            return false;
        }
        // For an optional V the result is nested: an empty outer optional means that the stored
        // value did not decode, and *value is the V to keep.
        auto value = ColumnCodec<V>::read(statement, column);
        if (!value)
            return false;
        static_cast<Data*>(data)->*mMember = std::move(*value);
        return true;
    }
    void assignDefault(const void* freshData, void* data) const override
    {
        static_cast<Data*>(data)->*mMember = static_cast<const Data*>(freshData)->*mMember;
    }

private:
    V Data::*mMember;
};

} // namespace corvane
