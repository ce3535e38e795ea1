// Runs a fuzz target over files and folders of inputs, once each, as an ordinary program:
// the build without libFuzzer replays the corpus with it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each path on the command line is expanded to its files, and each file's bytes go in one call to
// the fuzz target linked into the program. The exit code is 0 only when every path existed, every
// file opened and at least one input ran.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputs(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Directory iteration has no set order, so sorting makes a replay run the same way each time.
    std::ranges::sort(files);
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::exists(argv[i])) {
            std::fprintf(stderr, "No input at %s; nothing was replayed from it.\n", argv[i]);
            return 1;
        }
        for (const auto& file : inputs(argv[i])) {
            std::ifstream stream(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            if (!stream.good() && !stream.eof()) {
                std::fprintf(stderr, "Could not read %s; the replay stopped there.\n", file.c_str());
                return 1;
            }
            // The name goes out before the call because a broken property aborts the process,
            // which leaves the failing file as the last one named.
            std::fprintf(stderr, "%s\n", file.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::fprintf(stderr, "%zu inputs replayed\n", count);
    return count > 0 ? 0 : 1;
}
