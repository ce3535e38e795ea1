/*
 * Answers weight queries against one filter context and remembers each answer, so a repeated
 * question costs a map lookup instead of another sum. Without a context nothing is computed or
 * remembered.
 */
#include "Corvane/analysis/AnalysisTreeSums.h"

#include "Corvane/analysis/AnalysisCategorySets.h"
#include "Corvane/app/SettingsWords.h"

namespace corvane {

bool AnalysisTreeSums::hasSet(std::string_view key) const
{
    return mContext && mContext->categoryMembers.contains(key);
}

double AnalysisTreeSums::weight(std::string_view key)
{
    if (!mContext)
        return 0;
    if (const auto it = mWeights.find(key); it != mWeights.end())
        return it->second;
    // A key that yields no weight is remembered as 0, so it is not looked up in the context again.
    const double weight = categoryWeight(key, mContext).value_or(0);
    mWeights.emplace(key, weight);
    return weight;
}

std::optional<double> AnalysisTreeSums::remainder(std::string_view key, const std::vector<std::string>& childKeys)
{
    if (!mContext)
        return std::nullopt;
    // A newline is in no key, so the memo's key names the parent and its children alone.
    std::string memo(key);
    // The children's order counts: "a" with "b", "c" is kept as "a\nb\nc", apart from "a" with
    // "c", "b".
    for (const std::string& child : childKeys)
        memo.append("\n").append(child);
    if (const auto it = mRemainders.find(memo); it != mRemainders.end())
        return it->second;
    const std::optional<double> weight =
        remainderWeight(key, childKeys, std::span(mContext->validCombos), mContext->categoryMembers);
    mRemainders.emplace(std::move(memo), weight);
    return weight;
}

} // namespace corvane
