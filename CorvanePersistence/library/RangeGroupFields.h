#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The raw fields of a range group record (RangeGroupModel): how they are read back and
// written, and the record order of a seat's groups.
namespace corvane::RangeGroupFields {

constexpr int GROUP_COLOR_NB = 8;

// The scope of a group's suit rule, stored as its case name.
enum class Scope { contains, highCard, excludes };

std::string_view scopeName(Scope scope);

// Exactly "highCard" or "excludes"; every other text is contains.
Scope scope(std::string_view raw);

// The grid cells 0...168 among the keys, ascending, each once.
std::vector<int> cells(const std::vector<std::int64_t>& cellKeys);

// The suits 0...3 among the numbers, ascending, each once.
std::vector<int> suits(const std::vector<std::int64_t>& suitsRaw);

// What a write stores for a set of cells or suits: ascending, each once.
std::vector<std::int64_t> written(std::vector<int> values);

// The frequency limited to 0...1; a value that is not a number is 0.
double frequency(double stored);

// The palette entry of a colour position: the remainder by 8, from 0 to 7 for every number.
int paletteIndex(std::int64_t colorIndex);

// The largest colour position kept as stored: far more groups than a seat ever makes, and
// low enough that the positions after it still fit an int.
constexpr std::int64_t MAX_COLOR_INDEX = (std::int64_t{1} << 30) - 1;

// The colour position a stored one reads as: itself from 0 to MAX_COLOR_INDEX, so a restored
// seat's next group continues where it left off; a damaged value outside that range reads as
// its palette entry, so the group keeps its colour.
std::int64_t colorIndex(std::int64_t stored);

// The colour position a seat's next group takes: one more than the largest among its
// groups, each read by colorIndex, so from 0 to MAX_COLOR_INDEX + 1.
std::int64_t nextColorIndex(const std::vector<std::int64_t>& colorIndexes);

} // namespace corvane::RangeGroupFields
