#pragma once

#include "CorvaneCore/preflop/HandClassRef.h"
#include "CorvaneCore/preflop/HandRankingMode.h"

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvane::HandRanking {

constexpr int totalCombos = 1326;

struct LabelHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Class label ("AKs") to value, built once from the constant tables.
using ValueTable = std::unordered_map<std::string, double, LabelHash, std::equal_to<>>;

const ValueTable& sklanskyChubukovValue();
const ValueTable& sklanskyChubukovPreciseValue();
const ValueTable& equityVsRandomEquity();

// A table's value for a label; 0 for a label the table lacks.
double valueOf(const ValueTable& table, std::string_view label);

// The 169 classes strongest first, sorted afresh on every call.
std::vector<HandClassRef> order(HandRankingMode mode);
std::vector<HandClassRef> sklanskyChubukovOrder();
std::vector<HandClassRef> equityVsRandomOrder();

// 13 rows of 13 weights selecting the strongest percent of all combinations along the
// order; the last class reached is filled partially so the weights add up to the target.
std::vector<std::vector<double>> topPercentWeights(double percent, std::span<const HandClassRef> order);

} // namespace corvane::HandRanking
