/*
 * Sends drag and drop events to the start page's block column and checks which zones take a spot
 * or a file, which zone lights up and what is stored afterwards. A spot drag runs inside the
 * controller's dragSpot(), which holds the dragged id while a callback sends the events, so
 * highlights are checked in the callback and the results after it. The same events sent outside
 * dragSpot() stand for a drag from another program: files go to the import and text is refused.
 * The helpers turn folders, titles and rows into points in the viewport, which moves as rows come
 * and go, so points are worked out just before use.
 */
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeDropTargets.h"
#include "Corvane/views/home/HomeSpotEntry.h"
#include "tests/Corvane/views/home/StartPageViewTestSupport.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homedroptargetstests {

using startpageviewtest::StartPageTest;
using Section = HomeCardProbe::Section;

class HomeDropTargetsTest : public StartPageTest {
protected:
    void SetUp() override
    {
        StartPageTest::SetUp();
        // Records the URL of each import command, so a test can see what a file drop handed on.
        // Has to come after the base SetUp(), which provides the bus and the root.
        bus.listen(Command::importHandHistory, root.get(),
                   [this](const QVariant& url) { imports.push_back(url.toUrl()); });
    }

    // An item view gets its drag events on the viewport, so the points below are in viewport
    // coordinates as well.
    QWidget* viewport() const { return page->blockView()->viewport(); }

    // A point just inside the row's top left corner. The folder must have a row on the page, as
    // the lookup result is used unchecked.
    QPoint onFolder(const std::shared_ptr<FolderModel>& folder) const
    {
        return rowRect(folder->id())->topLeft() + QPoint(20, 10);
    }
    QPoint onTitle() const
    {
        const auto row = page->blockModel().firstRow(HomeBlock::Kind::allSpotsHeader);
        return page->blockView()->visualRect(page->blockModel().index(*row)).center();
    }
    QPoint onLoose(const std::shared_ptr<SpotModel>& spot) const
    {
        return rowRect(HomeCardProbe::Key{Section::allSpots, spot->id()})->center();
    }
    // Finds the first placeholder row, so tests that use it keep exactly one empty folder open.
    QPoint onPlaceholder() const
    {
        const auto row = page->blockModel().firstRow(HomeBlock::Kind::folderPlaceholder);
        return page->blockView()->visualRect(page->blockModel().index(*row)).center();
    }

    // A drag over a point, entering the column first; whether the zone there takes it.
    bool moveOver(const QPoint& at, const QMimeData& data)
    {
        // exchange() returns the old flag and sets it, so the first call of a drag sends the enter
        // event and answers from it, and later calls send moves.
        if (!std::exchange(entered, true)) {
            QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(viewport(), &enter);
            return enter.isAccepted();
        }
        QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport(), &move);
        return move.isAccepted();
    }
    // Sends an enter or move first, as a real drag would, and then the drop whatever the answer
    // was. The returned value is that of the drop alone.
    bool dropAt(const QPoint& at, const QMimeData& data)
    {
        moveOver(at, data);
        // The drop ends this drag, so the next one has to begin with an enter event again.
        entered = false;
        QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport(), &drop);
        return drop.isAccepted();
    }
    // When used inline as *textOf(...), the data lives to the end of the full expression, which
    // covers the events sent in it.
    static std::unique_ptr<QMimeData> textOf(const QString& text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    }
    static QString idText(const Uuid& id) { return QString::fromStdString(id.uuidString()).toUpper(); }

    // Drags the spot as its row does, running the drag's events while the page holds it.
    void dragging(const std::shared_ptr<SpotModel>& spot, const std::function<void()>& events)
    {
        // The last drag may have ended without a drop and left the flag set.
        entered = false;
        // Runs the events before it returns; the settles after it let the resulting changes reach
        // the page before a test looks at it.
        page->controller().dragSpot(spot->id(), events);
        settle();
        settle();
    }

    // Checked after a drag because a leftover dragged id would make the next drag from outside
    // look like one of a spot.
    void expectNoDragState() const
    {
        EXPECT_FALSE(page->controller().state().draggingSpotID);
        EXPECT_FALSE(page->controller().state().dropTarget);
    }

    std::vector<QUrl> imports;
    // Whether the current drag has already sent its enter event.
    bool entered = false;
};

// Drags from the open folder A over A and then B. The highlight must move with the pointer, and
// the drop must file the spot, open B and save both folders as open.
TEST_F(HomeDropTargetsTest, ASpotFromOneFolderOntoAnotherLightsOnlyItFilesOpensAndStoresIt)
{
    const auto spot = storedSpot("Turn probe");
    const auto a = folderWith("A", {spot});
    const auto b = folderWith("B", {});
    // B is left closed here, so its place in the open set further down can come only from the
    // drop.
    HomeFoldersQuery::saveOpenFolderIDs({a->id()}, *defaults);
    shown();
    const auto data = textOf(idText(spot->id()));
    bool taken = false;
    // Highlights exist during the drag only, so they are checked in here; the drop's answer is
    // carried out to be checked after the drag.
    dragging(spot, [&] {
        EXPECT_TRUE(moveOver(onFolder(a), *data));
        EXPECT_TRUE(page->controller().isDropHighlighted(DropRegion::folder(a->id())));
        EXPECT_TRUE(moveOver(onFolder(b), *data));
        EXPECT_TRUE(page->controller().isDropHighlighted(DropRegion::folder(b->id())));
        EXPECT_FALSE(page->controller().isDropHighlighted(DropRegion::folder(a->id())));
        taken = dropAt(onFolder(b), *data);
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(spot->folderID(), b->id());
    EXPECT_EQ(page->controller().state().openFolders, (std::set<Uuid>{a->id(), b->id()}));
    // The state on the page and the saved setting are checked separately, since the drop has to
    // change both.
    EXPECT_EQ(HomeFoldersQuery::loadOpenFolderIDs(*defaults), (std::set<Uuid>{a->id(), b->id()}));
    EXPECT_TRUE(page->blockModel().row(HomeCardProbe::Key{Section::allSpots, spot->id()}));
    EXPECT_EQ(page->controller().folderSpotCount(b->id()), 1);
    expectNoDragState();
}

// First files the loose spot through the placeholder, then takes one spot out on the title and the
// other on the loose list.
TEST_F(HomeDropTargetsTest, APlaceholderFilesIntoItsFolderAndTheTitleAndLooseListTakeASpotOut)
{
    const auto filed = storedSpot("Filed");
    const auto loose = storedSpot("Loose");
    const auto home = folderWith("Home", {filed});
    const auto empty = folderWith("Empty", {});
    HomeFoldersQuery::saveOpenFolderIDs({empty->id()}, *defaults);
    shown();
    dragging(loose, [&] { EXPECT_TRUE(dropAt(onPlaceholder(), *textOf(idText(loose->id())))); });
    EXPECT_EQ(loose->folderID(), empty->id());
    // The folder is no longer empty, so its placeholder row has gone.
    EXPECT_FALSE(page->blockModel().firstRow(HomeBlock::Kind::folderPlaceholder));
    expectNoDragState();

    // Out of a folder on the title, then on the loose list.
    struct Case {
        std::shared_ptr<SpotModel> spot;
        // A function and not a point, because the rows shift after a drop and the place has to be
        // worked out during the drag.
        std::function<QPoint()> where;
    };
    // Gives the loose list a row to aim at that is not the dragged spot.
    const auto other = storedSpot("Still loose");
    // The spot was stored after the page was shown, so the page needs a refresh to get its row.
    store->refresh();
    settle();
    for (const auto& [spot, where] :
         {Case{filed, [&] { return onTitle(); }}, Case{loose, [&] { return onLoose(other); }}}) {
        SCOPED_TRACE(spot->name());
        // Both spots must start out filed, or finding no folder afterwards would prove nothing.
        ASSERT_TRUE(spot->folderID());
        dragging(spot, [&, where = where] {
            const auto data = textOf(idText(spot->id()));
            EXPECT_TRUE(moveOver(where(), *data));
            // Takes the region from the zone under the point, so the same check serves the title
            // and the loose list.
            EXPECT_TRUE(page->controller().isDropHighlighted(page->dropTargets().zoneAt(where())->region));
            EXPECT_TRUE(dropAt(where(), *data));
        });
        EXPECT_FALSE(spot->folderID());
        expectNoDragState();
    }
    (void)home;
    // A loose spot there changes nothing.
    const int saves = this->saves;
    // The drop is still taken, but the spot has no folder to leave, so the count of saves must not
    // move. The plain name is the count from before, this->saves the live one.
    dragging(other, [&] { EXPECT_TRUE(dropAt(onTitle(), *textOf(idText(other->id())))); });
    EXPECT_EQ(this->saves, saves);
    expectNoDragState();
}

// Drops text that doesn't match the dragged spot, a draft, and a spot deleted in mid-drag. What
// counts is that nothing is saved or filed, so the answer of these drops is not checked.
TEST_F(HomeDropTargetsTest, TextThatIsNotTheDraggedSpotAGoneSpotOrADraftChangesNothing)
{
    const auto spot = storedSpot("Dragged");
    const auto bystander = storedSpot("Bystander");
    const auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    const auto folder = folderWith("Hands", {});
    shown();
    struct Case {
        std::string name;
        std::shared_ptr<SpotModel> dragged;
        QString text;
    };
    // The second case carries a valid id, but of a spot other than the one being dragged; the
    // draft case carries the draft's own id and must still change nothing.
    for (const auto& [name, dragged, text] :
         {Case{"not an id", spot, u"River spots"_s}, Case{"another spot", spot, idText(bystander->id())},
          Case{"a draft", draft, idText(draft->id())}, Case{"empty", spot, QString()}}) {
        SCOPED_TRACE(name);
        // A copy from before the drag that hides the fixture's counter; this->saves below reads
        // the current value.
        const int saves = this->saves;
        dragging(dragged, [&] { dropAt(onFolder(folder), *textOf(text)); });
        EXPECT_EQ(this->saves, saves);
        EXPECT_FALSE(spot->folderID());
        EXPECT_FALSE(draft->folderID());
        expectNoDragState();
    }
    // A spot deleted while it is dragged.
    const auto gone = storedSpot("Gone");
    store->refresh();
    settle();
    // The spot is deleted after the drag began and before the drop, so the text names an id the
    // store no longer has. The shared pointer keeps the object readable.
    dragging(gone, [&] {
        store->deleteSpot(*gone);
        dropAt(onFolder(folder), *textOf(idText(gone->id())));
    });
    EXPECT_EQ(page->controller().folderSpotCount(folder->id()), 0);
    expectNoDragState();
    // An empty drag is refused.
    QMimeData nothing;
    dragging(spot, [&] { EXPECT_FALSE(dropAt(onFolder(folder), nothing)); });
}

// Looks at both ends of a drag: the zones that would take a drop, and the flag by which a row may
// start one.
TEST_F(HomeDropTargetsTest, WithoutFoldersNothingTakesADropAndInSelectionModeNoRowDrags)
{
    const auto spot = storedSpot("Loose");
    storedSpot("Another");
    shown();
    auto& delegate = static_cast<HomeBlockDelegate&>(*page->blockView()->itemDelegate());
    EXPECT_FALSE(delegate.spotEntry().entry(spot->id(), true, false, false)->canDrag);
    // Starts the drag through the controller, past the flag just checked, so the refusals below
    // come from the zones themselves.
    dragging(spot, [&] {
        const auto data = textOf(idText(spot->id()));
        EXPECT_FALSE(moveOver(onTitle(), *data));
        EXPECT_FALSE(moveOver(onLoose(spot), *data));
        EXPECT_FALSE(dropAt(onLoose(spot), *data));
    });
    EXPECT_FALSE(page->dropTargets().zoneAt(onTitle()));

    // One folder is enough to make the loose spot draggable, and the page notices it without a
    // refresh.
    folderWith("Hands", {});
    settle();
    EXPECT_TRUE(delegate.spotEntry().entry(spot->id(), true, false, false)->canDrag);
    // Selection mode outweighs the folder: the flag goes back to false although a target still
    // exists.
    page->controller().enterSelectionMode();
    EXPECT_FALSE(delegate.spotEntry().entry(spot->id(), true, false, false)->canDrag);
    // A press and a move on the row start nothing.
    const QPoint at = onLoose(spot);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at);
    // Thirty pixels is beyond Qt's default drag distance, so a row that could drag would have
    // started here.
    QTest::mouseMove(viewport(), at + QPoint(30, 0));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at + QPoint(30, 0));
    EXPECT_FALSE(page->controller().state().draggingSpotID);
}

// Sends the events without dragSpot(), as a drag from another program arrives, and checks that it
// can't be mistaken for a spot drag.
TEST_F(HomeDropTargetsTest, AFileFromOutsideGoesToTheImportUnlitAndPlainTextIsRefused)
{
    const auto spot = storedSpot("Loose");
    const auto folder = folderWith("Hands", {});
    shown();
    QTemporaryDir dir;
    QFile file(dir.filePath(u"hands.txt"_s));
    // The file really exists on disk, though it is empty, and is closed before its URL is dropped.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file.fileName())});
    // File managers add the path as text too.
    files.setText(file.fileName());

    EXPECT_TRUE(moveOver(onFolder(folder), files));
    // The zone takes the file, but the folder doesn't light, since the file goes to the import and
    // not into the folder.
    EXPECT_FALSE(page->controller().isDropHighlighted(DropRegion::folder(folder->id())));
    EXPECT_TRUE(dropAt(onFolder(folder), files));
    // The import command comes after the drop has returned, so the test has to wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !imports.empty(); }));
    EXPECT_EQ(imports, std::vector<QUrl>{QUrl::fromLocalFile(file.fileName())});

    // This is the text that files a spot during a real spot drag; without a dragged spot in the
    // controller it is refused.
    EXPECT_FALSE(dropAt(onLoose(spot), *textOf(idText(spot->id())))) << "text from another program";
    settle();
    EXPECT_EQ(imports.size(), 1u);

    // A spot drag that ended elsewhere leaves the next file drop to the import.
    dragging(spot, [] {});
    EXPECT_TRUE(dropAt(onTitle(), files));
    EXPECT_TRUE(QTest::qWaitFor([&] { return imports.size() == 2; }));
    EXPECT_FALSE(spot->folderID());
}

// Saves sixteen pictures: four zones by two modes by two scales. They are not compared, so a
// failure means that a zone could not be rendered to its file.
TEST_F(HomeDropTargetsTest, RendersEachZoneLitLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    const auto dragged = storedSpot("Dragged over the zones");
    storedSpot("Another loose spot");
    const auto folder = folderWith("River spots", {storedSpot("Filed")});
    const auto empty = folderWith("Empty", {});
    // Opening the empty folder puts the placeholder row on the page, which one of the zones needs.
    HomeFoldersQuery::saveOpenFolderIDs({empty->id()}, *defaults);
    shown();
    const QString dirName = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(dirName));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            theme.setMode(mode);
            // The width follows the scale and is cut to a whole number: 1199 at 1.5 is 1798.5, so
            // 1798.
            resize(int(1199 * ws), ws);
            struct Zone {
                QString name;
                std::function<QPoint()> where;
            };
            for (const auto& [zone, where] :
                 {Zone{u"folder"_s, [&] { return onFolder(folder); }},
                  Zone{u"placeholder"_s, [&] { return onPlaceholder(); }}, Zone{u"title"_s, [&] { return onTitle(); }},
                  Zone{u"loose"_s, [&] { return onLoose(dragged); }}}) {
                // The picture has to be taken inside the callback, while the zone is still lit.
                page->controller().dragSpot(dragged->id(), [&, where = where, zone = zone] {
                    moveOver(where(), *textOf(idText(dragged->id())));
                    settle();
                    const QString file = dirName + u"/home-drop-%1-%2-%3x.png"_s.arg(zone, name).arg(ws);
                    SCOPED_TRACE(file.toStdString());
                    EXPECT_TRUE(renderOf(*root).save(file));
                    // Leaves instead of dropping, so the spot stays loose and the next zone starts
                    // from the same page.
                    QDragLeaveEvent leave;
                    QCoreApplication::sendEvent(viewport(), &leave);
                    // No drop follows to reset the flag, so it is cleared here and the next zone
                    // gets an enter event.
                    entered = false;
                });
                settle();
            }
        }
}

} // namespace homedroptargetstests
