/*
 * Turns a caught exception into a SystemError by its dynamic type, taking the most detailed
 * account it carries and falling back to what().
 */
#include "Corvane/app/StoreCalls.h"

#include "CorvanePersistence/store/StoreError.h"

namespace corvane {

SystemError storeFailure(const std::exception& failure)
{
    if (const auto* described = dynamic_cast<const StoreCallFailure*>(&failure))
        return described->error();
    if (const auto* store = dynamic_cast<const StoreError*>(&failure))
        return SystemError::sqlite(store->code(), store->what(), store->systemErrno());
    return {SystemError::Domain::other, 0, failure.what(), std::nullopt};
}

} // namespace corvane
