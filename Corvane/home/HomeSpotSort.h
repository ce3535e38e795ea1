#pragma once

#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace corvane {

class Preferences;
class SpotModel;

// The order of Home's spot lists, inside folders and out. Every order ends in the id text,
// so any correct sort gives the same list.
class HomeSpotSort {
public:
    enum class Case { lastOpened, created, lastChanged, az, pot };
    using enum Case;
    using Spots = std::vector<std::shared_ptr<SpotModel>>;

    // A played hand's final pot over its big blind, both above 0.
    struct PotRatio {
        std::int64_t potChips = 0;
        std::int64_t bigBlindChips = 0;
        bool operator==(const PotRatio&) const = default;
    };
    using Ratios = std::unordered_map<Uuid, PotRatio>;

    constexpr HomeSpotSort(Case order = lastChanged) : mCase(order) {}
    constexpr Case value() const { return mCase; }
    bool operator==(const HomeSpotSort&) const = default;

    // All five, in the sort menu's order.
    static std::vector<HomeSpotSort> options();
    QString rawValue() const;
    // The sort menu's text.
    QString title() const;
    static std::optional<HomeSpotSort> fromRawValue(const QString& raw);

    // The stored order; lastChanged when the key is missing or unknown.
    static HomeSpotSort load(const Preferences& preferences);
    void save(Preferences& preferences) const;

    static Ratios potRatios(const Spots& spots);
    // The date of the three date orders.
    StoreDate dateKey(const SpotModel& spot) const;
    bool areInIncreasingOrder(const SpotModel& first, const SpotModel& second, const Ratios& ratios) const;
    // Stable, in place. The ratios are read only under pot.
    void sort(Spots& spots, const Ratios& ratios) const;
    // Newest starredAt first, a missing date last, then by id text.
    static void sortStarred(Spots& spots);

private:
    Case mCase;
};

inline constexpr auto homeSpotSortKey = "homeSpotSort";

} // namespace corvane
