// A range file on disk as an import reads it: the first byte chooses the read's limit, the rest is
// the file. The capped read gives the file whole or refuses it as too large, and the import never
// changes the file it reads, whatever the file holds.
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeImport.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace corvane;

namespace {

std::string rangeFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFolder folder;
    const std::filesystem::path path = folder.path() / "range.crange";
    fuzz::FuzzInput input(data, size);
    // Limits around the file's own size, where an off-by-one would show.
    const std::size_t wanted = input.byte();
    const std::string content(input.rest());
    const std::size_t limit = wanted == 255 ? std::size_t(-1) : wanted * 4;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out)
            std::abort();
    }

    try {
        const std::string read = CrangeImport::readCapped(path, limit);
        fuzz::check(content.size() <= limit, "a file over the limit is never read whole");
        fuzz::check(read == content, "a file within the limit is read byte for byte");
    } catch (const CrangeFileTooLarge&) {
        fuzz::check(content.size() > limit, "only a file over the limit is refused as too large");
    }
    try {
        CrangeImport::importFile(path);
    } catch (const std::exception&) {
        // A refused file is a message to the user; what matters here is the file.
    }
    fuzz::check(rangeFileBytes(path) == content, "the import leaves the file byte for byte as it was");
    return 0;
}
