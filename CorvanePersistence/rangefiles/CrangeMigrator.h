#pragma once

#include "CorvanePersistence/rangefiles/CrangeDocument.h"

namespace corvane::CrangeMigrator {

// Brings a read document under the version rule: a version of 0 or less becomes the
// first one. A newer version than CrangeSchema::current stays as it is and is read by the
// same rules: nothing re-saves a file it read, so reading it loses nothing. Never fails.
CrangeDocument migrate(CrangeDocument document);

} // namespace corvane::CrangeMigrator
