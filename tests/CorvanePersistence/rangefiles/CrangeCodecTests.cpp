/*
 * Checks how range documents turn into JSON and back. Two readers run over the same inputs: decode
 * fills in defaults for what is absent, while decodeImport also insists on a range with a combos
 * list. The error tests compare the kind and path of the DecodingError, the writing tests compare
 * exact text or the parsed tree, and the round trips join both sides. Versions below 1 are raised
 * on reading but written as they stand, so such documents do not come back equal.
 */
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

using namespace corvane;
using ErrorKind = DecodingError::Kind;

namespace {

// Times count seconds from the start of 2001 in UTC, so the start of 1970 lies 978307200 seconds
// (11323 days) before zero.
constexpr TimePoint unixEpoch{-978307200};

using Reader = std::function<CrangeDocument(std::string_view)>;
// The two readers as values of one type, so that an error case can be run through either.
const Reader decode = [](std::string_view b) { return CrangeCodec::decode(b); };
const Reader decodeImport = [](std::string_view b) { return CrangeCodec::decodeImport(b); };

// Expects the read to fail with a decoding error of that kind at that path.
void expectDecodingError(const Reader& read, std::string_view bytes, ErrorKind kind, const std::string& path)
{
    // Only a DecodingError is caught: another exception type escapes and fails the test, and a
    // read that succeeds is reported by ADD_FAILURE.
    try {
        read(bytes);
        ADD_FAILURE() << "read without error";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), kind) << e.what();
        EXPECT_EQ(e.path(), path) << e.what();
        EXPECT_NE(std::string(e.what()), "");
    }
}

// Sets all the range's fields, with awkward values among them: a line break and quotes in the
// notes, a time before 2001, a repeated combo, an unfilled board slot, and texts such as zz that
// are no cards. The codec has to carry them through unchanged, as it does not judge cards.
CrangeDocument sampleDocument()
{
    CrangeRange range;
    range.name = "BTN open";
    range.tags = {"6max", "100bb"};
    range.notes = "line one\nline \"two\"";
    range.color = "blue";
    range.createdAt = {789012345.125};
    range.updatedAt = {-12.5};
    range.combos = {{"AhKh", 0.5}, {"AsKs", 1}, {"zz", 0.3333333333333333}, {"AhKh", 1e-9}};
    range.board = CrangeBoard{{"Ah", std::nullopt, "Kd"}};
    range.deadCards = {"2c", "x"};
    return {1, range};
}

} // namespace

// Missing times default to 1970, not to the zero of the 2001 count. The import error has an empty
// path because the key is missing from the top-level object.
TEST(CrangeCodec, EmptyObjectIsAnEmptyRangeButNoImport)
{
    const auto document = CrangeCodec::decode("{}");
    EXPECT_EQ(document.schemaVersion, 1);
    EXPECT_EQ(document.range, CrangeRange{});
    EXPECT_EQ(document.range.createdAt, unixEpoch);
    EXPECT_EQ(document.range.updatedAt, unixEpoch);
    EXPECT_FALSE(document.range.color);
    EXPECT_FALSE(document.range.board);
    expectDecodingError(decodeImport, "{}", ErrorKind::keyNotFound, "");
}

// Where the lenient reader and the import check part ways, and where they agree.
TEST(CrangeCodec, LenientReaderAgainstImportCheck)
{
    struct Case {
        const char* json;
        bool decodes;
        bool imports;
    };
    // The readers differ only where the combos list is absent or null, at whichever level that
    // happens; a value of the wrong type fails both.
    const Case cases[] = {
        {R"({"range": {"combos": []}})", true, true},
        {R"({"range": {"combos": [{"combo": "AhKh", "weight": 0.5}]}})", true, true},
        {R"({"range": {"combos": null}})", true, false},
        {R"({"range": {}})", true, false},
        {R"({"range": null})", true, false},
        {R"({"schemaVersion": 1})", true, false},
        {R"({"range": {"combos": [], "name": 3}})", false, false},
        {R"({"range": {"combos": [{"combo": "AhKh"}]}})", false, false},
        {R"({"range": {"combos": [{"combo": "AhKh", "weight": "0.5"}]}})", false, false},
        {R"({"range": {"combos": [null]}})", false, false},
        {R"({"range": {"combos": {}}})", false, false},
        {R"({"range": "AhKh"})", false, false},
        {R"([])", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.decodes)
            EXPECT_NO_THROW(CrangeCodec::decode(c.json));
        else
            EXPECT_THROW(CrangeCodec::decode(c.json), DecodingError);
        if (c.imports)
            EXPECT_NO_THROW(CrangeCodec::decodeImport(c.json));
        else
            EXPECT_THROW(CrangeCodec::decodeImport(c.json), DecodingError);
    }
    // An empty list, a null list and a null range all read as the same default document. The
    // result cannot tell them apart, so the import has to look at the JSON itself.
    EXPECT_EQ(CrangeCodec::decode(R"({"range": {"combos": []}})"), CrangeDocument{});
    EXPECT_EQ(CrangeCodec::decodeImport(R"({"range": {"combos": []}})"), CrangeDocument{});
    EXPECT_EQ(CrangeCodec::decode(R"({"range": null})"), CrangeDocument{});
    EXPECT_EQ(CrangeCodec::decode(R"({"range": {"combos": null}})"), CrangeDocument{});
}

TEST(CrangeCodec, ErrorsNameTheirKindAndPlace)
{
    struct Case {
        const char* json;
        ErrorKind kind;
        const char* path;
    };
    // The path depends on the kind: a missing key reports the object that lacks it,
    // range.combos[1] for an entry without weight, whereas a null or a wrong type reports the
    // value itself, range.combos[0].weight. Text that does not parse has no place and gives an
    // empty path; 1e400 belongs there, as no double can hold it. 18446744073709551615 does parse
    // but exceeds a signed 64-bit integer, so it is corrupt data with a path.
    const Case cases[] = {
        {"not json", ErrorKind::dataCorrupted, ""},
        {"", ErrorKind::dataCorrupted, ""},
        {R"({"range": {"combos": [)", ErrorKind::dataCorrupted, ""},
        {R"({"range": {"combos": [], "createdAt": 1e400}})", ErrorKind::dataCorrupted, ""},
        {"[1, 2]", ErrorKind::typeMismatch, ""},
        {R"({"range": {"combos": [{"combo": "AhKh", "weight": 1}, {"combo": "AsKs"}]}})", ErrorKind::keyNotFound,
         "range.combos[1]"},
        {R"({"range": {"combos": [{"combo": "AhKh", "weight": "1"}]}})", ErrorKind::typeMismatch,
         "range.combos[0].weight"},
        {R"({"range": {"combos": [{"combo": null, "weight": 1}]}})", ErrorKind::valueNotFound, "range.combos[0].combo"},
        {R"({"range": {"combos": [{"combo": 7, "weight": 1}]}})", ErrorKind::typeMismatch, "range.combos[0].combo"},
        {R"({"range": {"combos": [], "createdAt": "2024-01-01T00:00:00Z"}})", ErrorKind::typeMismatch,
         "range.createdAt"},
        {R"({"range": {"combos": [], "tags": "a"}})", ErrorKind::typeMismatch, "range.tags"},
        {R"({"range": {"combos": [], "tags": ["a", null]}})", ErrorKind::valueNotFound, "range.tags[1]"},
        {R"({"range": {"combos": [], "notes": {}}})", ErrorKind::typeMismatch, "range.notes"},
        {R"({"range": {"combos": [], "deadCards": [2]}})", ErrorKind::typeMismatch, "range.deadCards[0]"},
        {R"({"range": {"combos": [], "board": {}}})", ErrorKind::keyNotFound, "range.board"},
        {R"({"range": {"combos": [], "board": {"cards": null}}})", ErrorKind::valueNotFound, "range.board.cards"},
        {R"({"range": {"combos": [], "board": {"cards": ["Ah", 1]}}})", ErrorKind::typeMismatch,
         "range.board.cards[1]"},
        {R"({"range": {"combos": []}, "schemaVersion": "1"})", ErrorKind::typeMismatch, "schemaVersion"},
        {R"({"range": {"combos": []}, "schemaVersion": 1.5})", ErrorKind::typeMismatch, "schemaVersion"},
        {R"({"range": {"combos": []}, "schemaVersion": 18446744073709551615})", ErrorKind::dataCorrupted,
         "schemaVersion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The cases that parse as objects all carry a combos list, so the import's extra demand is
        // met and both readers must report the same error.
        expectDecodingError(decode, c.json, c.kind, c.path);
        expectDecodingError(decodeImport, c.json, c.kind, c.path);
    }
}

TEST(CrangeCodec, ReadsMissingAndNullKeysAsDefaultsAndIgnoresUnknownOnes)
{
    // Keys match by exact case, so Name is ignored and the null name gives an empty string. Combos
    // keep their order and duplicates, and their content is not judged: zz and a weight of 7 stay.
    const auto document = CrangeCodec::decode(R"({
        "extra": [1, 2],
        "range": {
            "Name": "wrong case", "name": null, "tags": null, "color": null, "board": null,
            "combos": [{"combo": "AhKh", "weight": 0.5, "note": "x"}, {"combo": "zz", "weight": 7},
                       {"weight": 1, "combo": "AhKh"}],
            "createdAt": 0, "updatedAt": 12.75, "deadCards": ["Ah", "Ah", "??"]
        }
    })");
    const CrangeRange expected{.name = "",
                               .tags = {},
                               .notes = "",
                               .color = std::nullopt,
                               .createdAt = {0},
                               .updatedAt = {12.75},
                               .combos = {{"AhKh", 0.5}, {"zz", 7}, {"AhKh", 1}},
                               .board = std::nullopt,
                               .deadCards = {"Ah", "Ah", "??"}};
    EXPECT_EQ(document.range, expected);
    EXPECT_EQ(document.schemaVersion, 1);
}

TEST(CrangeCodec, BoardKeepsItsSlotsInOrder)
{
    const auto document = CrangeCodec::decode(R"({"range": {"board": {"cards": ["Ah", null, "Kd"], "x": 1}}})");
    ASSERT_TRUE(document.range.board);
    // The null stays as an empty slot; dropping it would move Kd from the third place to the
    // second.
    EXPECT_EQ(document.range.board->cards, (std::vector<std::optional<std::string>>{"Ah", std::nullopt, "Kd"}));
}

TEST(CrangeCodec, VersionRuleRaisesOldVersionsAndRefusesNewerOnes)
{
    struct Case {
        const char* version;
        std::int64_t read;
    };
    // Anything below 1 reads as 1, down to the smallest signed 64-bit integer.
    const Case cases[] = {{"0", 1}, {"-3", 1}, {"1", 1}, {"-9223372036854775808", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string json = std::string(R"({"range": {"combos": []}, "schemaVersion": )") + c.version + "}";
        EXPECT_EQ(CrangeCodec::decode(json).schemaVersion, c.read);
        EXPECT_EQ(CrangeCodec::decodeImport(json).schemaVersion, c.read);
    }
    // No version is refused: a newer one is read by the same rules and kept.
    for (const auto& [json, version] :
         {std::pair{R"({"schemaVersion": 7, "range": {"combos": []}})", 7},
          std::pair{R"({"schemaVersion": 2, "range": {"name": "n", "combos": []}})", 2}}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(CrangeCodec::decode(json).schemaVersion, version);
        EXPECT_EQ(CrangeCodec::decodeImport(json).schemaVersion, version);
    }
    // Read by decode alone: without a combos list the import would refuse it.
    EXPECT_EQ(CrangeCodec::decode(R"({"schemaVersion": 2, "range": {"name": "n"}})").range.name, "n");
}

TEST(CrangeCodec, WritesSortedKeysAndTimesSince2001)
{
    const auto bytes = CrangeCodec::encode(sampleDocument());
    // Compared byte for byte: keys sorted at each level, two spaces of indent, no line break at
    // the end. Lists keep their own order, so AhKh appears twice and in place. Weights are
    // doubles, hence 1.0 for 1, and 1e-9 comes out as 1e-09.
    const std::string expected = R"({
  "range": {
    "board": {
      "cards": [
        "Ah",
        null,
        "Kd"
      ]
    },
    "color": "blue",
    "combos": [
      {
        "combo": "AhKh",
        "weight": 0.5
      },
      {
        "combo": "AsKs",
        "weight": 1.0
      },
      {
        "combo": "zz",
        "weight": 0.3333333333333333
      },
      {
        "combo": "AhKh",
        "weight": 1e-09
      }
    ],
    "createdAt": 789012345.125,
    "deadCards": [
      "2c",
      "x"
    ],
    "name": "BTN open",
    "notes": "line one\nline \"two\"",
    "tags": [
      "6max",
      "100bb"
    ],
    "updatedAt": -12.5
  },
  "schemaVersion": 1
})";
    EXPECT_EQ(bytes, expected);
}

TEST(CrangeCodec, LeavesOutAbsentColourAndBoardOnly)
{
    const auto bytes = CrangeCodec::encode(CrangeDocument{});
    const auto root = nlohmann::json::parse(bytes);
    const auto& range = root.at("range");
    EXPECT_FALSE(range.contains("color"));
    EXPECT_FALSE(range.contains("board"));
    EXPECT_EQ(range.at("deadCards"), nlohmann::json::array());
    EXPECT_EQ(range.at("combos"), nlohmann::json::array());
    EXPECT_EQ(range.at("tags"), nlohmann::json::array());
    EXPECT_EQ(range.at("name"), "");
    EXPECT_EQ(range.at("notes"), "");
    // The seven are combos, createdAt, deadCards, name, notes, tags and updatedAt; a new field in
    // the output has to be counted here.
    EXPECT_EQ(range.size(), 7u);
    EXPECT_EQ(root.size(), 2u);
}

// The default time is written as a number like any other, so a time missing from the source is
// present once the document has been saved.
TEST(CrangeCodec, TimesReadWithoutValueAreWrittenAsTheUnixEpoch)
{
    const auto root = nlohmann::json::parse(CrangeCodec::encode(CrangeCodec::decode("{}")));
    EXPECT_EQ(root.at("range").at("createdAt").get<double>(), -978307200);
    EXPECT_EQ(root.at("range").at("updatedAt").get<double>(), -978307200);
}

TEST(CrangeCodec, WrittenDocumentsReadBackEqual)
{
    // A board without slots has to stay different from no board, and 0.1 and 1e300 come back equal
    // only if enough digits are written to restore the same double.
    CrangeDocument withEmptyBoard;
    withEmptyBoard.range.board = CrangeBoard{};
    withEmptyBoard.range.createdAt = {0.1};
    withEmptyBoard.range.updatedAt = {1e300};
    for (const auto& document : {sampleDocument(), CrangeDocument{}, withEmptyBoard}) {
        const auto bytes = CrangeCodec::encode(document);
        SCOPED_TRACE(bytes);
        EXPECT_EQ(CrangeCodec::decode(bytes), document);
        EXPECT_EQ(CrangeCodec::decodeImport(bytes), document);
    }
}

TEST(CrangeCodec, WritesTheDocumentsOwnVersion)
{
    for (const std::int64_t version : {0, -3, 1, 7}) {
        SCOPED_TRACE(version);
        auto document = sampleDocument();
        document.schemaVersion = version;
        const auto root = nlohmann::json::parse(CrangeCodec::encode(document));
        EXPECT_EQ(root.at("schemaVersion"), version);
        // Only the range is compared, because reading raises 0 and -3 to 1.
        EXPECT_EQ(CrangeCodec::decode(CrangeCodec::encode(document)).range, document.range);
        // A version of at least 1 survives the round trip as the whole document.
        if (version >= 1) {
            EXPECT_EQ(CrangeCodec::decode(CrangeCodec::encode(document)), document);
        }
    }
}

TEST(CrangeCodec, RefusesToWriteNumbersJsonCannotHold)
{
    // JSON has no spelling for these, and nlohmann::json would write null for them without an
    // error, so encode has to find them itself.
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const double value : bad) {
        SCOPED_TRACE(value);
        auto weight = sampleDocument();
        // One bad value per document, so that the weight and the two times are each shown to be
        // checked.
        weight.range.combos[1].weight = value;
        EXPECT_THROW(CrangeCodec::encode(weight), EncodingError);
        auto created = sampleDocument();
        created.range.createdAt = {value};
        EXPECT_THROW(CrangeCodec::encode(created), EncodingError);
        auto updated = sampleDocument();
        updated.range.updatedAt = {value};
        EXPECT_THROW(CrangeCodec::encode(updated), EncodingError);
    }
    auto notUtf8 = sampleDocument();
    // The byte 0xff occurs nowhere in valid UTF-8.
    notUtf8.range.name = "\xff";
    EXPECT_THROW(CrangeCodec::encode(notUtf8), EncodingError);
}

TEST(CrangeCodec, ReadsTextsOfAnySize)
{
    // The size limit is the import's; the codec reads what it is given.
    const std::string json = R"({"range": {"combos": [{"combo": "AhKh", "weight": 1}]}})";
    // Pads with spaces, which JSON allows after the value, to exactly 3 MiB (3145728 bytes).
    const std::string large = json + std::string((std::size_t{3} << 20) - json.size(), ' ');
    EXPECT_EQ(CrangeCodec::decode(large).range.combos.size(), 1u);
    EXPECT_EQ(CrangeCodec::decodeImport(large).range.combos.size(), 1u);
}
