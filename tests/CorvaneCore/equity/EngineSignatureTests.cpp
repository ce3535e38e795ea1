#include "CorvaneCore/equity/EngineSignature.h"

#include <gtest/gtest.h>

using namespace corvane;

// The fixed seeded runs that EquityBench prints as its signature. A change meant only to make
// the engine faster leaves this number as it is; one that moves it has to say why.
TEST(EngineSignature, HoldsTheFixedRunsResults)
{
    EXPECT_EQ(signature::engineSignature(), 0x347C220BF7CD9406ull);
}
