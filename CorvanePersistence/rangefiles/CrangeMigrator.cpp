#include "CorvanePersistence/rangefiles/CrangeMigrator.h"

#include "CorvanePersistence/rangefiles/CrangeErrors.h"

namespace corvane {

CrangeDocument CrangeMigrator::migrate(CrangeDocument document)
{
    if (document.schemaVersion > CrangeSchema::current)
        throw CrangeVersionTooNew(document.schemaVersion);
    if (document.schemaVersion <= 0)
        document.schemaVersion = 1;
    return document;
}

} // namespace corvane
