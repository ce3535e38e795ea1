/*
 * Stores weights by combination text in two places: a dense array for keys in written form and a
 * text map for other keys. writtenIndex makes that choice for lookups and inserts alike, so a key
 * has one possible home. Output, copying into entries and the general range conversion go through
 * visit, which merges both places in byte order.
 */
#include "CorvanePersistence/library/ComboWeightMap.h"

#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/store/JsonColumn.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace corvane {

namespace {

using Texts = std::array<std::array<char, 4>, COMBO_NB>;

// Written forms are made once and kept for the program's life, so views into them do not dangle. A
// form must fit four characters, and no terminator is stored.
const Texts& writtenTexts()
{
    static const Texts texts = [] {
        Texts made{};
        for (int index = 0; index < COMBO_NB; ++index) {
            const std::string text = ComboCoding::string(HandCombo::fromIndex(index));
            std::copy(text.begin(), text.end(), made[static_cast<std::size_t>(index)].begin());
        }
        return made;
    }();
    return texts;
}

} // namespace

ComboWeightMap::ComboWeightMap(std::initializer_list<Entries::value_type> entries)
{
    for (const auto& [key, weight] : entries)
        insertOrAssign(key, weight);
}

ComboWeightMap::ComboWeightMap(const Entries& entries)
{
    for (const auto& [key, weight] : entries)
        insertOrAssign(key, weight);
}

ComboWeightMap::ComboWeightMap(const WeightedRange& range)
{
    range.forEach([this](HandCombo combo, double weight) { hold(combo.index(), weight); });
}

ComboWeightMap::ComboWeightMap(const ComboWeightMap& other)
    : mDense(other.mDense ? std::make_unique<Dense>(*other.mDense) : nullptr), mOthers(other.mOthers)
{
}

ComboWeightMap& ComboWeightMap::operator=(const ComboWeightMap& other)
{
    // The dense block has a single owner, so assignment clones it; self-assignment skips that
    // work.
    if (this != &other) {
        mDense = other.mDense ? std::make_unique<Dense>(*other.mDense) : nullptr;
        mOthers = other.mOthers;
    }
    return *this;
}

ComboWeightMap::~ComboWeightMap() = default;

std::string_view ComboWeightMap::writtenText(int index)
{
    const auto& text = writtenTexts()[static_cast<std::size_t>(index)];
    return {text.data(), text.size()};
}

// Parsing alone is not enough, since several spellings can name one combination. The final
// comparison admits just the written one: of "AsKs" and "KsAs", at most one gets an index and the
// other gives -1.
int ComboWeightMap::writtenIndex(std::string_view key)
{
    if (key.size() != 4)
        return -1;
    const auto first = Card::from(key.substr(0, 2));
    const auto second = Card::from(key.substr(2, 2));
    if (!first || !second || *first == *second)
        return -1;
    const int index = HandCombo(*first, *second).index();
    return writtenText(index) == key ? index : -1;
}

const std::array<std::int16_t, COMBO_NB>& ComboWeightMap::byteOrder()
{
    static const std::array<std::int16_t, COMBO_NB> order = [] {
        std::array<std::int16_t, COMBO_NB> made{};
        std::iota(made.begin(), made.end(), std::int16_t{0});
        // Index order need not be text order. visit merges this list with the sorted text map, so
        // both must use the same byte order.
        std::ranges::sort(made, {}, [](std::int16_t index) { return writtenText(index); });
        return made;
    }();
    return order;
}

void ComboWeightMap::hold(int index, double weight)
{
    if (!mDense)
        mDense = std::make_unique<Dense>();
    // The held bit, not the weight, marks an entry as present, so a stored weight of 0 still
    // counts.
    mDense->held.set(static_cast<std::size_t>(index));
    mDense->weights[static_cast<std::size_t>(index)] = weight;
}

std::optional<ComboWeightMap> ComboWeightMap::fromJson(std::string_view text)
{
    ComboWeightMap map;
    JsonColumn::Reader reader(text);
    const bool read = reader.readObject([&](std::string_view key) {
        double weight = 0;
        if (!reader.read(weight))
            return false;
        map.insertOrAssign(key, weight);
        return true;
    });
    // Text left over after the object, as in "{}x", rejects the whole input.
    if (!read || !reader.atEnd())
        return std::nullopt;
    return map;
}

std::string ComboWeightMap::json() const
{
    std::string out;
    // A size estimate only: three entries reserve 38 bytes, and the string can still grow.
    out.reserve(2 + size() * 12);
    out.push_back('{');
    forEach([&](std::string_view key, double weight) {
        JsonColumn::appendString(out, key);
        out.push_back(':');
        JsonColumn::appendNumber(out, weight);
        out.push_back(',');
    });
    // Each entry leaves a trailing comma, which becomes the closing brace. An empty map has only
    // its opening brace, so one is appended to give "{}".
    if (out.back() == ',')
        out.back() = '}';
    else
        out.push_back('}');
    return out;
}

double ComboWeightMap::at(std::string_view key) const
{
    // A written key is never looked for among the other texts, because insertOrAssign never puts
    // one there; if its bit is unset, control falls to the throw.
    if (const int index = writtenIndex(key); index >= 0) {
        if (mDense && mDense->held[static_cast<std::size_t>(index)])
            return mDense->weights[static_cast<std::size_t>(index)];
    } else if (const auto it = mOthers.find(key); it != mOthers.end()) {
        return it->second;
    }
    throw std::out_of_range("The weight map has no entry under this key.");
}

void ComboWeightMap::insertOrAssign(std::string_view key, double weight)
{
    if (const int index = writtenIndex(key); index >= 0)
        hold(index, weight);
    else if (const auto it = mOthers.find(key); it != mOthers.end()) {
        it->second = weight;
    } else {
        mOthers.emplace(std::string(key), weight);
    }
}

ComboWeightMap::Entries ComboWeightMap::entries() const
{
    Entries entries;
    // Keys arrive in ascending order, so the end is the right hint and each insertion avoids a
    // search.
    forEach([&](std::string_view key, double weight) { entries.emplace_hint(entries.end(), key, weight); });
    return entries;
}

WeightedRange ComboWeightMap::weightedRange() const
{
    WeightedRange range;
    // Without other spellings each holding has one key at most, and order does not matter.
    if (mOthers.empty()) {
        // The loop condition also covers a map with no dense block, which gives an empty range.
        for (std::size_t index = 0; mDense && index < COMBO_NB; ++index)
            if (mDense->held[index] && mDense->weights[index] > 0)
                range.setAt(static_cast<int>(index), mDense->weights[index]);
        return range;
    }
    visit([&](std::string_view key, int index, double weight) {
        // Written as a negation so that a weight that is not a number is skipped too. With "AsKs"
        // at 0.5 and "KsAs" at 0, the later zero is dropped and 0.5 stays; at 0.7 it would replace
        // 0.5.
        if (!(weight > 0))
            return;
        if (index >= 0)
            range.setAt(index, weight);
        else if (const auto combo = ComboCoding::combo(key))
            range.set(*combo, weight);
    });
    return range;
}

bool ComboWeightMap::operator==(const ComboWeightMap& other) const
{
    if (mOthers != other.mOthers)
        return false;
    // Stands in for the bits of a map without a dense block. Once the bit sets match, a set bit
    // proves that both blocks exist, so the weight comparison below dereferences no null pointer.
    const std::bitset<COMBO_NB> none;
    const auto& held = mDense ? mDense->held : none;
    if (held != (other.mDense ? other.mDense->held : none))
        return false;
    for (std::size_t index = 0; index < COMBO_NB; ++index)
        if (held[index] && !(mDense->weights[index] == other.mDense->weights[index]))
            return false;
    return true;
}

} // namespace corvane
