// What another program drops as files, and the folder listing a drop leads to: the input lays
// out up to eight entries of a folder (each a kind byte and a name) and ends with the drop's raw
// URL list. The drop takes its first local file URL and no other; a folder gives exactly its
// non-hidden hand-history files, in name order, from a real listing and from any listing at all;
// a drop posts the import once, with the URL as dropped, only when there is something to read;
// and nothing on disk is made, changed or removed.
#include "Corvane/app/DroppedFiles.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTree.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

bool isTaken(const FolderEntry& entry)
{
    const QString name = QString::fromStdString(entry.path.filename().string());
    return !entry.isFolder && !name.startsWith(u'.') &&
           QFileInfo(name).suffix().compare(u"txt", Qt::CaseInsensitive) == 0;
}

// The files a folder with these entries gives: each taken entry once, in name order.
void checkFiles(const std::vector<QUrl>& files, const std::vector<FolderEntry>& entries)
{
    std::vector<QString> taken;
    for (const FolderEntry& entry : entries)
        if (isTaken(entry))
            taken.push_back(QUrl::fromLocalFile(QString::fromStdString(entry.path.string())).fileName());
    fuzz::check(files.size() == taken.size(), "a folder gives each of its hand-history files");
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (std::size_t i = 0; i < files.size(); ++i) {
        fuzz::check(std::ranges::count(taken, files[i].fileName()) >= 1, "a folder gives only its own files");
        if (i > 0)
            fuzz::check(collator.compare(files[i - 1].fileName(), files[i].fileName()) <= 0, "in name order");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path home = fuzz::inputFolder();
    const fs::path folder = home / "drop";
    fs::create_directories(folder);

    fuzz::FuzzInput input(data, size);
    std::vector<FolderEntry> entries;
    const int wanted = input.byte() % 9;
    for (int i = 0; i < wanted; ++i) {
        const std::uint8_t kind = input.byte();
        std::string name = fuzz::entryName(input.text(), "entry" + std::to_string(i));
        if (kind & 0x80)
            name += ".txt";
        const fs::path path = folder / name;
        std::error_code error;
        if (name.size() > 255 || fs::exists(fs::symlink_status(path, error)))
            continue;
        const bool isFolder = kind & 1;
        if (isFolder)
            fs::create_directory(path);
        else
            std::ofstream(path, std::ios::binary) << "Hand #" << i;
        entries.push_back({path, isFolder});
    }
    const QByteArray payload(input.rest().data(), qsizetype(input.rest().size()));
    const QUrl folderURL = QUrl::fromLocalFile(QString::fromStdString(folder.string()));
    const fuzz::TreeSnapshot before(home);

    // Any listing at all, as the one the drop is given.
    const auto listed = handHistoryFiles(folderURL, [&](const fs::path& at) {
        fuzz::check(at == folder, "only the dropped folder is listed");
        return std::optional(entries);
    });
    fuzz::check(listed.has_value(), "a folder that lists gives its files");
    checkFiles(*listed, entries);
    fuzz::check(!handHistoryFiles(folderURL, [](const fs::path&) { return std::nullopt; }),
                "a folder that cannot be listed gives nothing");

    // The drop itself, as raw data and as the URLs of the folder and its entries.
    QMimeData raw;
    raw.setData(u"text/uri-list"_s, payload);
    const QList<QUrl> rawURLs = raw.urls();
    const auto firstLocal = std::ranges::find_if(rawURLs, [](const QUrl& url) { return url.isLocalFile(); });
    const std::optional<QUrl> first = firstFileURLProvider(raw);
    fuzz::check(first == (firstLocal == rawURLs.end() ? std::nullopt : std::optional(*firstLocal)),
                "a drop takes its first local file URL");

    InlineExecutor executor;
    for (const QUrl& url : {folderURL, QUrl::fromLocalFile(QString::fromStdString((folder / "none.txt").string()))}) {
        QMimeData drop;
        drop.setUrls({QUrl(u"https://example.invalid/x.txt"_s), url});
        std::vector<QUrl> posted;
        const bool taken = handleDroppedItem(drop, {executor, [&](const QUrl& dropped) { posted.push_back(dropped); }});
        fuzz::check(taken, "a drop with a local file URL is taken");
        const auto files = handHistoryFiles(url);
        fuzz::check(posted.size() == (files && !files->empty() ? 1u : 0u), "a drop posts once when it can be read");
        if (!posted.empty())
            fuzz::check(posted[0] == url, "the import gets the URL as dropped");
    }
    const auto real = handHistoryFiles(folderURL);
    fuzz::check(real.has_value(), "the dropped folder can be listed");
    checkFiles(*real, entries);
    fuzz::check(fuzz::TreeSnapshot(home) == before, "a drop changes nothing on disk");

    std::error_code ignored;
    fs::remove_all(home, ignored);
    return 0;
}
