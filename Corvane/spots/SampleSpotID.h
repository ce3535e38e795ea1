#pragma once

#include "CorvaneCore/base/Uuid.h"

namespace corvane {

// The fixed id under which the sample spot is stored: 47787F7A-10BB-426A-8AA7-AEFEACEEB519.
inline constexpr Uuid sampleSpotID{
    Uuid::Bytes{0x47, 0x78, 0x7F, 0x7A, 0x10, 0xBB, 0x42, 0x6A, 0x8A, 0xA7, 0xAE, 0xFE, 0xAC, 0xEE, 0xB5, 0x19}};

} // namespace corvane
