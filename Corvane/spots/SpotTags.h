#pragma once

#include <string>
#include <vector>

namespace corvane {

// The one cleaning every stored tag list passes through: each tag without control characters,
// trimmed, cut to 40
// user-perceived characters and trimmed again; empty tags and later ones equal ignoring case
// are dropped, the first spelling kept.
std::vector<std::string> normalizedTags(const std::vector<std::string>& tags);

// What makes two tags one tag under that cleaning: the cleaned form, case-folded.
std::string tagKey(const std::string& tag);

// The tags without every one equal to tag, both trimmed and compared ignoring case; the rest
// keep their order.
std::vector<std::string> tagsRemoving(const std::string& tag, const std::vector<std::string>& tags);

} // namespace corvane
