#pragma once

#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/startup/SystemError.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class EntitySchema;
class ModelContext;
class PersistentRecord;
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

    virtual ModelContext& mainContext() = 0;
    // Every record of the type in the main context; throws when the fetch fails.
    virtual std::vector<std::shared_ptr<PersistentRecord>> fetchAll(const EntitySchema& entity) = 0;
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
    template<typename T> struct Fetched {
        std::vector<std::shared_ptr<T>> records;
        std::optional<SystemError> failure;
    };
    template<typename T> Fetched<T> fetchEvery();
    // The records of one type; empty when the fetch failed.
    template<typename T> std::vector<std::shared_ptr<T>> fetchOrEmpty() { return fetchEvery<T>().records; }

private:
    Fetched<PersistentRecord> fetchRecords(const EntitySchema& entity);

    Signal<> mChanged;
};

template<typename T> PlayedHandStore::Fetched<T> PlayedHandStore::fetchEvery()
{
    auto fetched = fetchRecords(T::entity());
    Fetched<T> typed{{}, std::move(fetched.failure)};
    typed.records.reserve(fetched.records.size());
    for (auto& record : fetched.records)
        typed.records.push_back(std::static_pointer_cast<T>(std::move(record)));
    return typed;
}

} // namespace corvane
