#pragma once

#include "CorvanePersistence/store/AttributeProperty.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ToManyProperty.h"
#include "CorvanePersistence/store/ToOneProperty.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Declares a record type's schema in the order of its stored properties:
//
//     const EntitySchema& Shelf::entity()
//     {
//         static const EntitySchema schema = EntityBuilder<Shelf>("Shelf")
//             .attribute("name", &ShelfData::name)
//             .toMany("books", &ShelfData::books, DeleteRule::cascade)
//             .build();
//         return schema;
//     }
//
// Relationship targets must be complete types where this is written.
template<typename Model>
class EntityBuilder {
public:
    using Data = typename Model::BackingData;

    explicit EntityBuilder(std::string name) : mName(std::move(name)) {}

    template<typename V>
    EntityBuilder& attribute(std::string name, V Data::*member, Loading loading = Loading::withRow)
    {
        mProperties.push_back(
            std::make_unique<AttributeProperty<Data, V>>(std::move(name), offsetOf(member), member, loading));
        return *this;
    }

    // Declares the attribute declared last as a lookup key (ModelContext::fetchMatching).
    EntityBuilder& lookupKey()
    {
        mProperties.back()->setLookupKey();
        return *this;
    }

    template<typename T>
    EntityBuilder& toOne(std::string name, ToOne<T> Data::*member, DeleteRule rule)
    {
        mProperties.push_back(
            std::make_unique<ToOneProperty<Data, T>>(std::move(name), offsetOf(member), member, rule, &T::entity));
        return *this;
    }

    template<typename T>
    EntityBuilder& toMany(std::string name, ToMany<T> Data::*member, DeleteRule rule)
    {
        mProperties.push_back(
            std::make_unique<ToManyProperty<Data, T>>(std::move(name), offsetOf(member), member, rule, &T::entity));
        return *this;
    }

    EntitySchema build() { return EntitySchema(std::move(mName), std::move(mProperties), &materialise, &freshData); }

private:
    template<typename V>
    static std::size_t offsetOf(V Data::*member)
    {
        const Data probe{};
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                        reinterpret_cast<const char*>(&probe));
    }

    static std::shared_ptr<PersistentRecord> materialise(const EntitySchema& entity, const SqliteStatement& row,
                                                         const std::vector<int>& columns)
    {
        // A fresh Data draws a random identifier and reads the clock for its defaults, which
        // costs more than reading the whole row; the row overwrites nearly every value, so it
        // starts from a copy of one kept Data, and only an attribute the row does not give
        // takes its value from a fresh one.
        static const Data prototype{};
        Data data = prototype;
        std::optional<Data> fresh;
        const auto& properties = entity.properties();
        for (std::size_t i = 0; i < properties.size(); ++i) {
            if (columns[i] == LATER_COLUMN || properties[i]->load(row, columns[i], &data))
                continue;
            if (!fresh)
                fresh.emplace();
            properties[i]->assignDefault(&*fresh, &data);
        }
        return std::make_shared<Model>(std::move(data));
    }

    static std::shared_ptr<void> freshData() { return std::make_shared<Data>(); }

    std::string mName;
    std::vector<std::unique_ptr<PropertyDescriptor>> mProperties;
};

} // namespace corvane
