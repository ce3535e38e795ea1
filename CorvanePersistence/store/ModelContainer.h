#pragma once

#include "CorvanePersistence/store/EntityTable.h"
#include "CorvanePersistence/store/ModelConfiguration.h"
#include "CorvanePersistence/store/SqliteDatabase.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane {

class EntitySchema;
class ModelContext;
class Schema;

// One open store on a schema. A read-write open makes the tables the file lacks and
// adds the missing columns, filling them with the defaults in every existing row; a
// read-only open changes nothing. The schema must outlive the container, and the
// container its contexts.
class ModelContainer {
public:
    // Throws StoreError with SQLite's description when the store does not open, and
    // ForeignStoreError, before anything is written, for a file that is not ours. A file
    // written by a newer build opens read-only.
    ModelContainer(const Schema& schema, ModelConfiguration configuration);
    ~ModelContainer();
    ModelContainer(const ModelContainer&) = delete;
    ModelContainer& operator=(const ModelContainer&) = delete;

    // Puts the store the configuration names in place of the one in memory this container was
    // made with, as a container made with that configuration would open it. On a failure it
    // throws as the constructor does and stays the store in memory it was. Only before any
    // record was read or inserted: the main context starts afresh.
    void reopen(ModelConfiguration configuration);

    const Schema& schema() const { return *mSchema; }
    const ModelConfiguration& configuration() const { return mConfiguration; }
    ModelContext& mainContext() { return *mMainContext; }
    // A further context on the same store, with its own records.
    std::unique_ptr<ModelContext> makeContext();

    // The format version of a file that a newer build wrote, which is why it opened read-only.
    std::optional<std::int32_t> newerFormatVersion() const { return mNewerFormatVersion; }
    // The record types whose tables an existing library lacked and that were made anew, empty,
    // when it opened; none for a new file.
    const std::vector<std::string>& tablesMadeAnew() const { return mTablesMadeAnew; }

    // Distinguishes this container's records from those of every other container of the process.
    std::uint64_t storeIdentifier() const { return mStoreIdentifier; }

    // For contexts.
    SqliteDatabase& database() { return mDatabase; }
    const EntityTable& table(const EntitySchema& entity) const;
    const EntityTable& table(std::size_t entityIndex) const { return mTables[entityIndex]; }
    // Counts every change of which records of a type exist, in any context of the container:
    // an insert, a removal, a deletion a save cascades to.
    std::uint64_t rowSetVersion(std::size_t entityIndex) const { return mRowSetVersions[entityIndex]; }
    void noteRowSetChanged(std::size_t entityIndex) { ++mRowSetVersions[entityIndex]; }
    // Copies the write-ahead log back into the file on a thread and a connection of its own, for
    // a save that left a long log behind and should not copy it on the caller's thread; nothing
    // while one is still running or for a store in memory. The container waits for it as it ends.
    void checkpointInBackground();

private:
    void createMissingTables();
    void mapTables();

    const Schema* mSchema;
    ModelConfiguration mConfiguration;
    std::optional<std::int32_t> mNewerFormatVersion;
    std::vector<std::string> mTablesMadeAnew;
    SqliteDatabase mDatabase;
    std::uint64_t mStoreIdentifier;
    std::vector<EntityTable> mTables;
    std::vector<std::uint64_t> mRowSetVersions;
    std::unique_ptr<ModelContext> mMainContext;
    std::shared_ptr<std::atomic<bool>> mCheckpointRunning = std::make_shared<std::atomic<bool>>(false);
    std::thread mCheckpoint;
};

} // namespace corvane
