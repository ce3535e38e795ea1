#pragma once

#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvane::spotstoretest {

// A spot store on a library file of its own, whose saves and fetches can be made to fail
// with the system description "disk full", and which keeps its log lines and events. Runs
// inside an application so that what the store schedules for its next turn is delivered.
class SpotStoreTest : public GuiTest {
protected:
    SpotStoreTest()
    {
        SystemLog::setSink([this](const std::string& line) { log.push_back(line); });
        open();
    }
    ~SpotStoreTest() override { SystemLog::setSink({}); }

    std::filesystem::path libraryFile() const { return std::filesystem::path(dir.path().toStdString()) / "Test.store"; }

    void open()
    {
        container = PersistenceController::container(false, libraryFile());
        openStore();
    }

    // A store over the container as it is now.
    void openStore()
    {
        store = std::make_unique<SpotStore>(
            *container, AnalyticsRecorder{[this](const AnalyticsEvent& event) { events.push_back(event); }}, band);
        showSaveErrors(*store, band);
        const auto plainSave = store->calls.save;
        store->calls.save = [this, plainSave](ModelContext& context) {
            ++saves;
            if (failSaves)
                throw StoreCallFailure(described("disk full"));
            plainSave(context);
        };
        const auto plainFetch = store->calls.fetch;
        store->calls.fetch = [this, plainFetch](ModelContext& context, const FetchDescriptor<SpotModel>& descriptor) {
            if (failFetches)
                throw StoreCallFailure(described(fetchFailure));
            spotTableReads += !descriptor.id;
            return plainFetch(context, descriptor);
        };
        const auto plainImports = store->importCalls.fetch;
        store->importCalls.fetch = [this, plainImports](ModelContext& context,
                                                        const FetchDescriptor<SpotImportMeta>& descriptor) {
            if (failImports)
                throw StoreCallFailure(described("input/output error"));
            return plainImports(context, descriptor);
        };
    }

    // Ends the store and its library as quitting does, then opens the file again.
    void reopen()
    {
        store.reset();
        container.reset();
        open();
    }

    static SystemError described(const std::string& text) { return {SystemError::Domain::other, 0, text, text}; }

    std::shared_ptr<SpotModel> storedSpot(const std::string& name, std::vector<std::string> tags = {})
    {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        spot->setTags(std::move(tags));
        container->mainContext().insert(spot);
        container->mainContext().save();
        return spot;
    }

    // A stored spot last changed at this time, a draft or not.
    std::shared_ptr<SpotModel> storedSpotAt(const std::string& name, StoreDate updatedAt, bool isDraft = false)
    {
        auto spot = storedSpot(name);
        spot->setUpdatedAt(updatedAt);
        spot->setIsDraft(isDraft);
        container->mainContext().save();
        return spot;
    }

    // The reasons of the writes the work asks for, read from the failure lines of saves made to fail.
    std::vector<std::string> reasonsOf(const std::function<void()>& work)
    {
        log.clear();
        failSaves = true;
        work();
        failSaves = false;
        std::vector<std::string> reasons;
        for (const std::string& line : log) {
            const auto open = line.find("SAVE FAILED (");
            if (open != std::string::npos)
                reasons.push_back(line.substr(open + 13, line.find(')', open) - open - 13));
        }
        return reasons;
    }

    int spotCreatedEvents() const
    {
        int count = 0;
        for (const AnalyticsEvent& event : events)
            count += event.event == AnalyticsEvent::Case::spotCreated;
        return count;
    }

    QTemporaryDir dir;
    StoreBandModel band;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
    std::vector<std::string> log;
    std::vector<AnalyticsEvent> events;
    bool failSaves = false;
    bool failFetches = false;
    bool failImports = false;
    std::string fetchFailure = "permission denied";
    int saves = 0;
    // Fetches of every spot record that reached the library.
    int spotTableReads = 0;
};

} // namespace corvane::spotstoretest
