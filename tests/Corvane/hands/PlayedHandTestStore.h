#pragma once

#include "Corvane/hands/PlayedHandSession.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvanePersistence/store/ModelContainer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane::handtest {

// A spot store over a library of its own (in memory, or a file), whose fetches and saves can
// be made to fail, and which keeps what it was asked to save and what it reported.
class TestStore final : public PlayedHandStore, public StoreFailureSink {
public:
    explicit TestStore(const std::optional<std::filesystem::path>& file = std::nullopt);

    ModelContext& mainContext() override;
    Records fetchAll(const EntitySchema& entity) override;
    Records fetchSome(const EntitySchema& entity, const Read& read) override;
    bool persist(const std::string& reason) override;
    std::shared_ptr<SpotModel> spotModel(const Uuid& id) override;
    StoreFailureSink& failures() override { return *this; }
    void storeFailed(const std::string& sentence) override { reported.push_back(sentence); }

    // Record type names whose fetch fails ("TournamentSummary", ...).
    std::set<std::string> failingFetches;
    bool failSaves = false;

    std::vector<std::string> persistReasons;
    std::vector<std::string> reported;
    int spotLookups = 0;
    // Fetches that read every record of their type, and those that read by a key.
    int wholeFetches = 0;
    int keyedFetches = 0;
    int announcements = 0;

private:
    std::unique_ptr<ModelContainer> mContainer;
    Signal<>::Connection mCounter;
};

// An open spot with an id of its choosing.
class TestSession final : public PlayedHandSession {
public:
    std::optional<Uuid> spotID() const override { return id; }
    std::optional<Uuid> id;
};

// A stored spot (saved), with the plan as its replay and, when fileName is given, an import
// record from that file.
std::shared_ptr<SpotModel> storedSpot(TestStore& store, const std::optional<SpotReplayStore::Plan>& plan,
                                      const std::optional<std::string>& fileName = std::nullopt);

// A plan of the given tournament with players of the given IDs on seats 1, 2, ...
SpotReplayStore::Plan planWithPlayers(const std::string& tournamentNumber, const std::vector<std::string>& ids);

} // namespace corvane::handtest
