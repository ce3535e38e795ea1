/*
 * Turns range documents into JSON text and back. Reading runs in stages: the bytes become a JSON
 * tree, the tree becomes records while a path such as "range.combos[2].weight" grows with the
 * descent, and the finished document goes through the migrator. An import puts a stricter check
 * between the first two stages. Writing builds a tree from the records, refuses numbers that JSON
 * cannot hold, and then prints it. The helpers share no state, so the path is handed down as an
 * argument and ends up in the DecodingError.
 */
#include "CorvanePersistence/rangefiles/CrangeCodec.h"

#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeMigrator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace corvane {

namespace {

using nlohmann::json;
using Kind = DecodingError::Kind;

// ---- Paths and messages

std::string child(const std::string& path, const char* key)
{
    // The top level has the empty path, so its keys get no leading dot: "" and "range" give
    // "range", and adding "combos" gives "range.combos".
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string element(const std::string& path, std::size_t index)
{
    return fmt::format("{}[{}]", path, index);
}

std::string where(const std::string& path)
{
    // Only the message uses this wording; the error object keeps the raw path.
    return path.empty() ? std::string("the top level") : fmt::format("\u201c{}\u201d", path);
}

const char* kindOf(const json& value)
{
    // Whole and fractional numbers share one name, so 2.5 in place of a whole number is reported
    // as expecting "a whole number" but finding "a number".
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unknown value";
    }
}

[[noreturn]] void typeMismatch(const std::string& path, const char* expected, const json& found)
{
    throw DecodingError(Kind::typeMismatch, path,
                        fmt::format("Expected {} at {} but found {}.", expected, where(path), kindOf(found)));
}

// ---- Reading values

// A member without a default: missing and null both fail.
const json& required(const json& object, const char* key, const std::string& path)
{
    const auto it = object.find(key);
    // A missing key is reported at the path of the object that lacks it, a null at the path of the
    // key itself: for "weight" that is "range.combos[0]" against "range.combos[0].weight".
    if (it == object.end())
        throw DecodingError(Kind::keyNotFound, path,
                            fmt::format("No value for the key \u201c{}\u201d at {}.", key, where(path)));
    if (it->is_null())
        throw DecodingError(Kind::valueNotFound, child(path, key),
                            fmt::format("Expected a value at {} but found null.", where(child(path, key))));
    return *it;
}

// A member with a default: nothing when missing or null.
const json* member(const json& object, const char* key)
{
    const auto it = object.find(key);
    // Null counts as missing, so callers leave the default in place. The pointer refers into the
    // parsed tree and is valid only as long as that tree.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

const json& asObject(const json& value, const std::string& path)
{
    if (!value.is_object())
        typeMismatch(path, "an object", value);
    return value;
}

const json& asArray(const json& value, const std::string& path)
{
    if (!value.is_array())
        typeMismatch(path, "an array", value);
    return value;
}

std::string asString(const json& value, const std::string& path)
{
    if (!value.is_string())
        typeMismatch(path, "a string", value);
    return value.get<std::string>();
}

double asNumber(const json& value, const std::string& path)
{
    if (!value.is_number())
        typeMismatch(path, "a number", value);
    return value.get<double>();
}

std::int64_t asWholeNumber(const json& value, const std::string& path)
{
    // Goes by how the number was parsed: 3 passes, while 3.0 is held as floating point and fails.
    if (!value.is_number_integer())
        typeMismatch(path, "a whole number", value);
    // Non-negative integers are parsed as unsigned 64-bit, so 9223372036854775808, one above the
    // signed maximum, would turn negative in the conversion below without this check.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
        throw DecodingError(Kind::dataCorrupted, path,
                            fmt::format("The number at {} is too large for a whole number.", where(path)));
    return value.get<std::int64_t>();
}

// An array whose entries must all be present: a null entry fails.
std::vector<std::string> asStrings(const json& value, const std::string& path)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; const auto& entry : asArray(value, path)) {
        const auto at = element(path, i++);
        // Tested before asString, so that a null is reported as a missing value and not as a type
        // mismatch.
        if (entry.is_null())
            throw DecodingError(Kind::valueNotFound, at,
                                fmt::format("Expected a string at {} but found null.", where(at)));
        result.push_back(asString(entry, at));
    }
    return result;
}

// ---- Reading records

CrangeCombo decodeCombo(const json& value, const std::string& path)
{
    asObject(value, path);
    // The braces evaluate from left to right, so a fault in "combo" is reported before one in
    // "weight". Neither the form of the holding's text nor the range of the weight is checked
    // here.
    return {asString(required(value, "combo", path), child(path, "combo")),
            asNumber(required(value, "weight", path), child(path, "weight"))};
}

std::vector<CrangeCombo> decodeCombos(const json& value, const std::string& path)
{
    std::vector<CrangeCombo> combos;
    for (std::size_t i = 0; const auto& entry : asArray(value, path))
        combos.push_back(decodeCombo(entry, element(path, i++)));
    return combos;
}

CrangeBoard decodeBoard(const json& value, const std::string& path)
{
    asObject(value, path);
    const auto cardsPath = child(path, "cards");
    CrangeBoard board;
    for (std::size_t i = 0; const auto& entry : asArray(required(value, "cards", path), cardsPath)) {
        const auto at = element(cardsPath, i++);
        // A null keeps its place as an empty slot: ["Kd", null, "2c"] gives three entries.
        // Dropping it would shift the later cards.
        board.cards.push_back(entry.is_null() ? std::nullopt : std::optional(asString(entry, at)));
    }
    return board;
}

// Every key of a range is optional; a present key of the wrong type fails.
CrangeRange decodeRange(const json& value, const std::string& path)
{
    asObject(value, path);
    // Starts from the defaults of CrangeRange, which stand for whatever is skipped below; unknown
    // keys are ignored.
    CrangeRange range;
    if (const auto* v = member(value, "name"))
        range.name = asString(*v, child(path, "name"));
    if (const auto* v = member(value, "tags"))
        range.tags = asStrings(*v, child(path, "tags"));
    if (const auto* v = member(value, "notes"))
        range.notes = asString(*v, child(path, "notes"));
    if (const auto* v = member(value, "color"))
        range.color = asString(*v, child(path, "color"));
    if (const auto* v = member(value, "createdAt"))
        range.createdAt = {asNumber(*v, child(path, "createdAt"))};
    if (const auto* v = member(value, "updatedAt"))
        range.updatedAt = {asNumber(*v, child(path, "updatedAt"))};
    if (const auto* v = member(value, "combos"))
        range.combos = decodeCombos(*v, child(path, "combos"));
    // The board may be absent, but once present it must hold a "cards" array.
    if (const auto* v = member(value, "board"))
        range.board = decodeBoard(*v, child(path, "board"));
    if (const auto* v = member(value, "deadCards"))
        range.deadCards = asStrings(*v, child(path, "deadCards"));
    return range;
}

CrangeDocument decodeDocument(const json& root)
{
    asObject(root, "");
    CrangeDocument document;
    // Without a version the document keeps CrangeSchema::current, so the migrator is given such a
    // file as one of the current format.
    if (const auto* v = member(root, "schemaVersion"))
        document.schemaVersion = asWholeNumber(*v, "schemaVersion");
    if (const auto* v = member(root, "range"))
        document.range = decodeRange(*v, "range");
    return document;
}

// The import check: a range object with a complete "combos" list. Nothing is kept.
void checkNamedRange(const json& root)
{
    asObject(root, "");
    const auto& range = asObject(required(root, "range", ""), "range");
    // Called for the exceptions alone; decodeDocument reads the list again. An empty list passes,
    // since only its presence and the form of its entries count.
    decodeCombos(required(range, "combos", "range"), "range.combos");
}

json parse(std::string_view bytes)
{
    // The JSON reader takes a NUL byte for the end of its input and would accept whatever
    // follows it; JSON text never holds one, not even inside a string.
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        throw DecodingError(Kind::dataCorrupted, "",
                            fmt::format("The data is not valid JSON: byte {} is a NUL character.", nul + 1));
    try {
        return json::parse(bytes);
    } catch (const json::exception& e) {
        // Syntax errors and numbers too large for a double (1e400) both land here. The
        // library's text starts with its own tag, "[json.exception.parse_error.101] ".
        std::string_view detail = e.what();
        // Drops the tag together with the "] " that closes it, hence the two extra characters;
        // text without a leading tag is kept whole.
        if (const auto end = detail.find("] "); detail.starts_with('[') && end != std::string_view::npos)
            detail.remove_prefix(end + 2);
        throw DecodingError(Kind::dataCorrupted, "", fmt::format("The data is not valid JSON: {}.", detail));
    }
}

// ---- Writing

double finite(double value, const std::string& path)
{
    // NaN and the infinities have no JSON form. The library would print them as null, and
    // decodeCombo would then refuse the file for a missing weight.
    if (!std::isfinite(value))
        throw EncodingError(fmt::format("The number at \u201c{}\u201d is not finite, and JSON cannot hold it, "
                                        "so the range file was not written.",
                                        path));
    return value;
}

json encodeRange(const CrangeRange& range)
{
    json combos = json::array();
    for (std::size_t i = 0; i < range.combos.size(); ++i) {
        const auto& c = range.combos[i];
        combos.push_back(json{{"combo", c.combo}, {"weight", finite(c.weight, element("range.combos", i))}});
    }
    json j = {
        {"name", range.name},
        {"tags", range.tags},
        {"notes", range.notes},
        {"createdAt", finite(range.createdAt.secondsSince2001, "range.createdAt")},
        {"updatedAt", finite(range.updatedAt.secondsSince2001, "range.updatedAt")},
        {"combos", std::move(combos)},
        {"deadCards", range.deadCards},
    };
    // The key is left out when no color is set, as is the board below, and decodeRange accepts
    // both as missing.
    if (range.color)
        j["color"] = *range.color;
    if (range.board) {
        // Each slot is written, an empty one as null, which decodeBoard reads back as an empty
        // slot.
        json cards = json::array();
        for (const auto& card : range.board->cards)
            cards.push_back(card ? json(*card) : json(nullptr));
        j["board"] = {{"cards", std::move(cards)}};
    }
    return j;
}

} // namespace

std::string CrangeCodec::encode(const CrangeDocument& document)
{
    // Keys come out sorted: json objects are ordered maps.
    const json root = {{"schemaVersion", document.schemaVersion}, {"range", encodeRange(document.range)}};
    // The library checks UTF-8 while printing, so a bad text surfaces here and not while the tree
    // is built.
    try {
        return root.dump(2);
    } catch (const json::type_error&) {
        throw EncodingError("A text of the range is not valid UTF-8, so the range file was not written.");
    }
}

CrangeDocument CrangeCodec::decode(std::string_view bytes)
{
    return CrangeMigrator::migrate(decodeDocument(parse(bytes)));
}

CrangeDocument CrangeCodec::decodeImport(std::string_view bytes)
{
    // Parsed once and used twice. The check needs the raw tree, because after decodeDocument a
    // missing list could no longer be told from a default one.
    const json root = parse(bytes);
    checkNamedRange(root);
    return CrangeMigrator::migrate(decodeDocument(root));
}

} // namespace corvane
