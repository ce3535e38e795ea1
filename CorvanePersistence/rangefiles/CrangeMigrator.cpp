/*
 * Changes only the version field; the rest of the document passes through untouched.
 */
#include "CorvanePersistence/rangefiles/CrangeMigrator.h"

namespace corvane {

CrangeDocument CrangeMigrator::migrate(CrangeDocument document)
{
    if (document.schemaVersion <= 0)
        document.schemaVersion = 1;
    return document;
}

} // namespace corvane
