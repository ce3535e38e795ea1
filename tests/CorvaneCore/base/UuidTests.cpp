/*
 * Checks the identifier type through its three forms: raw bytes, hyphenated text and JSON. Random
 * values must carry the version and variant bits and not repeat, text must survive a round trip,
 * and JSON reuses that text. Bad text gives an empty optional from parse but an exception from
 * JSON.
 */
#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/base/Uuid.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

using namespace corvane;

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct)
{
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 2000; ++i) {
        const Uuid uuid = Uuid::random();
        // The version is the high half of byte 6, and the variant is the top two bits of byte 8,
        // binary 10.
        EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
        EXPECT_EQ(uuid.bytes()[8] >> 6, 2);
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}

TEST(Uuid, WritesUpperCaseGroupsAndReadsBackEitherCase)
{
    const Uuid uuid(
        Uuid::Bytes{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
    EXPECT_EQ(uuid.uuidString(), "01234567-89AB-CDEF-FEDC-BA9876543210");
    EXPECT_EQ(Uuid::parse("01234567-89AB-CDEF-FEDC-BA9876543210"), uuid);
    EXPECT_EQ(Uuid::parse("01234567-89ab-cdef-fedc-ba9876543210"), uuid);
    EXPECT_EQ(Uuid().uuidString(), "00000000-0000-0000-0000-000000000000");
    const Uuid fresh = Uuid::random();
    EXPECT_EQ(Uuid::parse(fresh.uuidString()), fresh);
}

TEST(Uuid, RefusesOtherTexts)
{
    // Several rows keep the right length of 36, so length alone can't refuse them: a hyphen moved
    // to the end, underscores, a G, a leading space.
    const char* texts[] = {
        "",
        "01234567-89AB-CDEF-FEDC-BA987654321",
        "01234567-89AB-CDEF-FEDC-BA98765432100",
        "0123456789AB-CDEF-FEDC-BA9876543210-",
        "01234567_89AB_CDEF_FEDC_BA9876543210",
        "0123456G-89AB-CDEF-FEDC-BA9876543210",
        "{1234567-89AB-CDEF-FEDC-BA9876543210}",
        " 1234567-89AB-CDEF-FEDC-BA9876543210",
        "0123456789ABCDEFFEDCBA9876543210",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Uuid::parse(text), std::nullopt);
    }
}

TEST(Uuid, EncodesAsItsText)
{
    const Uuid uuid = Uuid::random();
    const nlohmann::json j = uuid;
    EXPECT_EQ(j, uuid.uuidString());
    EXPECT_EQ(j.get<Uuid>(), uuid);
    // A wrong string and a value that is no string must both surface as DataCorrupted, not as the
    // JSON library's own error.
    EXPECT_THROW(nlohmann::json("nope").get<Uuid>(), DataCorrupted);
    EXPECT_THROW(nlohmann::json(42).get<Uuid>(), DataCorrupted);
}
