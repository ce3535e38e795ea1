#pragma once

#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/HomeTour.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/WindowSystem.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotClosing.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace corvane::startpagetest {

// Windows whose key window the test sets.
class StartPageWindows final : public WindowSystem {
public:
    QWidget* keyWindow() const override { return key; }
    // No widget ever reports focus here, whatever the key window is.
    QWidget* focusWidget(const QWidget*) const override { return nullptr; }
    void clearFocus(QWidget*) override {}

    // Borrowed from the test and not deleted here. Null means that no window is key.
    QWidget* key = nullptr;
};

// A tour whose replay request the test sets.
class StartPageTour final : public HomeTour {
public:
    std::optional<Uuid> replaySampleSpotID() const override { return replay; }
    bool isSampleCardTarget(const Uuid&, bool, bool) const override { return false; }

    // The value is stored before the signal goes out, so a slot that calls replaySampleSpotID()
    // gets the new one. The signal is sent even if the ID is unchanged, and nullopt withdraws the
    // request.
    void setReplay(std::optional<Uuid> id)
    {
        replay = id;
        emit replaySampleSpotIDChanged();
    }

    // Assigning this directly changes the answer without telling listeners; setReplay() does both.
    std::optional<Uuid> replay;
};

// What the owner was asked to do, in order.
struct OwnerCalls {
    // Keeps the order across different handlers, but picking a range and committing a rename add
    // no name here and appear in their own lists alone.
    std::vector<std::string> names;
    // Filled by confirmed deletions only. Spots passed to onDeleteSpot or onDeleteSpots go to the
    // spots list and stay in the store.
    std::vector<Uuid> deleted;
    std::vector<Uuid> picked;
    std::vector<Uuid> opened;
    // The spots handed with the other calls on a spot, in order.
    std::vector<Uuid> spots;
    // The text as handed over, before trimming, with refused names included.
    std::vector<QString> renames;
};

// A Home page's surroundings: a store and a range library on one library file, a preferences
// domain, windows, a mailbox, a tour and an owner that notes every call and deletes the
// spots a folder deletion hands it.
class StartPageFixture : public spotstoretest::SpotStoreTest {
protected:
    // The base runs first because the range library is built on its container. TearDown() goes the
    // other way, releasing the library before the base cleans up.
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        library = std::make_unique<RangeLibrary>(*container, RangeLibrary::StoreCalls::live(), *defaults, legacy);
    }
    void TearDown() override
    {
        library.reset();
        SpotStoreTest::TearDown();
    }

    // The handlers capture the fixture and not the page, so they keep working for a deletion that
    // outlives its page, but must not be called once the fixture is gone.
    HomeCallbacks callbacks()
    {
        HomeCallbacks owner;
        // Keeps the bare pointer it is given, so pass string literals, which live as long as the
        // program.
        auto note = [this](const char* name) { return [this, name] { calls.names.emplace_back(name); }; };
        owner.onNewSpot = note("onNewSpot");
        owner.onNewHand = note("onNewHand");
        owner.onImportCrange = note("onImportCrange");
        owner.onManageLibrary = note("onManageLibrary");
        owner.onOpenSpot = [this](const HomeCallbacks::Spot& spot) {
            calls.names.emplace_back("onOpenSpot");
            calls.opened.push_back(spot->id());
        };
        owner.onPickRange = [this](const std::shared_ptr<RangeModel>& range) { calls.picked.push_back(range->id()); };
        auto spotNote = [this](const char* name) {
            return [this, name](const HomeCallbacks::Spot& spot) {
                calls.names.emplace_back(name);
                calls.spots.push_back(spot->id());
            };
        };
        owner.onOpenSpotNewTab = spotNote("onOpenSpotNewTab");
        owner.onDuplicateSpot = spotNote("onDuplicateSpot");
        owner.onDeleteSpot = spotNote("onDeleteSpot");
        // One call adds one name however many spots it carries: three spots give one entry in
        // names and three in spots.
        owner.onDeleteSpots = [this](const std::vector<HomeCallbacks::Spot>& spots) {
            calls.names.emplace_back("onDeleteSpots");
            for (const HomeCallbacks::Spot& spot : spots)
                calls.spots.push_back(spot->id());
        };
        // The window's rule in short: a blank name or another spot's is refused.
        owner.onCommitRename = [this](const HomeCallbacks::Spot& spot, const QString& name) {
            calls.renames.push_back(name);
            const QString trimmed = trimmedSpotName(name);
            if (trimmed.isEmpty() || store->isNameTaken(trimmed, spot->id()))
                return false;
            // Reached only for an accepted name; a refusal returns earlier and leaves the spot as
            // it was. Accepting also turns a draft into a saved spot.
            spot->setName(trimmed.toStdString());
            spot->setIsDraft(false);
            store->persist("rename");
            store->refresh();
            return true;
        };
        owner.onDeleteSpotConfirmed = [this](const HomeCallbacks::Spot& spot) {
            calls.names.emplace_back("onDeleteSpotConfirmed");
            // The ID is noted while the spot is still in the store.
            calls.deleted.push_back(spot->id());
            store->deleteSpot(*spot);
        };
        return owner;
    }

    // The library and the tour are passed as plain pointers to fixture members, so the fixture has
    // to outlive the page's use of them. Pages built one after another share the same calls
    // record.
    StartPageController::Services services()
    {
        return {*store, library.get(), *defaults, windows, callbacks(), requests, &tour, rigs};
    }

    // Creates the folder and files each spot through HomeFolderActions. An empty list gives an
    // empty folder.
    std::shared_ptr<FolderModel> folderWith(const std::string& name,
                                            const std::vector<std::shared_ptr<SpotModel>>& spots)
    {
        store->refresh();
        auto folder = HomeFolderActions::createFolder(QString::fromStdString(name), *store);
        for (const auto& spot : spots)
            HomeFolderActions::assign(spot->id(), *folder, *store);
        store->refresh();
        return folder;
    }

    // A folder of that many saved spots, written in one save.
    std::shared_ptr<FolderModel> folderOfSpots(const std::string& name, int count)
    {
        const auto folder = folderWith(name, {});
        for (int i = 0; i < count; ++i) {
            auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
            spot->setName("S" + std::to_string(i));
            // Sets the folder on the spot before it is inserted, in place of an assign() for each
            // one, so a single save after the loop writes them all.
            spot->setFolderID(folder->id());
            container->mainContext().insert(spot);
        }
        container->mainContext().save();
        // The spots went straight into the context, past the store, which has to read them in.
        store->refresh();
        return folder;
    }

    std::shared_ptr<RangeModel> savedRange(const std::string& name)
    {
        const StoreDate made = std::chrono::system_clock::now();
        auto range =
            std::make_shared<RangeModel>(Uuid::random(), name, std::vector<std::string>{},
                                         RangeModel::ComboWeights{{"AsKs", 1}}, std::nullopt, "", made, made, 1);
        container->mainContext().insert(range);
        container->mainContext().save();
        return range;
    }

    // Handles the events that are pending now and does not wait for later ones. Work spread over
    // many turns needs QTest::qWaitFor.
    static void settle() { QCoreApplication::processEvents(); }

    preferencestest::PreferencesFile preferencesFile;
    // Initialised from preferencesFile, which must therefore stay declared above it.
    std::unique_ptr<Preferences> defaults = preferencesFile.open();
    MemoryKeyValueStore legacy;
    // Lists dropped files at once, on the test's thread.
    InlineExecutor dropExecutor;
    std::unique_ptr<RangeLibrary> library;
    StartPageWindows windows;
    HomeRequest requests;
    StartPageTour tour;
    HomeRigs::Variables rigs;
    // Grows over the whole test and is not cleared when a new page is built.
    OwnerCalls calls;
};

} // namespace corvane::startpagetest
