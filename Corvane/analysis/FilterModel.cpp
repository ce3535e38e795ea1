/*
 * Keeps the modes by key and derives from them and the latest context which combinations pass,
 * which are deleted, and their weights. Changing modes only edits the map and emits
 * modesChanged(); the results stay stale until update() recomputes them and emits
 * resultsChanged(). blockState() therefore combines the current modes with the activity found by
 * the last update.
 */
#include "Corvane/analysis/FilterModel.h"

#include "CorvaneCore/board/StatFilterEngine.h"

#include <string>
#include <utility>

namespace corvane {

namespace {

constexpr std::string_view facetPrefix = "facet.";

double summedWeight(const std::vector<FilterContext::WeightedCombo>& combos)
{
    double total = 0;
    for (const auto& [combo, weight] : combos)
        total += weight;
    return total;
}

} // namespace

FilterModel::FilterModel(QObject* parent) : QObject(parent) {}

StatFilterMode FilterModel::mode(std::string_view key) const
{
    const auto it = mModes.find(key);
    return it == mModes.end() ? StatFilterMode::none : it->second;
}

void FilterModel::setMode(StatFilterMode mode, std::string_view key)
{
    if (mode == StatFilterMode::none) {
        const auto it = mModes.find(key);
        if (it != mModes.end())
            mModes.erase(it);
    } else {
        mModes.insert_or_assign(std::string(key), mode);
    }
    emit modesChanged();
}

void FilterModel::setModes(Modes modes)
{
    // An entry of mode none would keep the map from being empty, and update() and blockState()
    // would then count it as a filter.
    std::erase_if(modes, [](const auto& entry) { return entry.second == StatFilterMode::none; });
    mModes = std::move(modes);
    emit modesChanged();
}

FilterModel::BlockState FilterModel::blockState() const
{
    if (!mFilterAvailable)
        return BlockState::unavailable;
    if (mModes.empty())
        return BlockState::empty;
    // A first mode set after an update without modes reads as waiting until the next update().
    return mIsActive ? BlockState::active : BlockState::waiting;
}

void FilterModel::setFilterAvailable(bool available)
{
    if (mFilterAvailable == available)
        return;
    mFilterAvailable = available;
    emit filterAvailableChanged();
}

void FilterModel::update(std::optional<FilterContext> context, bool active)
{
    mLastContext = std::move(context);
    // This can emit before the results are reset, so a directly connected slot sees the new
    // context with the old results.
    setFilterAvailable(active);

    mPassing = {};
    mDeleted = {};
    mHitPercent = 0;
    mPassingWeight = 0;
    // The total is filled in even without modes, while the passing figures stay zero.
    mTotalWeight = mLastContext ? summedWeight(mLastContext->validCombos) : 0;
    mIsActive = mLastContext && !mModes.empty();
    if (mIsActive) {
        Modes main;
        Modes facet;
        // Facet keys keep their prefix in the map handed to the engine.
        for (const auto& [key, mode] : mModes)
            (key.starts_with(facetPrefix) ? facet : main).emplace(key, mode);
        const FilterResult result =
            StatFilterEngine::apply(StatFilter(std::move(main)), StatFilter(std::move(facet)), *mLastContext);
        for (const auto& [combo, weight] : result.passing) {
            mPassing.insert(combo);
            mPassingWeight += weight;
        }
        // Deleted combinations come from the category members, not from the engine's result, and
        // cover main and facet keys alike. A key the context does not list adds nothing.
        for (const auto& [key, mode] : mModes) {
            if (mode != StatFilterMode::delete_)
                continue;
            const auto members = mLastContext->categoryMembers.find(key);
            if (members != mLastContext->categoryMembers.end())
                for (const HandCombo combo : members->second)
                    mDeleted.insert(combo);
        }
        mHitPercent = result.hitPercent;
    }
    emit resultsChanged();
}

} // namespace corvane
