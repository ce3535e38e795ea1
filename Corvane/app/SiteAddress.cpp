/*
 * Gives the build's site root as a QString, decoded from UTF-8.
 */
#include "Corvane/app/SiteAddress.h"

namespace corvane {

QString siteRootSetting()
{
    return QString::fromUtf8(CORVANE_SITE_URL);
}

} // namespace corvane
