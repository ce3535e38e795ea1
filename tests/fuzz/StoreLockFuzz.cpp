// The single-instance lock file as another run, another program or a hand edit leaves it: the
// first byte says what stands at the lock's path (nothing, a file, a folder, a link to a file
// beside it, a link that leads nowhere, a pipe) and whether the library's folder is yet to be
// made, then come the library's name and the lock file's bytes. A claim takes the lock or says
// why not and never waits; a held lock refuses a second claim until it is released; the lock
// file is never written and no link is followed; nothing else on disk is made or changed.
#include "CorvanePersistence/startup/StoreLock.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTree.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

enum class AtLock { nothing, file, folder, linkToFile, danglingLink, pipe };

std::unique_ptr<StoreLock> acquired(StoreLock::Outcome outcome)
{
    auto* lock = std::get_if<std::unique_ptr<StoreLock>>(&outcome);
    return lock ? std::move(*lock) : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path home = fuzz::inputFolder();
    const fs::path beside = home / "beside";
    fs::create_directories(beside);
    std::ofstream(beside / "target", std::ios::binary) << "kept";

    fuzz::FuzzInput input(data, size);
    const std::uint8_t layout = input.byte();
    const auto atLock = AtLock(layout % 6);
    const bool folderToMake = layout & 0x08;
    const std::string name = fuzz::entryName(input.text(), "Corvane.store");
    const std::string bytes(input.rest());
    const fs::path folder = folderToMake ? home / "made" / "library" : home / "library";
    const fs::path store = folder / name;
    const fs::path lock = StoreLock::lockURL(store);
    fuzz::check(lock.parent_path() == folder && lock.filename().string() == name + ".lock",
                "the lock lies beside the library, named after it");
    const bool fits = lock.filename().string().size() <= 255;
    if (!folderToMake) {
        fs::create_directories(folder);
        if (fits) {
            switch (atLock) {
            case AtLock::nothing: break;
            case AtLock::file: std::ofstream(lock, std::ios::binary) << bytes; break;
            case AtLock::folder: fs::create_directory(lock); break;
            case AtLock::linkToFile: fs::create_symlink(beside / "target", lock); break;
            case AtLock::danglingLink: fs::create_symlink(beside / "made-through-the-link", lock); break;
            case AtLock::pipe: ::mkfifo(lock.c_str(), 0600); break;
            }
        }
    }
    const AtLock present = folderToMake || !fits ? AtLock::nothing : atLock;
    const fuzz::TreeSnapshot before(home);

    std::unique_ptr<StoreLock> held = acquired(StoreLock::claim(store));
    const bool takes = fits && (present == AtLock::nothing || present == AtLock::file || present == AtLock::pipe);
    fuzz::check(bool(held) == takes, "the lock is taken exactly where a file of its own can stand");
    if (!takes) {
        const auto outcome = StoreLock::claim(store);
        const auto* unavailable = std::get_if<StoreLock::Unavailable>(&outcome);
        fuzz::check(unavailable && unavailable->reason.starts_with("could not open " + lock.string() + " \u2014 "),
                    "a lock that cannot be opened says which file and why");
    } else {
        fuzz::check(held->isHeld() && held->url() == lock, "a taken lock is held on its own file");
        fuzz::check(std::holds_alternative<StoreLock::Busy>(StoreLock::claim(store)),
                    "a held lock refuses a second claim");
        held->release();
        fuzz::check(!held->isHeld(), "a released lock is no longer held");
        held = acquired(StoreLock::claim(store));
        fuzz::check(held && held->isHeld(), "a released lock can be taken again");
        held.reset();
    }

    std::error_code error;
    fuzz::check(!fs::exists(fs::symlink_status(store, error)), "the library itself is never made");
    fuzz::check(!fs::exists(fs::symlink_status(beside / "made-through-the-link", error)), "no link is followed");
    if (present == AtLock::file)
        fuzz::check(fuzz::TreeSnapshot(home) == before, "the lock file is never written");
    if (takes && present == AtLock::nothing)
        fuzz::check(fs::is_regular_file(fs::symlink_status(lock, error)) && fs::file_size(lock, error) == 0,
                    "a new lock file is empty");
    fuzz::check(fuzz::TreeSnapshot(home).without({lock, folder, folder.parent_path()}) ==
                    before.without({lock, folder, folder.parent_path()}),
                "nothing but the lock file and its folder is made or changed");

    fs::remove_all(home, error);
    return 0;
}
