#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/startup/SystemError.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class SpotModel;

// Where the played-hand operations report a failure the user should read; the storage alert
// band implements it.
class StoreFailureSink {
public:
    virtual ~StoreFailureSink() = default;
    // sentence is a StoreMessages text.
    virtual void storeFailed(const std::string& sentence) = 0;
};

// What replay plans, tournament summaries, player aliases and the played-hand reader use of the
// spot store: its main context, its fetches and saves, spot lookup and its change signal. The
// spot store implements it; tests use a store of their own.
class PlayedHandStore {
public:
    virtual ~PlayedHandStore() = default;

    using Records = std::vector<std::shared_ptr<PersistentRecord>>;
    using Read = std::function<Records(ModelContext&)>;

    virtual ModelContext& mainContext() = 0;
    // Every record of the type in the main context; throws when the fetch fails.
    virtual Records fetchAll(const EntitySchema& entity) = 0;
    // The records of the type that read finds in the main context; throws when it fails.
    virtual Records fetchSome(const EntitySchema& entity, const Read& read) = 0;
    // Saves the main context; false when the save failed, which the store has reported itself.
    virtual bool persist(const std::string& reason) = 0;
    // The stored spot with this id; none when there is none or the fetch failed.
    virtual std::shared_ptr<SpotModel> spotModel(const Uuid& id) = 0;
    virtual StoreFailureSink& failures() = 0;

    // Fired for every change the store announces. It lives exactly as long as the store, so a
    // connection to it also tells whether the store is still there.
    Signal<>& changed() { return mChanged; }
    void announceChange() { mChanged(); }

    // The records of one type, or the failure when the fetch failed.
    template<typename T>
    struct Fetched {
        std::vector<std::shared_ptr<T>> records;
        std::optional<SystemError> failure;
    };
    template<typename T>
    Fetched<T> fetchEvery();
    // The records of one type whose member holds value, read through the member's index.
    template<typename T, typename V>
    Fetched<T> fetchMatching(V T::BackingData::*member, const std::type_identity_t<V>& value);
    // The records of one type; empty when the fetch failed.
    template<typename T>
    std::vector<std::shared_ptr<T>> fetchOrEmpty()
    {
        return fetchEvery<T>().records;
    }

private:
    // Every record of the type without read; else what read finds.
    Fetched<PersistentRecord> fetchRecords(const EntitySchema& entity, const Read& read = {});
    template<typename T>
    static Fetched<T> typed(Fetched<PersistentRecord> fetched);

    Signal<> mChanged;
};

template<typename T>
PlayedHandStore::Fetched<T> PlayedHandStore::typed(Fetched<PersistentRecord> fetched)
{
    Fetched<T> made{{}, std::move(fetched.failure)};
    made.records.reserve(fetched.records.size());
    for (auto& record : fetched.records)
        made.records.push_back(std::static_pointer_cast<T>(std::move(record)));
    return made;
}

template<typename T>
PlayedHandStore::Fetched<T> PlayedHandStore::fetchEvery()
{
    return typed<T>(fetchRecords(T::entity()));
}

template<typename T, typename V>
PlayedHandStore::Fetched<T> PlayedHandStore::fetchMatching(V T::BackingData::*member,
                                                           const std::type_identity_t<V>& value)
{
    return typed<T>(fetchRecords(T::entity(), [member, &value](ModelContext& context) {
        auto found = context.fetchMatching<T>(member, value);
        return Records(found.begin(), found.end());
    }));
}

} // namespace corvane
