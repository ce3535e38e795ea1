#pragma once

#include "CorvanePersistence/rangefiles/CrangeDocument.h"

namespace corvane::CrangeMigrator {

// Brings a read document under the version rule: a version of 0 or less becomes the
// first one. Throws CrangeVersionTooNew for a version above CrangeSchema::current.
CrangeDocument migrate(CrangeDocument document);

} // namespace corvane::CrangeMigrator
