/*
 * Tests how dropped files and folders are turned into hand history imports. The first tests call
 * the listing directly on files made in a temporary folder: which names count, in what order, and
 * how a failed listing differs from an empty one. The last test follows the whole path, from the
 * drop's data through a listing on a worker to a post on the command bus, and has to settle the
 * worker before it can see the post.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/DroppedFiles.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/OneWorkerExecutor.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace droppedfilestests {

class DroppedFilesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // Creates missing parent folders first, since opening a file for writing does not. Returns the
    // full path, so a case can create a file and name it in one expression.
    QString file(const QString& relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("hand");
        return path;
    }
    QString folder(const QString& relative)
    {
        QDir().mkpath(dir.filePath(relative));
        return dir.filePath(relative);
    }
    static std::vector<QString> names(const std::optional<std::vector<QUrl>>& files)
    {
        std::vector<QString> listed;
        // A failed listing and an empty one both come out empty here, so a test that cares about
        // the difference must check the optional itself.
        for (const QUrl& url : files.value_or(std::vector<QUrl>{}))
            listed.push_back(url.fileName());
        return listed;
    }

    QTemporaryDir dir;
};

TEST_F(DroppedFilesTest, AFolderListsItsOwnTextFilesInNameOrder)
{
    // Numbers in names are compared by value and case is ignored, so h2 comes before h10 and H1
    // goes first. The hidden file, the other suffix and the file in the subfolder must not be
    // listed.
    for (const QString& name : {u"h10.txt"_s, u"H1.txt"_s, u"h2.txt"_s, u".x.txt"_s, u"a.crange"_s, u"sub/y.txt"_s})
        file(u"exports/"_s + name);
    // A folder with a matching name must be left out too.
    QDir().mkpath(dir.filePath(u"exports/folder.txt"_s));
    const QUrl exports = QUrl::fromLocalFile(dir.filePath(u"exports"_s));
    EXPECT_TRUE(isFolder(exports));
    EXPECT_EQ(names(handHistoryFiles(exports)), (std::vector{u"H1.txt"_s, u"h2.txt"_s, u"h10.txt"_s}));
}

TEST_F(DroppedFilesTest, AFileIsItsOwnListWhenItIsAHandHistory)
{
    const QString pipe = folder(u"pipes"_s) + u"/x.txt"_s;
    // The folder has to exist before the pipe can be made in it, which the line above sees to.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        QUrl url;
        std::vector<QString> listed;
    };
    // In the last case the comma operator creates the file first and then yields the folder: a.txt
    // lies two levels down, so the list for "deep" is empty. Files that do not qualify give an
    // empty list, not a missing one.
    const std::vector<Case> cases{
        {QUrl::fromLocalFile(file(u"Export.TXT"_s)), {u"Export.TXT"_s}},
        {QUrl::fromLocalFile(file(u"range.crange"_s)), {}},
        {QUrl::fromLocalFile(file(u"picture.png"_s)), {}},
        {QUrl(u"https://example.com/x.txt"_s), {}},
        // Listing reads nothing: the reader turns a pipe away later.
        {QUrl::fromLocalFile(pipe), {u"x.txt"_s}},
        {QUrl::fromLocalFile(folder(u"pipes"_s)), {u"x.txt"_s}},
        {QUrl::fromLocalFile((file(u"deep/inner/a.txt"_s), folder(u"deep"_s))), {}},
    };
    for (const Case& c : cases) {
        const auto files = handHistoryFiles(c.url);
        ASSERT_TRUE(files) << c.url.toString().toStdString();
        EXPECT_EQ(names(files), c.listed) << c.url.toString().toStdString();
    }
    // The check goes by the name alone, so a path that does not exist still passes, whereas a
    // folder has to be there.
    EXPECT_TRUE(isHandHistoryFile(QUrl::fromLocalFile(dir.filePath(u"missing.txt"_s))));
    EXPECT_FALSE(isFolder(QUrl::fromLocalFile(dir.filePath(u"missing"_s))));
}

TEST_F(DroppedFilesTest, AFolderThatCannotBeListedGivesNoListAndNoPost)
{
    const QUrl locked = QUrl::fromLocalFile((file(u"locked/a.txt"_s), folder(u"locked"_s)));
    // A listing passed in that always fails, so the refusal does not depend on file permissions,
    // which a privileged user could bypass.
    const FolderListing refused = [](const std::filesystem::path&) {
        return std::optional<std::vector<FolderEntry>>();
    };
    EXPECT_EQ(handHistoryFiles(locked, refused), std::nullopt);
    // An empty folder was listed successfully and gives an empty list, unlike the refusal above.
    EXPECT_EQ(handHistoryFiles(QUrl::fromLocalFile(folder(u"empty"_s))), std::vector<QUrl>{});
}

TEST_F(DroppedFilesTest, ADroppedFolderOfExportsIsPostedOnceOnALaterTurnAsDropped)
{
    test::OneWorkerExecutor worker;
    CommandBus bus;
    std::vector<QUrl> posted;
    QObject listener;
    bus.listen(Command::importHandHistory, &listener,
               [&posted](const QVariant& url) { posted.push_back(url.toUrl()); });
    const DropRoute route{worker.executor(), [&bus](const QUrl& url) { postHandHistoryImport(bus, url); }};

    const QUrl exports =
        QUrl::fromLocalFile((file(u"exports/a.txt"_s), file(u"exports/b.txt"_s), folder(u"exports"_s)));
    QMimeData data;
    // The web link comes first and must be passed over in favour of the folder behind it.
    data.setUrls({QUrl(u"https://example.com/x.txt"_s), exports});
    EXPECT_TRUE(handleDroppedItem(data, route));
    // The drop is accepted at once, but nothing is posted until the worker has listed the folder
    // and settled. The folder is then posted as one URL, not one for each file in it.
    EXPECT_TRUE(posted.empty());
    ASSERT_TRUE(worker.settle());
    EXPECT_EQ(posted, std::vector<QUrl>{exports});

    // Three drops that must post nothing: no URL, a folder without exports, and a path given as
    // plain text, which is refused outright. After settling, the count is still the 1 from before.
    handleDroppedURLs(std::nullopt, route);
    handleDroppedURLs(QUrl::fromLocalFile(folder(u"nothing"_s)), route);
    QMimeData text;
    text.setText(exports.toLocalFile());
    EXPECT_FALSE(handleDroppedItem(text, route));
    ASSERT_TRUE(worker.settle());
    EXPECT_EQ(posted.size(), 1u);
}

} // namespace droppedfilestests
