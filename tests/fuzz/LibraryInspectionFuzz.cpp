// The library file as the start-up finds it before it opens: the first byte says whether a
// write-ahead log lies beside it (its bytes then follow, their length in one byte) and whether the
// library file is there at all; the rest is the library file. Inspection opens it, sets it aside
// or leaves it unopened, and in every case each byte of the library and its log is kept: where it
// was, or in the one set-aside folder.
#include "CorvanePersistence/startup/LibraryInspection.h"
#include "CorvanePersistence/startup/StartupAlerts.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/QuietLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> libraryBytes(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeLibraryFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        std::abort();
}

std::vector<fs::path> setAsideFolders(const fs::path& backups)
{
    std::vector<fs::path> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(backups, error))
        if (entry.path().filename().string().starts_with("quarantine-"))
            folders.push_back(entry.path());
    return folders;
}

// The bytes are where they were, or in the one set-aside folder under the same name.
void checkKept(const fs::path& file, const std::string& bytes, const std::vector<fs::path>& aside, const char* what)
{
    const std::optional<std::string> atHome = libraryBytes(file);
    if (atHome) {
        fuzz::check(*atHome == bytes, what);
        return;
    }
    fuzz::check(aside.size() == 1, "a file gone from its place is in the one set-aside folder");
    fuzz::check(libraryBytes(aside.front() / file.filename()) == bytes, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietLog();
    static const fuzz::ScratchFolder scratch;
    static int count = 0;
    // A folder per input: set-aside folders are named by the second.
    const fs::path home = scratch.path() / std::to_string(++count);
    const fs::path store = home / "Corvane.store";
    const fs::path wal = home / "Corvane.store-wal";
    const fs::path backups = home / "Backups";
    fs::create_directories(home);

    fuzz::FuzzInput input(data, size);
    const std::uint8_t layout = input.byte();
    const bool withLog = layout & 1;
    const bool withLibrary = !(layout & 2);
    const std::string logBytes(withLog ? input.text() : std::string_view());
    const std::string bytes(input.rest());
    if (withLibrary)
        writeLibraryFile(store, bytes);
    if (withLog)
        writeLibraryFile(wal, logBytes);

    StoreStartup::pendingAlerts().clear();
    const std::optional<fs::path> opened = StoreStartup::prepare(store, backups);
    fuzz::check(!opened || *opened == store, "the start-up opens the library at its own place or none");

    const std::vector<fs::path> aside = setAsideFolders(backups);
    fuzz::check(aside.size() <= 1, "one launch sets aside at most once");
    if (withLibrary)
        checkKept(store, bytes, aside, "every byte of the library is kept");
    if (withLog)
        checkKept(wal, logBytes, aside, "every byte of the library's log is kept");
    if (!aside.empty())
        fuzz::check(!StoreStartup::pendingAlerts().empty(), "a library set aside is told");

    fs::remove_all(home);
    return 0;
}
