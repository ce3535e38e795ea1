#include "CorvanePersistence/rangefiles/CrangeErrors.h"

#include "CorvanePersistence/rangefiles/CrangeSchema.h"

#include <fmt/format.h>

namespace corvane {

CrangeFileTooLarge::CrangeFileTooLarge()
    : Error("The range file is larger than 1 MiB, so it was not read. Choose a range file of at most "
            "1,048,576 bytes.")
{
}

CrangeVersionTooNew::CrangeVersionTooNew(std::int64_t version)
    : Error(fmt::format("The range file uses format version {}, but this version of Corvane reads only "
                        "version {}, so the file was not read. Update Corvane to open it.",
                        version, CrangeSchema::current))
    , mVersion(version)
{
}

} // namespace corvane
