#pragma once

#include "CorvanePersistence/startup/FileSystem.h"
#include "CorvanePersistence/startup/StoreLocation.h"

#include <string_view>

namespace corvane {
class KeyValueStore;
class ModelContainer;
} // namespace corvane

// Bringing the spots and ranges of the older shared store into the library, once.
namespace corvane::StoreStartup {

// Copies the spots (with their seats) and the saved ranges of the older shared store into
// the open library, once: the flag under flagKey is set when the adoption is done, there
// is nothing to adopt or it failed for good; it stays unset after a failure that may pass
// (busy, locked, I/O, a library that cannot be written) so a later launch tries again. The
// older file is only read, on the schema of into. Records whose id the library already
// holds are not copied again.
void adoptFromSharedDefaultIfNeeded(ModelContainer& into, const Path& from, KeyValueStore& defaults,
                                    std::string_view flagKey, const FileSystem& fileSystem = FileSystem::standard());

inline constexpr std::string_view adoptionFlagKey = "adoptedFromSharedDefault_v1";

} // namespace corvane::StoreStartup
