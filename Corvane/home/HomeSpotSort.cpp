/*
 * Orders spot lists by date, name or pot size, and keeps the chosen order in the preferences. sort
 * reads one SortKey per spot, then compares keys through keyBefore, which areInIncreasingOrder
 * shares, so a single comparison and a whole sort agree. The pot order needs the map from
 * potRatios, built by the caller beforehand; spots absent from it count as having no pot.
 * sortStarred stands apart and does not depend on the chosen order.
 */
#include "Corvane/home/HomeSpotSort.h"

#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotNames.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <algorithm>
#include <array>
#include <compare>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Pots times big blinds exceed 64 bits; both factors are above 0.
__extension__ using Product = unsigned __int128;

// Both arrays are indexed by the Case value, so their order must match the enum's. These strings
// are what save stores; changing one makes load fall back to lastChanged for preferences that hold
// it.
constexpr std::array<QStringView, 5> raws{u"lastOpened", u"created", u"lastChanged", u"az", u"pot"};
constexpr std::array<QStringView, 5> titles{u"Last opened", u"Created", u"Last changed", u"A-Z", u"Pot (bb)"};

// What one spot is sorted by, read once per sort.
struct SortKey {
    StoreDate date;
    QString name;
    // Points into the caller's Ratios map, which must outlive the key and stay unchanged while it
    // is used; null when the spot has no ratio.
    const HomeSpotSort::PotRatio* ratio = nullptr;
    Uuid id;
};

SortKey sortKey(const HomeSpotSort& order, const SpotModel& spot, const HomeSpotSort::Ratios& ratios)
{
    SortKey key;
    key.id = spot.id();
    switch (order.value()) {
    case HomeSpotSort::az: key.name = toQString(spot.name()); break;
    case HomeSpotSort::pot: {
        const auto found = ratios.find(key.id);
        key.ratio = found == ratios.end() ? nullptr : &found->second;
        // Needed under pot as well, where it settles equal ratios and pairs without a ratio.
        key.date = spot.updatedAt();
        break;
    }
    default: key.date = order.dateKey(spot); break;
    }
    return key;
}

// Pot and the date orders fall back to the later date, everything to the smaller id text,
// which the id's byte order is.
bool keyBefore(HomeSpotSort::Case order, const SortKey& first, const SortKey& second, const SpotNameOrder* names)
{
    if (order == HomeSpotSort::az) {
        // names is dereferenced unchecked, so callers must pass a SpotNameOrder whenever the order
        // is az.
        const std::weak_ordering byName = (*names)(first.name, second.name);
        if (byName != 0)
            return byName < 0;
    } else if (order == HomeSpotSort::pot && (first.ratio || second.ratio)) {
        // With a ratio on one side only, that spot comes first, so spots without a pot gather at
        // the end.
        if (!first.ratio || !second.ratio)
            return first.ratio != nullptr;
        // Compares the two fractions by cross-multiplying, with no rounding. A pot of 300 at a big
        // blind of 100 against 500 at 200 gives 300 * 200 = 60000 and 500 * 100 = 50000, so 3 bb
        // sorts before 2.5 bb.
        const Product left = Product(first.ratio->potChips) * Product(second.ratio->bigBlindChips);
        const Product right = Product(second.ratio->potChips) * Product(first.ratio->bigBlindChips);
        if (left != right)
            return left > right;
    }
    if (order != HomeSpotSort::az && first.date != second.date)
        return first.date > second.date;
    return first.id < second.id;
}

} // namespace

std::vector<HomeSpotSort> HomeSpotSort::options()
{
    return {lastOpened, created, lastChanged, az, pot};
}

QString HomeSpotSort::rawValue() const
{
    return raws[static_cast<std::size_t>(mCase)].toString();
}

QString HomeSpotSort::title() const
{
    return titles[static_cast<std::size_t>(mCase)].toString();
}

std::optional<HomeSpotSort> HomeSpotSort::fromRawValue(const QString& raw)
{
    for (std::size_t index = 0; index < raws.size(); ++index)
        if (raw == raws[index])
            return HomeSpotSort(static_cast<Case>(index));
    return std::nullopt;
}

HomeSpotSort HomeSpotSort::load(const Preferences& preferences)
{
    const std::optional<QString> raw = preferences.string(QString::fromLatin1(homeSpotSortKey));
    const std::optional<HomeSpotSort> order = raw ? fromRawValue(*raw) : std::nullopt;
    return order.value_or(lastChanged);
}

void HomeSpotSort::save(Preferences& preferences) const
{
    preferences.setString(QString::fromLatin1(homeSpotSortKey), rawValue());
}

HomeSpotSort::Ratios HomeSpotSort::potRatios(const Spots& spots)
{
    Ratios ratios;
    for (const auto& spot : spots) {
        const auto& replay = spot->replay();
        // keyBefore's multiplication needs positive factors, so a spot with no replay, pot or big
        // blind gets no entry.
        if (replay && replay->finalPotChips() > 0 && replay->bigBlindChips() > 0)
            ratios.insert_or_assign(spot->id(), PotRatio{replay->finalPotChips(), replay->bigBlindChips()});
    }
    return ratios;
}

StoreDate HomeSpotSort::dateKey(const SpotModel& spot) const
{
    switch (mCase) {
    // A spot without an opening date is placed by its last change instead.
    case lastOpened: return spot.lastOpenedAt().value_or(spot.updatedAt());
    case created: return spot.createdAt();
    default: return spot.updatedAt();
    }
}

bool HomeSpotSort::areInIncreasingOrder(const SpotModel& first, const SpotModel& second, const Ratios& ratios) const
{
    // Under az this builds a SpotNameOrder on every call, while sort builds one for the whole
    // list.
    const std::optional<SpotNameOrder> names = mCase == az ? std::optional<SpotNameOrder>(std::in_place) : std::nullopt;
    return keyBefore(mCase, sortKey(*this, first, ratios), sortKey(*this, second, ratios), names ? &*names : nullptr);
}

void HomeSpotSort::sort(Spots& spots, const Ratios& ratios) const
{
    if (spots.size() < 2)
        return;
    struct Entry {
        SortKey key;
        std::shared_ptr<SpotModel> spot;
    };
    std::vector<Entry> entries;
    entries.reserve(spots.size());
    // The key is read before the pointer is moved, as braces initialize left to right. From here
    // until the last loop the caller's vector holds null pointers.
    for (auto& spot : spots)
        entries.push_back({sortKey(*this, *spot, ratios), std::move(spot)});
    const std::optional<SpotNameOrder> names = mCase == az ? std::optional<SpotNameOrder>(std::in_place) : std::nullopt;
    const auto before = [&](const Entry& first, const Entry& second) {
        return keyBefore(mCase, first.key, second.key, names ? &*names : nullptr);
    };
    // The store lists its spots latest change first, so the list often is in order already;
    // a stable sort leaves such a list as it is.
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
    for (std::size_t index = 0; index < entries.size(); ++index)
        spots[index] = std::move(entries[index].spot);
}

void HomeSpotSort::sortStarred(Spots& spots)
{
    // The smallest date stands in for a missing one, which puts such spots last in a newest-first
    // order.
    const auto starred = [](const SpotModel& spot) { return spot.starredAt().value_or(StoreDate::min()); };
    const auto before = [&](const auto& first, const auto& second) {
        const StoreDate firstDate = starred(*first);
        const StoreDate secondDate = starred(*second);
        if (firstDate != secondDate)
            return firstDate > secondDate;
        return first->id() < second->id();
    };
    if (!std::is_sorted(spots.begin(), spots.end(), before))
        std::stable_sort(spots.begin(), spots.end(), before);
}

} // namespace corvane
