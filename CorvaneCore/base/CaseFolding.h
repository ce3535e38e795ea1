#pragma once

#include <span>
#include <string>
#include <string_view>

// Unicode simple case folding (CaseFolding.txt, statuses C and S): the one-to-one mapping
// under which texts that differ only in letter case compare equal ("Überbet", "überbet").
namespace corvane::CaseFolding {

// The folded form of one code point; itself when it has none.
char32_t folded(char32_t c);

// The text with every character folded. Malformed UTF-8 is kept byte for byte, so that two
// different texts never fold to one only because both are malformed.
std::string folded(std::string_view text);

// The generated table, sorted by from.
struct FoldingPair {
    char32_t from;
    char32_t to;
};
std::span<const FoldingPair> foldingTable();

} // namespace corvane::CaseFolding
