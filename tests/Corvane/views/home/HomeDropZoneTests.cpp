#include "Corvane/views/home/HomeDropZone.h"

#include "Corvane/components/design/Theme.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homedropzonetests {

class HomeDropZoneTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        zone = std::make_unique<HomeDropZone>([this](const QUrl& url) { imported.push_back(url); }, theme);
        zone->resize(280, 60);
        zone->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(zone.get()));
    }
    void TearDown() override
    {
        zone.reset();
        GuiTest::TearDown();
    }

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
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        dropped.setAccepted(false);
        QCoreApplication::sendEvent(zone.get(), &dropped);
        return dropped.isAccepted();
    }

    Theme theme{ThemeMode::light};
    QTemporaryDir dir;
    std::unique_ptr<HomeDropZone> zone;
    std::vector<QUrl> imported;
};

TEST_F(HomeDropZoneTest, TextFilesAndFoldersHoldingThemCount)
{
    const QString pipe = dir.filePath(u"pipe/x.txt"_s);
    QDir().mkpath(QFileInfo(pipe).path());
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString linked = folder(u"linked"_s);
    QFile::link(file(u"elsewhere/target.txt"_s), linked + u"/link.txt"_s);
    struct Case {
        QString path;
        bool holds;
    };
    const std::vector<Case> cases{
        {file(u"x.txt"_s), true},
        {file(u"y.TXT"_s), true},
        {file(u"range.crange"_s), false},
        {file(u"picture.png"_s), false},
        {(file(u"mixed/a.txt"_s), file(u"mixed/b.png"_s), folder(u"mixed"_s)), true},
        {(file(u"deep/inner/a.txt"_s), folder(u"deep"_s)), false},
        {(file(u"none/a.png"_s), folder(u"none"_s)), false},
        {(file(u"hidden/.a.txt"_s), folder(u"hidden"_s)), false},
        {(folder(u"dirs/b.txt"_s), folder(u"dirs"_s)), false},
        {pipe, false},
        {QFileInfo(pipe).path(), false},
        {linked, true},
        {dir.filePath(u"missing.txt"_s), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeDropZone::holdsHandHistories(QUrl::fromLocalFile(c.path)), c.holds) << c.path.toStdString();
    EXPECT_FALSE(HomeDropZone::holdsHandHistories(QUrl(u"https://example.com/x.txt"_s)));
}

TEST_F(HomeDropZoneTest, ADropPostsTheDroppedURLOnTheNextTurn)
{
    const QUrl text = QUrl::fromLocalFile(file(u"hands.txt"_s));
    QMimeData data;
    data.setUrls({QUrl(u"https://example.com/a.txt"_s), text, QUrl::fromLocalFile(file(u"other.txt"_s))});
    ASSERT_TRUE(drop(data));
    EXPECT_TRUE(imported.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(imported, std::vector<QUrl>{text});

    const QUrl folderUrl = QUrl::fromLocalFile((file(u"export/a.txt"_s), folder(u"export"_s)));
    QMimeData folderData;
    folderData.setUrls({folderUrl});
    ASSERT_TRUE(drop(folderData));
    QCoreApplication::processEvents();
    EXPECT_EQ(imported.back(), folderUrl);
}

TEST_F(HomeDropZoneTest, DropsWithoutAHandHistoryAreRefused)
{
    QMimeData textOnly;
    textOnly.setText(u"/tmp/hands.txt"_s);
    EXPECT_FALSE(drop(textOnly));
    QMimeData rangeFile;
    rangeFile.setUrls({QUrl::fromLocalFile(file(u"r.crange"_s))});
    EXPECT_FALSE(drop(rangeFile));
    // Only the first file counts, though a later one is a hand history.
    QMimeData first;
    first.setUrls({QUrl::fromLocalFile(file(u"p.png"_s)), QUrl::fromLocalFile(file(u"h.txt"_s))});
    EXPECT_FALSE(drop(first));
    QCoreApplication::processEvents();
    EXPECT_TRUE(imported.empty());
}

TEST_F(HomeDropZoneTest, ReadsItsTwoLines)
{
    EXPECT_EQ(zone->title()->name(), u"Drop hand histories here"_s);
    EXPECT_EQ(zone->subtitle()->name(), u"GG Poker · .txt or a folder"_s);
    EXPECT_TRUE(zone->acceptDrops());
}

} // namespace homedropzonetests
