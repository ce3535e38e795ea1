#pragma once

#include "Corvane/home/HomeSpotSort.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

// Pot filters typed among the search words: "pot>20", "pot<=5.5", in big blinds.
namespace HomePotQuery {

struct Predicate {
    enum class Op { gt, ge, lt, le };
    Op op = Op::gt;
    // Tenths of a big blind, never negative.
    std::int64_t tenths = 0;
    bool operator==(const Predicate&) const = default;
};

struct Parsed {
    QString text;
    std::vector<Predicate> predicates;
};

// Without a predicate the text is the query unchanged; else the words joined with one space.
Parsed parse(const QString& query);
std::optional<Predicate> predicate(QStringView token);
// ASCII digits with at most one decimal digit; none on overflow.
std::optional<std::int64_t> tenths(QStringView number);
// No predicates pass; predicates without a ratio fail.
bool passes(const std::vector<Predicate>& predicates, const std::optional<HomeSpotSort::PotRatio>& ratio);

} // namespace HomePotQuery

} // namespace corvane
