// The import's read of what a drop or a choice names on disk: the input lays out a folder of up
// to eight entries (text files, folders, pipes, links, files past the size limit), each its kind
// byte, its name and its bytes; the rest is one more export. The folder read takes exactly the
// hand-history files the listing gives, each file read tells a summary from an export as the
// readers do and turns away what is no regular file or is too large, and nothing on disk is
// made, changed or removed, inside the folder or beside it.
#include "Corvane/app/DroppedFiles.h"
#include "Corvane/hands/HHImportBatch.h"
#include "CorvaneCore/base/Utf8.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHSummaryParser.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTree.h"

#include <QUrl>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace corvane;
namespace fs = std::filesystem;
using Read = HHImportBatch::Read;

namespace {

// What a read of an entry must give, from what the target put there.
struct Expected {
    std::optional<Read::Refusal> refusal;
    std::string bytes; // the text, when there is no refusal
};

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        std::abort();
}

Expected expectedFor(const std::string& bytes)
{
    if (!Utf8::isWellFormed(bytes))
        return {Read::Refusal::notText, {}};
    return {std::nullopt, bytes};
}

// Not hidden, and "txt" after its last full stop in any letter case.
bool isHandHistoryName(const std::string& name)
{
    if (name.starts_with('.') || name.size() < 5)
        return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return suffix == ".txt";
}

void checkRead(const Read& read, const std::string& name, const Expected& expected)
{
    fuzz::check(read.fileName == name, "a read carries its file's own name");
    if (expected.refusal) {
        fuzz::check(!read.parse && !read.summary, "a file turned away gives no text");
        fuzz::check(read.refusal == *expected.refusal, "a file is turned away for its own reason");
        return;
    }
    if (auto summary = HHSummaryParser::parse(expected.bytes)) {
        fuzz::check(read.kind == Read::Kind::summary && read.summary == summary, "a summary reads as one");
        return;
    }
    fuzz::check(read.kind == Read::Kind::hands && read.parse == HHParser::parse(expected.bytes),
                "an export reads as the parser reads its text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path home = fuzz::inputFolder();
    const fs::path folder = home / "drop";
    const fs::path beside = home / "beside";
    fs::create_directories(folder);
    fs::create_directories(beside);
    writeFile(beside / "kept.txt", "Hand #1: kept beside the drop");

    fuzz::FuzzInput input(data, size);
    std::map<std::string, Expected> expected; // by name, for what a read through the folder gives
    std::vector<std::string> names;
    std::set<std::string> listable; // what the folder read should take
    const int entries = input.byte() % 9;
    for (int i = 0; i < entries; ++i) {
        const std::uint8_t kind = input.byte();
        // Names are UTF-8, as the file URLs of a drop carry them.
        std::string name = fuzz::entryName(input.text(), "entry" + std::to_string(i));
        if (!Utf8::isWellFormed(name))
            name = "entry" + std::to_string(i);
        if (kind & 0x80)
            name += ".txt";
        const std::string bytes(input.text());
        if (name.size() > 255 || expected.contains(name))
            continue;
        const fs::path path = folder / name;
        switch (kind % 6) {
        case 0:
            writeFile(path, bytes);
            expected[name] = expectedFor(bytes);
            break;
        case 1:
            fs::create_directory(path);
            writeFile(path / "inside.txt", bytes);
            expected[name] = {Read::Refusal::notRegularFile, {}};
            break;
        case 2:
            if (::mkfifo(path.c_str(), 0600) != 0)
                continue;
            expected[name] = {Read::Refusal::notRegularFile, {}};
            break;
        case 3: {
            // One byte past the limit or more, told by its size alone: the file is sparse.
            writeFile(path, bytes);
            if (::truncate(path.c_str(), HHImportBatch::readLimitBytes + 1 + (kind >> 3 & 7)) != 0)
                std::abort();
            expected[name] = {Read::Refusal::tooLarge, {}};
            break;
        }
        case 4:
            // A link out of the folder is read where it leads, and changes nothing there.
            fs::create_symlink(beside / "kept.txt", path);
            expected[name] = expectedFor("Hand #1: kept beside the drop");
            break;
        default:
            // A link that leads nowhere reads as nothing there.
            fs::create_symlink(beside / name, path);
            expected[name] = {Read::Refusal::missing, {}};
            break;
        }
        names.push_back(name);
        if (kind % 6 != 1 && isHandHistoryName(name))
            listable.insert(name);
    }
    const std::string rest(input.rest());
    if (!expected.contains("export.txt")) {
        writeFile(folder / "export.txt", rest);
        expected["export.txt"] = expectedFor(rest);
        names.push_back("export.txt");
        listable.insert("export.txt");
    }

    const fuzz::TreeSnapshot before(home);
    const std::optional<std::vector<QUrl>> listed =
        handHistoryFiles(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    fuzz::check(listed.has_value(), "a folder of the input can be listed");
    fuzz::check(listed->size() == listable.size(), "every hand-history file of the folder is listed");
    const std::optional<std::vector<Read>> reads = HHImportBatch::readFolder(folder);
    fuzz::check(reads && reads->size() == listed->size(), "the folder read takes each listed file once");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < listed->size(); ++i) {
        const std::string name = (*listed)[i].fileName().toStdString();
        fuzz::check(listable.contains(name) && seen.insert(name).second,
                    "only the folder's own hand-history files are listed, each once");
        checkRead((*reads)[i], name, expected[name]);
    }
    for (const std::string& name : names)
        checkRead(HHImportBatch::readFile(folder / name), name, expected[name]);
    fuzz::check(!HHImportBatch::readFolder(folder / "export.txt"), "a file is no folder to read");
    fuzz::check(fs::exists(beside / "kept.txt") && fuzz::TreeSnapshot(home) == before,
                "reading changes nothing on disk");

    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
