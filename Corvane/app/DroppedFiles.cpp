/*
 * Decides what a dropped or chosen URL yields for hand-history import, and carries a drop from the
 * calling thread to the pool and back. handleDroppedItem reads the mime data before it returns;
 * its background task runs handleDroppedURLs, which lists through handHistoryFiles and queues the
 * post on the main thread. The listing only decides whether to post: the post carries the dropped
 * URL, not the files found.
 */
#include "Corvane/app/DroppedFiles.h"

#include "Corvane/app/CommandBus.h"
#include "CorvaneCore/base/Executor.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <system_error>

namespace corvane {

namespace {

std::filesystem::path localPath(const QUrl& url)
{
    return std::filesystem::path(url.toLocalFile().toStdString());
}

bool hasTextExtension(const QString& name)
{
    return QFileInfo(name).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QUrl> firstFileURLProvider(const QMimeData& data)
{
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            return url;
    return std::nullopt;
}

bool isHandHistoryFile(const QUrl& url)
{
    return url.isLocalFile() && hasTextExtension(url.fileName());
}

bool isFolder(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    // The error-code overload reports a failed test as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(localPath(url), error);
}

std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return std::nullopt;
    std::vector<FolderEntry> listed;
    for (const std::filesystem::directory_entry& entry : entries) {
        // Each entry has its own error, so one whose kind cannot be read is listed as a non-folder
        // and does not end the listing.
        std::error_code kindError;
        const bool folderEntry = entry.is_directory(kindError);
        listed.push_back({entry.path(), folderEntry && !kindError});
    }
    return listed;
}

std::optional<std::vector<QUrl>> handHistoryFiles(const QUrl& url, const FolderListing& list)
{
    // A URL that is not a folder gives itself or an empty list, which leaves nullopt to mean a
    // folder that could not be listed.
    if (!isFolder(url))
        return isHandHistoryFile(url) ? std::vector{url} : std::vector<QUrl>{};
    const std::optional<std::vector<FolderEntry>> entries = list(localPath(url));
    if (!entries)
        return std::nullopt;
    std::vector<QUrl> files;
    for (const FolderEntry& entry : *entries) {
        const QString name = QString::fromStdString(entry.path.filename().string());
        if (entry.isFolder || name.startsWith(QLatin1Char('.')) || !hasTextExtension(name))
            continue;
        files.push_back(QUrl::fromLocalFile(QString::fromStdString(entry.path.string())));
    }
    // A fixed locale, so the order is the same on every desktop.
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
    // Digit runs compare by value, so "hand2.txt" sorts before "hand10.txt".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::stable_sort(
        files, [&collator](const QUrl& a, const QUrl& b) { return collator.compare(a.fileName(), b.fileName()) < 0; });
    return files;
}

void postHandHistoryImport(CommandBus& bus, const QUrl& url)
{
    bus.post(Command::importHandHistory, url);
}

bool handleDroppedItem(const QMimeData& data, const DropRoute& route)
{
    std::optional<QUrl> url = firstFileURLProvider(data);
    if (!url)
        return false;
    // The task holds its own copies of the URL and the route, since both parameters may be gone
    // when it runs. The route's executor is still a reference and must outlive the task.
    route.executor.runInBackground([url = std::move(url), route] { handleDroppedURLs(url, route); });
    return true;
}

void handleDroppedURLs(const std::optional<QUrl>& url, const DropRoute& route)
{
    if (!url)
        return;
    const std::optional<std::vector<QUrl>> files = handHistoryFiles(*url);
    if (!files || files->empty())
        return;
    route.executor.postToMain([post = route.post, dropped = *url] {
        if (post)
            post(dropped);
    });
}

} // namespace corvane
