/*
 * Checks the drop area for hand histories on its own, without a start page. A drop is accepted or
 * refused at once, while the dropped path is looked into on a worker, and the URL to import is
 * posted afterwards. Tests therefore drop first, settle the worker, and only then read the
 * recorded URLs.
 */
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/home/HomeDropZone.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/OneWorkerExecutor.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homedropzonetests {

class HomeDropZoneTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Created before the zone, which is handed the worker's executor.
        worker = std::make_unique<test::OneWorkerExecutor>();
        zone = std::make_unique<HomeDropZone>(
            DropRoute{worker->executor(), [this](const QUrl& url) { imported.push_back(url); }}, theme);
        zone->resize(280, 60);
        zone->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(zone.get()));
    }
    void TearDown() override
    {
        // The zone goes first because its route uses the worker's executor.
        zone.reset();
        worker.reset();
        GuiTest::TearDown();
    }

    // Creates missing parent folders and returns the full path. The file is closed, and its text
    // written out, when the QFile goes out of scope.
    QString file(const QString& relative, const QByteArray& text = "hand")
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        return path;
    }
    QString folder(const QString& relative)
    {
        QDir().mkpath(dir.filePath(relative));
        return dir.filePath(relative);
    }

    // A drop of the data at the zone's middle, as the platform sends it; whether it was taken.
    bool drop(QMimeData& data)
    {
        const QPointF at = QRectF(zone->rect()).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(zone.get(), &enter);
        // A refused enter ends the attempt, since a platform sends no drop to a target that turned
        // the drag down.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        // Cleared by hand, so a true answer can come only from the zone's own handler.
        dropped.setAccepted(false);
        QCoreApplication::sendEvent(zone.get(), &dropped);
        return dropped.isAccepted();
    }
    // Runs the event loop until the listing of every drop so far has come back.
    void settleDrops() { ASSERT_TRUE(worker->settle()); }

    Theme theme{ThemeMode::light};
    QTemporaryDir dir;
    std::unique_ptr<test::OneWorkerExecutor> worker;
    std::unique_ptr<HomeDropZone> zone;
    std::vector<QUrl> imported;
};

// Drops a list with several URLs and then a folder; the recorded list grows over both.
TEST_F(HomeDropZoneTest, ADropPostsTheDroppedURLOnALaterTurn)
{
    const QUrl text = QUrl::fromLocalFile(file(u"hands.txt"_s));
    QMimeData data;
    // The web address is passed over, the first local file is taken and the one after it ignored.
    data.setUrls({QUrl(u"https://example.com/a.txt"_s), text, QUrl::fromLocalFile(file(u"other.txt"_s))});
    ASSERT_TRUE(drop(data));
    // Still empty right after the drop, as nothing is posted until the event loop runs again.
    EXPECT_TRUE(imported.empty());
    settleDrops();
    EXPECT_EQ(imported, std::vector<QUrl>{text});

    // The comma expression writes a file into the folder first and then yields the folder's path,
    // so the folder has something to import.
    const QUrl folderUrl = QUrl::fromLocalFile((file(u"export/a.txt"_s), folder(u"export"_s)));
    QMimeData folderData;
    folderData.setUrls({folderUrl});
    ASSERT_TRUE(drop(folderData));
    settleDrops();
    EXPECT_EQ(imported, (std::vector<QUrl>{text, folderUrl}));
}

// Separates two outcomes: data without a file is refused on entry, while a file that can't be
// imported is accepted and then comes to nothing.
TEST_F(HomeDropZoneTest, ADropWithoutAFileIsRefusedAndOneWithNothingToReadPostsNothing)
{
    QMimeData textOnly;
    // A path given as plain text does not count as a file.
    textOnly.setText(u"/tmp/hands.txt"_s);
    EXPECT_FALSE(drop(textOnly));
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_FALSE(drop(image));

    // Only the first file counts, though a later one is a hand history.
    QMimeData rangeFirst;
    rangeFirst.setUrls({QUrl::fromLocalFile(file(u"r.crange"_s)), QUrl::fromLocalFile(file(u"h.txt"_s))});
    EXPECT_TRUE(drop(rangeFirst));
    QMimeData nested;
    // The text file lies one folder further down, where the listing doesn't find it.
    nested.setUrls({QUrl::fromLocalFile((file(u"deep/inner/a.txt"_s), folder(u"deep"_s)))});
    EXPECT_TRUE(drop(nested));
    // Waits for both listings, or the list would be empty simply because they had not finished.
    settleDrops();
    EXPECT_TRUE(imported.empty());
}

TEST_F(HomeDropZoneTest, ReadsItsTwoLines)
{
    EXPECT_EQ(zone->title()->name(), u"Drop hand histories here"_s);
    EXPECT_EQ(zone->subtitle()->name(), u"GG Poker · .txt or a folder"_s);
    EXPECT_TRUE(zone->acceptDrops());
}

} // namespace homedropzonetests
