#pragma once

#include "CorvanePersistence/startup/StartupAlerts.h"
#include "CorvanePersistence/startup/StoreLock.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

class QMessageBox;

namespace corvane {

// One running copy of Corvane per library: the claim on the library's lock at start-up, and
// the alert of a copy that has to step aside.
namespace SingleInstance {

struct Claim {
    // Held for the life of the process once acquired.
    std::unique_ptr<StoreLock> lock;
    // The error-tier alert of a lock that could not be taken at all; start-up goes on.
    std::optional<StoreStartup::Alert> alert;
    // Another running copy holds the library, so this one must not start.
    bool refused = false;
};

// Takes the lock beside the library and logs when it is refused or cannot be taken.
Claim claim(const std::filesystem::path& storeURL);

inline constexpr std::string_view unlockableMessage =
    "Corvane could not lock this library, so it cannot tell whether another copy of Corvane has it "
    "open. Run only one at a time.";

// The texts of the alert a refused copy shows before it exits.
struct RefusalAlert {
    QString message;
    QString informativeText;
    QString button;

    // The store path with the home folder shown as "~".
    static RefusalAlert forStore(const std::filesystem::path& storeURL, std::string_view home);

    bool operator==(const RefusalAlert&) const = default;
};

// The alert as a modal box with the drawn application icon at the size alerts show icons.
std::unique_ptr<QMessageBox> makeRefusalBox(const RefusalAlert& alert);

// Runs the refusal alert until it is dismissed.
void presentRefusal(const RefusalAlert& alert);

// The exit status of a copy that stepped aside for another.
inline constexpr int refusedExitStatus = 1;

} // namespace SingleInstance

} // namespace corvane
