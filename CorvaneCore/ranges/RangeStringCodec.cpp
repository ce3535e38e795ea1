#include "CorvaneCore/ranges/RangeStringCodec.h"

#include "CorvaneCore/base/NumberText.h"
#include "CorvaneCore/ranges/ClassCombos.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/RangeParser.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// The combinations a hand text names: one combination, or the cells of class notation.
struct NamedHands {
    int combo = -1;
    RangeParser::TokenCells cells;

    bool empty() const { return combo < 0 && cells.empty(); }

    void assign(WeightedRange& range, double weight) const
    {
        if (combo >= 0) {
            range.setAt(combo, weight);
            return;
        }
        for (const std::uint8_t cell : cells)
            for (const std::uint16_t c : classCombos(cell))
                range.setAt(c, weight);
    }
};

bool isSuitLetter(char c)
{
    return std::string_view("shdcSHDC").find(c) != std::string_view::npos;
}

// The hands one part of a token names. Tokens hold no comma and no white space, so
// class notation is one token of the notation.
NamedHands namedBy(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.size() == 4 && isSuitLetter(text[1]) && isSuitLetter(text[3])) {
        const auto a = Card::from(text.substr(0, 2));
        const auto b = Card::from(text.substr(2, 2));
        if (a && b && *a != *b)
            return {HandCombo(*a, *b).index(), {}};
    }
    return {-1, RangeParser::cellsOf(text)};
}

double percentWeight(double percent)
{
    if (percent >= 100)
        return 1.0;
    if (percent >= 0)
        return percent / 100;
    return 0.0; // below 0, or not a number
}

void applyToken(std::string_view token, WeightedRange& range)
{
    const auto colon = token.find(':');
    if (colon == std::string_view::npos) {
        namedBy(token).assign(range, 1.0);
        return;
    }
    const std::string_view left = token.substr(0, colon);
    const std::string_view right = token.substr(colon + 1);
    if (const auto weight = readNumber(right); weight && *weight >= -0.000000001 && *weight <= 1.000000001) {
        const NamedHands hands = namedBy(left);
        if (!hands.empty()) {
            hands.assign(range, clampWeight(*weight));
            return;
        }
    }
    if (const auto percent = readNumber(left))
        namedBy(right).assign(range, percentWeight(*percent));
}

struct WriterClass {
    int cell;
    std::string label;
};

// The writer's class order: pairs from AA down, suited classes row by row above the
// diagonal, then offsuit classes row by row below it.
const std::array<WriterClass, CLASS_NB>& writerOrder()
{
    static const std::array<WriterClass, CLASS_NB> order = [] {
        std::array<WriterClass, CLASS_NB> classes;
        std::size_t n = 0;
        auto add = [&](int row, int col) { classes[n++] = {row * GRID_SIZE + col, RangeCell{row, col, 0.0}.label()}; };
        for (int i = 0; i < GRID_SIZE; ++i)
            add(i, i);
        for (int r = 0; r < GRID_SIZE - 1; ++r)
            for (int c = r + 1; c < GRID_SIZE; ++c)
                add(r, c);
        for (int r = 1; r < GRID_SIZE; ++r)
            for (int c = 0; c < r; ++c)
                add(r, c);
        return classes;
    }();
    return order;
}

bool nearOne(double weight)
{
    return std::fabs(weight - 1.0) < RangeStringCodec::tolerance;
}

void appendWeightSuffix(std::string& out, double weight)
{
    if (nearOne(weight))
        return;
    out += ':';
    appendShortest(out, weight);
}

void appendUpi(std::string& out, const WriterClass& cls, const ClassCombos& combos, const WeightedRange& range)
{
    const double first = range.weightAt(combos.index[0]);
    const bool uniform = std::all_of(combos.begin(), combos.end(), [&](std::uint16_t c) {
        return std::fabs(range.weightAt(c) - first) < RangeStringCodec::tolerance;
    });
    // A class written at weight 0 would read back as a deletion, so a class whose first
    // combination is absent is written combination by combination.
    if (uniform && first > 0) {
        out += cls.label;
        appendWeightSuffix(out, first);
        return;
    }
    bool separate = false;
    for (const std::uint16_t c : combos) {
        const double weight = range.weightAt(c);
        if (!(weight > 0))
            continue;
        if (separate)
            out += ',';
        separate = true;
        out += HandCombo::fromIndex(c).description();
        appendWeightSuffix(out, weight);
    }
}

} // namespace

WeightedRange RangeStringCodec::parse(std::string_view text)
{
    WeightedRange range;
    RangeParser::forEachToken(text, [&](std::string_view token) { applyToken(token, range); });
    return range;
}

void RangeStringCodec::parse(std::string_view text, HandRange& grid)
{
    grid.clearAll();
    const HandRange filled = parse(text).toHandRange();
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c)
            if (const double weight = filled.cell(r, c).weight; weight > 0)
                grid.setWeight(weight, r, c);
}

std::string RangeStringCodec::serialize(const WeightedRange& range, Style style)
{
    std::string out;
    if (range.isEmpty())
        return out;
    // Room for most texts: a class with its weight rarely takes more than 24 characters.
    out.reserve(std::size_t(std::min(range.size(), CLASS_NB)) * 24);
    for (const WriterClass& cls : writerOrder()) {
        const ClassCombos& combos = classCombos(cls.cell);
        const bool any =
            std::any_of(combos.begin(), combos.end(), [&](std::uint16_t c) { return range.weightAt(c) > 0; });
        if (!any)
            continue;
        if (!out.empty())
            out += ',';
        if (style == Style::plain)
            out += cls.label;
        else
            appendUpi(out, cls, combos, range);
    }
    return out;
}

std::string RangeStringCodec::serialize(const HandRange& grid, Style style)
{
    return serialize(WeightedRange(grid), style);
}

} // namespace corvane
