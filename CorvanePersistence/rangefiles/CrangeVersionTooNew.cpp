/*
 * Builds the refusal's message from the file's version and CrangeSchema::current, and keeps the
 * file's version as a number for callers that need more than the text.
 */
#include "CorvanePersistence/rangefiles/CrangeVersionTooNew.h"

#include "CorvanePersistence/rangefiles/CrangeSchema.h"

#include <fmt/format.h>

namespace corvane {

CrangeVersionTooNew::CrangeVersionTooNew(std::int64_t version)
    : Error(fmt::format("The range file uses format version {}, but this version of Corvane reads only "
                        "version {}, so the file was not read. Update Corvane to open it.",
                        version, CrangeSchema::current))
    , mVersion(version)
{
}

} // namespace corvane
