#include "tests/Corvane/spots/SpotStoreTestSupport.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/home/StartPage.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace startpagetests {

const StoreDate tuesday = StoreDate(std::chrono::sys_days(std::chrono::year(2025) / 3 / 11)) + 15h;

// The page in a window of its own whose workspace context the test sets, on a store of the
// test's own; every spot it opens is noted.
class StartPageTest : public spotstoretest::SpotStoreTest {
protected:
    void SetUp() override
    {
        SpotStoreTest::SetUp();
        root = std::make_unique<QWidget>();
        context = new WorkspaceContext(root.get());
        HomeCallbacks callbacks;
        callbacks.onOpenSpot = [this](const HomeCallbacks::Spot& spot) { opened.push_back(spot->id()); };
        page = new StartPage({*store, theme, std::move(callbacks)}, root.get());
        auto* layout = new QVBoxLayout(root.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        root->resize(900, 560);
        root->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }
    void TearDown() override
    {
        root.reset();
        SpotStoreTest::TearDown();
    }

    // Four spots, newest first: two named ones, one with markup in its name, an untitled draft
    // and one whose name is long.
    std::vector<std::shared_ptr<SpotModel>> storeFourSpots()
    {
        std::vector<std::shared_ptr<SpotModel>> spots{
            storedSpotAt("BTN vs BB single-raised pot, K72 rainbow", tuesday),
            storedSpotAt("3-bet pot <b>QJ</b> on A-high boards", tuesday - 26h),
            storedSpotAt("", tuesday - 24h * 9, true),
            storedSpotAt("SB squeeze against two callers, deep stacks, where the flop comes low and connected",
                   tuesday - 24h * 40),
        };
        store->refresh();
        QCoreApplication::processEvents();
        return spots;
    }

    QAbstractItemView& list() const { return *page->spotList(); }

    void settle() const { QCoreApplication::processEvents(); }

    static QImage renderOf(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        widget.render(&image);
        return image;
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> root;
    WorkspaceContext* context = nullptr;
    StartPage* page = nullptr;
    std::vector<Uuid> opened;
};

TEST_F(StartPageTest, OpensTheSpotOfARowOnDoubleClickReturnOrEnter)
{
    const auto spots = storeFourSpots();
    enum class Input { doubleClick, returnKey, enterKey };
    for (const auto& [input, row] : {std::pair{Input::doubleClick, 1}, std::pair{Input::returnKey, 2},
                                     std::pair{Input::enterKey, 0}}) {
        SCOPED_TRACE(row);
        opened.clear();
        const QModelIndex index = list().model()->index(row, 0);
        if (input == Input::doubleClick) {
            // As the desktop sends it: the first click, then the second as a double-click.
            const QPoint centre = list().visualRect(index).center();
            QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, centre);
        } else {
            list().setFocus();
            list().setCurrentIndex(index);
            QTest::keyClick(&list(), input == Input::returnKey ? Qt::Key_Return : Qt::Key_Enter);
        }
        EXPECT_EQ(opened, std::vector<Uuid>{spots[std::size_t(row)]->id()});
    }
}

TEST_F(StartPageTest, ShowsTheEmptyLineOnlyWhileTheLibraryIsReadAndHoldsNoSpots)
{
    EXPECT_TRUE(page->emptyLine()->isVisible());
    EXPECT_FALSE(list().isVisible());

    storedSpotAt("Flop", tuesday);
    store->refresh();
    EXPECT_FALSE(page->emptyLine()->isVisible());
    EXPECT_TRUE(list().isVisible());

    ASSERT_TRUE(store->deleteSpot(*store->recents().front()));
    EXPECT_TRUE(page->emptyLine()->isVisible());

    // An unreadable library says nothing about its spots here; the alert band tells why.
    failFetches = true;
    store->refresh();
    ASSERT_TRUE(store->recentsUnreadable());
    EXPECT_FALSE(page->emptyLine()->isVisible());
    EXPECT_FALSE(list().isVisible());
}

TEST_F(StartPageTest, RowsGrowWithTheWorkspaceScale)
{
    storeFourSpots();
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        context->setScale(scale);
        settle();
        const QRect first = list().visualRect(list().model()->index(0, 0));
        EXPECT_EQ(first.height(), std::lround(40 * scale));
        // The list is as tall as its rows.
        EXPECT_EQ(list().visualRect(list().model()->index(3, 0)).bottom() + 1, list().viewport()->height());
    }
}

TEST_F(StartPageTest, TheListAndItsRowsAreNamedForAssistiveTechnology)
{
    storeFourSpots();
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(&list());
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text(QAccessible::Name), u"Recent spots"_s);
    ASSERT_EQ(named->childCount(), 4);
    EXPECT_EQ(named->child(0)->text(QAccessible::Name), u"BTN vs BB single-raised pot, K72 rainbow"_s);
    EXPECT_EQ(named->child(2)->text(QAccessible::Name), u"Untitled"_s);
}

TEST_F(StartPageTest, RendersInLightAndDarkAtTwoScales)
{
    const ApplicationPalette palette(theme);
    storeFourSpots();
    list().setFocus();
    list().setCurrentIndex(list().model()->index(1, 0));
    const QString folder = QStringLiteral(CORVANE_RENDER_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}}) {
        theme.setMode(mode);
        for (const double scale : {1.0, 1.5}) {
            context->setScale(scale);
            root->resize(QSize(900, 560) * scale);
            settle();
            const QString file = folder + u"/home-start-page-%1-%2x.png"_s.arg(name).arg(scale);
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(renderOf(*root).save(file));
        }
    }
    // A library longer than the window scrolls inside its card, which ends above the page's edge.
    theme.setMode(ThemeMode::dark);
    context->setScale(1);
    root->resize(900, 560);
    for (int i = 0; i < 30; ++i)
        storedSpotAt("Spot " + std::to_string(i), tuesday - 24h * (50 + i), i % 4 == 0);
    store->refresh();
    settle();
    EXPECT_TRUE(list().verticalScrollBar()->isVisible());
    const QWidget& card = *list().parentWidget();
    EXPECT_EQ(card.mapTo(page, QPoint(0, card.height())).y(), page->height() - 24);
    EXPECT_TRUE(renderOf(*root).save(folder + u"/home-start-page-long-dark.png"_s));

    // The empty library.
    for (const auto& spot : std::vector(store->recents()))
        ASSERT_TRUE(store->deleteSpot(*spot));
    theme.setMode(ThemeMode::light);
    settle();
    EXPECT_TRUE(renderOf(*root).save(folder + u"/home-start-page-empty.png"_s));
}

} // namespace startpagetests
