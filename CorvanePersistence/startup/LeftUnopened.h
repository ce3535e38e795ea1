#pragma once

#include "CorvaneCore/base/Error.h"

namespace corvane::StoreStartup {

// The start-up checks declined to open the library file; the alert they queued says why.
class LeftUnopened : public Error {
public:
    LeftUnopened()
        : Error("Corvane did not open its library: the start-up checks left the file unopened. The file stays as "
                "it was; the start-up alert says why and what to do.")
    {
    }
};

} // namespace corvane::StoreStartup
