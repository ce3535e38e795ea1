#pragma once

#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/store/ColumnCodec.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvane {

// A weight map keyed by combination string, as seats and saved ranges store it. An entry
// under a combination string in its written form (ComboCoding::string) is held densely by
// the combination's index; any other key (the other card order, other letter case, spaces,
// a text that names no combination) is kept as its text. Every weight stays as stored, not
// a number and out-of-range weights too, so the map holds exactly what its JSON object
// holds, and writes the same object back. Reading it as a range applies the readers' rules.
class ComboWeightMap {
public:
    using Entries = std::map<std::string, double>;

    ComboWeightMap() = default;
    ComboWeightMap(std::initializer_list<Entries::value_type> entries);
    explicit ComboWeightMap(const Entries& entries);
    // The written form of a range: every combination it holds, with its weight.
    explicit ComboWeightMap(const WeightedRange& range);

    ComboWeightMap(const ComboWeightMap& other);
    ComboWeightMap& operator=(const ComboWeightMap& other);
    ComboWeightMap(ComboWeightMap&&) noexcept = default;
    ComboWeightMap& operator=(ComboWeightMap&&) noexcept = default;
    ~ComboWeightMap();

    // Reads a JSON object of numbers as JsonColumn reads a map (a repeated key: the last
    // wins); nothing for any other text.
    static std::optional<ComboWeightMap> fromJson(std::string_view text);
    // The JSON object, written as JsonColumn writes a map: keys in byte order.
    std::string json() const;

    bool empty() const { return mOthers.empty() && (!mDense || mDense->held.none()); }
    std::size_t size() const { return mOthers.size() + (mDense ? mDense->held.count() : 0); }
    // The weight under key; throws std::out_of_range when there is no such entry.
    double at(std::string_view key) const;
    void insertOrAssign(std::string_view key, double weight);

    // Calls f(key, weight) for each entry, keys in byte order (the order of Entries).
    template<typename F>
    void forEach(F&& f) const
    {
        visit([&](std::string_view key, int, double weight) { f(key, weight); });
    }
    Entries entries() const;

    // The range a reader takes from the map: each key trimmed must name two different cards
    // in either order and letter case; weights are clamped into 0...1; an entry not above 0
    // (or not a number) is left out before it can erase another key's weight, and of two
    // keys naming one holding the later in byte order wins.
    WeightedRange weightedRange() const;

    // The same keys with equal weights (a weight that is not a number equals nothing).
    bool operator==(const ComboWeightMap& other) const;

private:
    struct Dense {
        std::array<double, COMBO_NB> weights{};
        std::bitset<COMBO_NB> held;
    };

    // The combination index whose written form key is, or -1.
    static int writtenIndex(std::string_view key);
    static std::string_view writtenText(int index);
    // The combination indexes in the byte order of their written forms.
    static const std::array<std::int16_t, COMBO_NB>& byteOrder();

    // Gives the combination at index the weight.
    void hold(int index, double weight);
    // Calls f(key, index, weight) in key order; index is -1 for a key kept as its text.
    template<typename F>
    void visit(F&& f) const
    {
        auto other = mOthers.begin();
        if (mDense)
            for (const int index : byteOrder()) {
                if (!mDense->held[static_cast<std::size_t>(index)])
                    continue;
                const std::string_view key = writtenText(index);
                for (; other != mOthers.end() && std::string_view(other->first) < key; ++other)
                    f(std::string_view(other->first), -1, other->second);
                f(key, index, mDense->weights[static_cast<std::size_t>(index)]);
            }
        for (; other != mOthers.end(); ++other)
            f(std::string_view(other->first), -1, other->second);
    }

    // On the heap and only once an entry needs it: a stored seat that nobody reads costs a
    // pointer, not 10 KB.
    std::unique_ptr<Dense> mDense;
    std::map<std::string, double, std::less<>> mOthers;
};

template<>
struct ColumnCodec<ComboWeightMap> {
    static constexpr const char* sqlType = "TEXT";
    static void bind(SqliteStatement& statement, int index, const ComboWeightMap& value)
    {
        statement.bindText(index, value.json());
    }
    static std::optional<ComboWeightMap> read(const SqliteStatement& statement, int column)
    {
        return ComboWeightMap::fromJson(statement.columnText(column));
    }
};

} // namespace corvane
