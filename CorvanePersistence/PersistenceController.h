#pragma once

#include "CorvanePersistence/ModelConfiguration.h"
#include "CorvanePersistence/ModelContainer.h"

#include <filesystem>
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

} // namespace PersistenceController

} // namespace corvane
