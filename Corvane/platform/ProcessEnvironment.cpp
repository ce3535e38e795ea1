/*
 * Holds a snapshot in a local static, which concurrent first callers initialise only once.
 */
#include "Corvane/platform/ProcessEnvironment.h"

#include <QProcessEnvironment>

namespace corvane {

const QProcessEnvironment& processEnvironment()
{
    static const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return environment;
}

} // namespace corvane
