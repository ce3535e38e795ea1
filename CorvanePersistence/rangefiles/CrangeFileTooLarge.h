#pragma once

#include "CorvaneCore/base/Error.h"

namespace corvane {

// A range file above the size limit of CrangeCodec::maxFileBytes; it is not decoded.
class CrangeFileTooLarge : public Error {
public:
    CrangeFileTooLarge();
};

} // namespace corvane
