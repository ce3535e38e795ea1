#pragma once

#include "CorvaneCore/board/FilterContext.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The weights the Analysis tree reads off one filter context, each summed once: the tree and
// its list of fold ids are built from the same result, and they share the sums instead of
// walking the combinations again. The context must outlive the sums.
class AnalysisTreeSums {
public:
    // None: a result without a context, or none shown.
    explicit AnalysisTreeSums(const FilterContext* context) : mContext(context) {}

    bool hasContext() const { return mContext != nullptr; }
    // The context holds a set for the key.
    bool hasSet(std::string_view key) const;
    // The weight of the key's set; 0 without a context or a set for the key.
    double weight(std::string_view key);
    // The weight of the key's set outside the children's sets; none without a context.
    std::optional<double> remainder(std::string_view key, const std::vector<std::string>& childKeys);

private:
    const FilterContext* mContext;
    std::map<std::string, double, std::less<>> mWeights;
    std::map<std::string, std::optional<double>, std::less<>> mRemainders;
};

} // namespace corvane
