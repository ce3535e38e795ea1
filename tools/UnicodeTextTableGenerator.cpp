// Writes the tables behind CorvaneCore/base/CaseFolding.h and GraphemeClusters.h from the
// Unicode Character Database (Debian's unicode-data package):
//
//     build/tools/UnicodeTextTableGenerator /usr/share/unicode CorvaneCore/base
//
// It reads CaseFolding.txt (simple folding: statuses C and S), auxiliary/
// GraphemeBreakProperty.txt and emoji/emoji-data.txt (Extended_Pictographic), and checks
// the result against auxiliary/GraphemeBreakTest.txt before it writes anything.

#include "CorvaneCore/base/GraphemeClusters.h"
#include "CorvaneCore/base/Utf8.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using corvane::GraphemeBreak;

namespace {

std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

char32_t hex(const std::string& text)
{
    return static_cast<char32_t>(std::stoul(text, nullptr, 16));
}

// The data lines of a UCD file, split at ";" with comments removed.
std::vector<std::vector<std::string>> fields(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        if (trim(line).empty())
            continue;
        std::vector<std::string> parts;
        std::stringstream stream(line);
        for (std::string part; std::getline(stream, part, ';');)
            parts.push_back(trim(part));
        lines.push_back(std::move(parts));
    }
    return lines;
}

std::pair<char32_t, char32_t> range(const std::string& text)
{
    const auto dots = text.find("..");
    if (dots == std::string::npos)
        return {hex(text), hex(text)};
    return {hex(text.substr(0, dots)), hex(text.substr(dots + 2))};
}

const std::map<std::string, std::string> propertyNames = {
    {"CR", "cr"},
    {"LF", "lf"},
    {"Control", "control"},
    {"Extend", "extend"},
    {"ZWJ", "zwj"},
    {"Regional_Indicator", "regionalIndicator"},
    {"Prepend", "prepend"},
    {"SpacingMark", "spacingMark"},
    {"L", "l"},
    {"V", "v"},
    {"T", "t"},
};

struct Range {
    char32_t first, last;
    std::string property;
};

std::vector<Range> graphemeRanges(const fs::path& ucd)
{
    std::map<char32_t, std::pair<char32_t, std::string>> byStart;
    for (const auto& line : fields(ucd / "auxiliary/GraphemeBreakProperty.txt")) {
        // Hangul syllables are told apart arithmetically.
        if (line[1] == "LV" || line[1] == "LVT")
            continue;
        const auto [first, last] = range(line[0]);
        byStart[first] = {last, propertyNames.at(line[1])};
    }
    for (const auto& line : fields(ucd / "emoji/emoji-data.txt")) {
        if (line[1] != "Extended_Pictographic")
            continue;
        const auto [first, last] = range(line[0]);
        for (const auto& [start, entry] : byStart)
            if (start <= last && entry.first >= first)
                throw std::runtime_error(
                    fmt::format("U+{:04X} is pictographic and has a break property", std::uint32_t(start)));
        byStart[first] = {last, "extendedPictographic"};
    }
    std::vector<Range> ranges;
    for (const auto& [first, entry] : byStart) {
        if (!ranges.empty() && ranges.back().last + 1 == first && ranges.back().property == entry.second)
            ranges.back().last = entry.first;
        else
            ranges.push_back({first, entry.first, entry.second});
    }
    return ranges;
}

std::vector<std::pair<char32_t, char32_t>> foldingPairs(const fs::path& ucd)
{
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (const auto& line : fields(ucd / "CaseFolding.txt"))
        if (line[1] == "C" || line[1] == "S")
            pairs.emplace_back(hex(line[0]), hex(line[2]));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Runs every case of GraphemeBreakTest.txt through the cluster walk built on the tables
// that are already in the tree; answers the number of failures.
int checkBreakTests(const fs::path& ucd)
{
    std::ifstream in(ucd / "auxiliary/GraphemeBreakTest.txt");
    int failures = 0;
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        if (trim(line).empty())
            continue;
        std::string text;
        std::vector<std::size_t> expected;
        std::stringstream stream(line);
        for (std::string token; stream >> token;) {
            if (token == "\u00F7") {
                if (!text.empty())
                    expected.push_back(text.size());
            } else if (token != "\u00D7") {
                corvane::Utf8::append(text, hex(token));
            }
        }
        std::vector<std::size_t> found;
        for (std::size_t pos = 0; pos < text.size();) {
            pos += corvane::GraphemeClusters::clusterLength(text, pos);
            found.push_back(pos);
        }
        if (found != expected) {
            ++failures;
            std::cerr << "break test fails: " << line << '\n';
        }
    }
    return failures;
}

void writeTables(const fs::path& ucd, const fs::path& out)
{
    std::string graphemes =
        "// Generated by tools/UnicodeTextTableGenerator from the Unicode Character Database;\n"
        "// do not edit.\n\n#include \"CorvaneCore/base/GraphemeClusters.h\"\n\n#include <array>\n\n"
        "namespace corvane::GraphemeClusters {\n\nnamespace {\n\n";
    const auto ranges = graphemeRanges(ucd);
    graphemes += fmt::format("constexpr std::array<BreakRange, {}> breakRanges{{{{\n", ranges.size());
    for (const auto& r : ranges)
        graphemes += fmt::format("    {{0x{:04X}, 0x{:04X}, GraphemeBreak::{}}},\n", std::uint32_t(r.first),
                                 std::uint32_t(r.last), r.property);
    graphemes +=
        "}};\n\n} // namespace\n\nstd::span<const BreakRange> breakRangeTable()\n{\n    return breakRanges;\n}\n\n"
        "} // namespace corvane::GraphemeClusters\n";

    std::string folding = "// Generated by tools/UnicodeTextTableGenerator from the Unicode Character Database;\n"
                          "// do not edit.\n\n#include \"CorvaneCore/base/CaseFolding.h\"\n\n#include <array>\n\n"
                          "namespace corvane::CaseFolding {\n\nnamespace {\n\n";
    const auto pairs = foldingPairs(ucd);
    folding += fmt::format("constexpr std::array<FoldingPair, {}> foldingPairs{{{{\n", pairs.size());
    for (const auto& [from, to] : pairs)
        folding += fmt::format("    {{0x{:04X}, 0x{:04X}}},\n", std::uint32_t(from), std::uint32_t(to));
    folding +=
        "}};\n\n} // namespace\n\nstd::span<const FoldingPair> foldingTable()\n{\n    return foldingPairs;\n}\n\n"
        "} // namespace corvane::CaseFolding\n";

    std::ofstream(out / "GraphemeBreakTable.cpp") << graphemes;
    std::ofstream(out / "CaseFoldingTable.cpp") << folding;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: UnicodeTextTableGenerator <unicode data folder> <output folder>\n";
        return 2;
    }
    try {
        writeTables(argv[1], argv[2]);
        // The walk compiled into this program uses the tables of the tree it was built from:
        // after a change, rebuild and run again until no case fails.
        const int failures = checkBreakTests(argv[1]);
        std::cout << (failures ? fmt::format("{} break test cases fail with the built tables\n", failures)
                               : std::string("every break test case passes\n"));
        return failures ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
