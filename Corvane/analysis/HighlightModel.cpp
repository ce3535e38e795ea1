/*
 * Resolves a hovered key and a set of pinned keys to combinations through the filter's last
 * context. Input methods change the keys and end in recompute(), which builds both sets anew and
 * compares them with the published ones. Nothing here listens to the filter, so recompute() must
 * be called after the filter is replaced or updated.
 */
#include "Corvane/analysis/HighlightModel.h"

#include <utility>

namespace corvane {

HighlightModel::HighlightModel(QObject* parent) : QObject(parent) {}

bool HighlightModel::ignoresInput() const
{
    // Without a filter, input is accepted: the keys are kept and resolve once a filter with a
    // context is set and recompute() runs.
    return mFilter && !mFilter->filterAvailable();
}

void HighlightModel::toggleSticky(std::string_view key)
{
    if (ignoresInput())
        return;
    if (const auto it = mStickyKeys.find(key); it != mStickyKeys.end())
        mStickyKeys.erase(it);
    else
        mStickyKeys.emplace(key);
    emit stickyKeysChanged();
    recompute();
}

void HighlightModel::hover(bool entered, std::string_view key)
{
    if (ignoresInput())
        return;
    if (entered)
        mHoverKey = std::string(key);
    else if (mHoverKey == key)
        mHoverKey.reset();
    recompute();
}

void HighlightModel::clearKeys()
{
    // Runs even while input is ignored, so keys can be dropped when the filter becomes
    // unavailable.
    if (!mStickyKeys.empty()) {
        mStickyKeys.clear();
        emit stickyKeysChanged();
    }
    mHoverKey.reset();
    recompute();
}

void HighlightModel::recompute()
{
    // Points into the filter's stored context, which must stay in place until the sticky set is
    // built.
    const FilterContext::Members* members =
        mFilter && mFilter->lastContext() ? &mFilter->lastContext()->categoryMembers : nullptr;

    std::optional<ComboSet> peek;
    if (mHoverKey && members) {
        const auto it = members->find(*mHoverKey);
        peek = it != members->end() ? it->second : ComboSet{};
    }
    if (peek != mPeekCombos) {
        mPeekCombos = std::move(peek);
        emit peekCombosChanged();
    }

    std::optional<ComboSet> sticky;
    if (!mStickyKeys.empty() && members) {
        sticky.emplace();
        for (const std::string& key : mStickyKeys)
            if (const auto it = members->find(key); it != members->end())
                for (const HandCombo combo : it->second)
                    sticky->insert(combo);
    }
    if (sticky != mStickyCombos) {
        mStickyCombos = std::move(sticky);
        emit stickyCombosChanged();
    }
}

} // namespace corvane
