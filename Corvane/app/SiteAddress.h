#pragma once

#include <QString>

namespace corvane {

// The maker's site root as the build set it (CORVANE_SITE_URL): the privacy and terms pages, the
// release feed and the download page live under it. Empty when the build sets none; whoever
// forms an address from it checks the form it needs.
QString siteRootSetting();

} // namespace corvane
