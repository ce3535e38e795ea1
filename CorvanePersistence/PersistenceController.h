#pragma once

#include "CorvanePersistence/store/ModelConfiguration.h"
#include "CorvanePersistence/store/ModelContainer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class Schema;

// The library's schema and the containers opened on it.
namespace PersistenceController {

// The sixteen record types of the library, version 1.0.0, made once and shared by every
// container of the process.
const Schema& schema();

// One store of the library schema: the file at url, or memory only when there is none.
ModelConfiguration configuration(const std::optional<std::filesystem::path>& url, bool allowsSave);

// Opens the library at url when one is given (whatever inMemory says), else a store in
// memory when inMemory is true, else the user's own library after the start-up
// preparation. Throws StoreStartup::LeftUnopened when the preparation declines the file,
// and StoreError when the store does not open.
std::unique_ptr<ModelContainer> container(bool inMemory, const std::optional<std::filesystem::path>& url = {});

// The start-up preparation: the library path to open, or none to stay off the disk.
using Preparation = std::function<std::optional<std::filesystem::path>()>;

// Opens the library at launch and never fails: url when given (prepare is then never
// called), else what prepare answers. When there is nothing to open or it does not open,
// the store runs in memory, StoreStartup::isRunningInMemory() is set and one log line says so.
std::unique_ptr<ModelContainer> launchContainer(const std::optional<std::filesystem::path>& url,
                                                const Preparation& prepare);

// launchContainer in two steps, for a library whose launch backup is made in between: the
// launch's flags cleared and a store in memory to start with (the program cannot run without
// one, so it ends when even that cannot be made)...
std::unique_ptr<ModelContainer> beginLaunch();
// ...then the library at location reopened in that store's place, with the alerts, log lines
// and fallback of launchContainer; named is the library CORVANE_STORE_URL named, if any.
void openAtLaunch(ModelContainer& container, const std::optional<std::filesystem::path>& location,
                  const std::optional<std::filesystem::path>& named);

} // namespace PersistenceController

} // namespace corvane
