#pragma once

#include "Corvane/app/SingleInstance.h"
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProcessEnvironment;

namespace corvane {

class KeyValueStore;
class LaunchOpening;
class ModelContainer;
class Preferences;
class StoreLock;

// Where this run keeps its library.
struct StoreLocation {
    std::filesystem::path url;
    // The path named by CORVANE_STORE_URL; when present it equals url.
    std::optional<std::filesystem::path> override;

    bool operator==(const StoreLocation&) const = default;
};

// CORVANE_STORE_URL as a file path (a relative one resolves against the current folder), else
// the program's own library. An empty value counts as unset: it would name the current folder.
StoreLocation storeURL(const QProcessEnvironment& environment);

// The library as start-up opened it.
struct OpenedLibrary {
    std::shared_ptr<ModelContainer> container;
    bool inMemory = false;
    // Why it runs in memory, in the user's words.
    std::string inMemoryNotice{};
    // A library still to open once the window shows (and its launch backup, if one is due, is
    // made): the container is a store in memory until finishOpening puts the library in its place.
    std::shared_ptr<LaunchOpening> opening{};
};

// The effects of the start-up, one call each; a real launch works on the disk and the
// preferences, tests watch the order through a fake.
class StartupServices {
public:
    virtual ~StartupServices() = default;

    virtual bool isFirstLaunchSheetPending(const std::filesystem::path& storeURL) = 0;
    virtual SingleInstance::Claim claim(const std::filesystem::path& storeURL) = 0;
    virtual void presentRefusal(const std::filesystem::path& storeURL) = 0;
    virtual void migrateLegacyKeys() = 0;
    virtual void activateStrengthPreset() = 0;
    virtual void removeObsoleteKeys() = 0;
    // Opens the library at override, or where the preparation answers when there is none, now
    // or once the window shows (OpenedLibrary::opening).
    // Without the lock (access unlocked) the preparation moves and copies no library file.
    virtual OpenedLibrary openLibrary(const std::optional<std::filesystem::path>& override,
                                      StoreStartup::LibraryAccess access) = 0;
    virtual void adoptSharedStore(ModelContainer& container) = 0;
    virtual void postAlert(const StoreStartup::Alert& alert) = 0;
};

struct StartupResult {
    StoreLocation location;
    bool firstLaunchSheetPending = false;
    std::unique_ptr<StoreLock> lock;
    OpenedLibrary library;
    // The claim's alert, while the library waits to open.
    std::optional<StoreStartup::Alert> claimAlert{};
};

// The start-up before any window exists, in its fixed order: the first-launch decision before
// anything can create the library file, the claim, the preference clean-ups, the library, the
// adoption of the older shared store, and last the claim's alert (the preparation empties the
// alert queue first). Nothing when another copy holds the library: that copy's refusal has
// then been presented.
std::optional<StartupResult> runStartup(const StoreLocation& location, StartupServices& services);

// The rest of the start-up for a library still opening, once the window shows and the launch
// backup, if one is due, is made: the library opens, then the adoption and the claim's alert
// follow as runStartup would have them.
void finishOpening(StartupResult& result, StartupServices& services);

// The services of a real launch. The adoption flag lives in standardKeyValues, the user's
// standard domain, even when defaults is an isolated suite.
class LiveStartupServices final : public StartupServices {
public:
    using RefusalPresenter = std::function<void(const SingleInstance::RefusalAlert&)>;

    LiveStartupServices(Preferences& defaults, KeyValueStore& standardKeyValues, RefusalPresenter presentRefusal);

    bool isFirstLaunchSheetPending(const std::filesystem::path& storeURL) override;
    SingleInstance::Claim claim(const std::filesystem::path& storeURL) override;
    void presentRefusal(const std::filesystem::path& storeURL) override;
    void migrateLegacyKeys() override;
    void activateStrengthPreset() override;
    void removeObsoleteKeys() override;
    OpenedLibrary openLibrary(const std::optional<std::filesystem::path>& override,
                              StoreStartup::LibraryAccess access) override;
    void adoptSharedStore(ModelContainer& container) override;
    void postAlert(const StoreStartup::Alert& alert) override;

private:
    Preferences& mDefaults;
    KeyValueStore& mStandardKeyValues;
    RefusalPresenter mPresentRefusal;
};

} // namespace corvane
