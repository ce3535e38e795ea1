// The stored JSON columns, read in each shape the records declare.
#include "CorvanePersistence/store/JsonColumn.h"
#include "tests/fuzz/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// A value that reads is written in a form that reads back, and from then on a write and a
// read change nothing. The written forms are compared, as NaN equals nothing; the first
// write may still change the value, where it replaces invalid UTF-8 (and so a map's order).
template<typename V>
void roundTrip(std::string_view text)
{
    V value{};
    if (!JsonColumn::read(text, value))
        return;
    V back{};
    fuzz::check(JsonColumn::read(JsonColumn::write(value), back), "a written column reads");
    const std::string written = JsonColumn::write(back);
    V again{};
    fuzz::check(JsonColumn::read(written, again) && JsonColumn::write(again) == written,
                "a written column reads back as itself");
}

// Where nlohmann's parser reads the text as a list of texts or of whole numbers, the column
// reads the same list. nlohmann takes a NUL byte for the end of the input, so such texts are
// no reference.
void agreesWithTheReference(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return;
    const nlohmann::json reference = nlohmann::json::parse(text, nullptr, false);
    if (reference.is_discarded() || !reference.is_array())
        return;
    if (std::ranges::all_of(reference, [](const nlohmann::json& item) { return item.is_string(); })) {
        std::vector<std::string> value;
        fuzz::check(JsonColumn::read(text, value) && value == reference.get<std::vector<std::string>>(),
                    "a list of texts reads as nlohmann reads it");
    }
    if (std::ranges::all_of(reference, [](const nlohmann::json& item) { return item.is_number_integer(); }) &&
        std::ranges::all_of(reference, [](const nlohmann::json& item) {
            return !item.is_number_unsigned() || item.get<std::uint64_t>() <= std::uint64_t(INT64_MAX);
        })) {
        std::vector<std::int64_t> value;
        fuzz::check(JsonColumn::read(text, value) && value == reference.get<std::vector<std::int64_t>>(),
                    "a list of whole numbers reads as nlohmann reads it");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    agreesWithTheReference(text);
    roundTrip<std::vector<std::string>>(text);
    roundTrip<std::vector<std::int64_t>>(text);
    roundTrip<std::vector<double>>(text);
    roundTrip<std::vector<bool>>(text);
    roundTrip<std::map<std::string, double>>(text);
    roundTrip<std::map<std::string, std::string>>(text);
    roundTrip<std::map<std::string, std::vector<std::string>>>(text);
    return 0;
}
