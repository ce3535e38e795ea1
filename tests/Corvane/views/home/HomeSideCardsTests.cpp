/*
 * Checks the ranges card and the hand histories card of Home's side column in a real, exposed
 * window. The fixture puts both cards under one root widget with a shared theme, and their
 * callbacks append to vectors, so a test can read back what a click did. Apart from one check of a
 * text function, the tests set content, let pending events run so that the layout settles, then
 * measure, click, audit or render. Scale comes from the workspace context under the same root.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/home/HomeDropZone.h"
#include "Corvane/views/home/HomeFittedName.h"
#include "Corvane/views/home/HomeSideCards.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>

using namespace corvane;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace homesidecardstests {

// 23:30 UTC on 5 March 2025. It lies so near midnight that a date label made an hour ahead of UTC
// would read Mar 6, while the tests expect Mar 5.
const StoreDate march5 = StoreDate(std::chrono::sys_days(std::chrono::year(2025) / 3 / 5)) + 23h + 30min;

// Only the last byte varies, so two ids are equal exactly when their `last` values are.
Uuid sideCardsId(std::uint8_t last)
{
    Uuid::Bytes bytes{};
    bytes[15] = last;
    return Uuid(bytes);
}

HomeHandHistories::Upload sideCardsUpload(std::string title, int hands, StoreDate importedAt)
{
    HomeHandHistories::Upload upload;
    // Must come before the next line, which moves the title away.
    upload.sourceFileName = title + ".txt";
    upload.gameTitle = std::move(title);
    // The same for every upload, so each title ends in Mar 5 whatever importedAt is.
    upload.handDate = march5;
    upload.importedAt = importedAt;
    upload.hands = hands;
    return upload;
}

// Both cards in a side column of a window whose scale and appearance the test sets.
class HomeSideCardsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Parent of the context and both cards, so deleting it deletes them too.
        root = std::make_unique<QWidget>();
        context = new WorkspaceContext(root.get());
        ranges = new HomeRangesCard([this](const Uuid& id) { picked.push_back(id); }, theme, root.get());
        hands = new HomeHandHistoriesCard(
            [this](const QString& text) { searched.push_back(text); },
            DropRoute{sideCardsExecutor, [this](const QUrl& url) { imported.push_back(url); }}, theme, root.get());
        auto* column = new QVBoxLayout(root.get());
        // Margins of 24 on both sides leave the cards 340 - 48 = 292 pixels at the first window
        // size.
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(24);
        column->addWidget(ranges);
        column->addWidget(hands);
        // Takes the spare height, so that the cards are not stretched to fill the window.
        column->addStretch(1);
        root->resize(340, 640);
        root->show();
        // Geometry is only worth measuring once the window is up; a failure here keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(root.get()));
    }
    void TearDown() override
    {
        // Goes first, while everything the cards' callbacks capture is still alive. The raw
        // pointers to the context and cards dangle from here on.
        root.reset();
        GuiTest::TearDown();
    }

    // Numbers the entries from 1: the third has id 3, the name "Range 3" and the value 2 * 1.5 =
    // 3. Ids are cut to one byte, so they repeat beyond 256 entries.
    static std::vector<HomeRangesCard::Entry> entries(std::size_t count)
    {
        std::vector<HomeRangesCard::Entry> list;
        for (std::size_t index = 0; index < count; ++index)
            list.push_back({sideCardsId(std::uint8_t(index + 1)), u"Range %1"_s.arg(index + 1), double(index) * 1.5});
        return list;
    }

    // Finds the tip a user would see at the point: starts at the child under it, or at the widget
    // itself, and climbs through the parents to the first one with a tip. Returns an empty string
    // if none has one.
    QString toolTipAt(QWidget& widget, QPoint point)
    {
        QWidget* target = widget.childAt(point) ? widget.childAt(point) : &widget;
        while (target && target->toolTip().isEmpty())
            target = target->parentWidget();
        return target ? target->toolTip() : QString();
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> root;
    WorkspaceContext* context = nullptr;
    HomeRangesCard* ranges = nullptr;
    HomeHandHistoriesCard* hands = nullptr;
    std::vector<Uuid> picked;
    std::vector<QString> searched;
    InlineExecutor sideCardsExecutor;
    std::vector<QUrl> imported;
};

TEST_F(HomeSideCardsTest, RangesNoteWhenNothingIsSavedAndAtMostTenRows)
{
    ranges->setContent(false, {});
    ASSERT_NE(ranges->note(), nullptr);
    EXPECT_EQ(ranges->note()->spec().text, u"Ranges you save show here. Save one from a spot's Ranges menu."_s);
    EXPECT_TRUE(ranges->rows().empty());
    EXPECT_EQ(ranges->findChild<QLabel*>()->text(), u"RANGES"_s);

    // The flag is true this time, yet with entries at hand the card shows its rows and no note.
    ranges->setContent(true, entries(2));
    EXPECT_EQ(ranges->note(), nullptr);
    EXPECT_EQ(ranges->rows().size(), 2u);

    // At this scale a row is 51 pixels high, which is 34 at scale 1. Eleven entries are one more
    // than the card shows.
    context->setScale(1.5);
    ranges->setContent(false, entries(11));
    QCoreApplication::processEvents();
    ASSERT_EQ(ranges->rows().size(), 10u);
    for (HomePlainButton* row : ranges->rows())
        EXPECT_EQ(row->height(), 51);
    // A rule between rows: one pixel, not scaled.
    EXPECT_EQ(ranges->rows()[1]->y() - ranges->rows()[0]->geometry().bottom() - 1, 1);
}

// Just the value 1 takes the singular here; a fraction keeps its decimal and a whole number shows
// none.
TEST_F(HomeSideCardsTest, CountsNameTheirCombos)
{
    EXPECT_EQ(HomeRangesCard::countText(1), u"1 combo"_s);
    EXPECT_EQ(HomeRangesCard::countText(0), u"0 combos"_s);
    EXPECT_EQ(HomeRangesCard::countText(2.5), u"2.5 combos"_s);
}

TEST_F(HomeSideCardsTest, AClickAnywhereInARangeRowPicksItAndACutNameShowsItself)
{
    std::vector<HomeRangesCard::Entry> list = entries(2);
    list[1].name = u"A saved range whose name is far too long for the side column of Home"_s;
    ranges->setContent(false, list);
    QCoreApplication::processEvents();
    HomePlainButton* row = ranges->rows()[1];
    // Three pixels from the left edge, to show that the whole row takes the click and not just its
    // labels.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, row->height() / 2));
    EXPECT_EQ(picked, std::vector<Uuid>{list[1].id});
    EXPECT_TRUE(row->text().startsWith(list[1].name));

    auto* name = row->findChild<HomeFittedName*>();
    ASSERT_TRUE(name->isCut());
    // HomeFittedName is itself a QLabel, so the count's label is found as the one that is not a
    // fitted name.
    QLabel* countLabel = nullptr;
    for (QLabel* label : row->findChildren<QLabel*>())
        if (!qobject_cast<HomeFittedName*>(label))
            countLabel = label;
    ASSERT_NE(countLabel, nullptr);
    // The count keeps its full width; only the name gives way when space is short.
    EXPECT_EQ(countLabel->width(), countLabel->sizeHint().width());
    // geometry() is in the parent's coordinates, so these points fit the row as long as both
    // labels are its direct children. The cut name has a tip of its own; over the count the search
    // climbs to the row's tip.
    EXPECT_EQ(toolTipAt(*row, name->geometry().center()), plainToolTip(list[1].name));
    EXPECT_EQ(toolTipAt(*row, countLabel->geometry().center()), plainToolTip(u"New spot with this range as Hero"_s));
}

TEST_F(HomeSideCardsTest, UploadRowsAndShowAllFillTheSearch)
{
    const StoreDate now = march5 + 24h * 3;
    hands->setContent({}, false, now);
    EXPECT_FALSE(hands->showAll()->isVisibleTo(root.get()));
    EXPECT_EQ(hands->note(), nullptr);

    // The third upload is newer than the second, yet it is expected at index 2 below: rows keep
    // the order given.
    hands->setContent({sideCardsUpload("NL50 Rush", 1, now), sideCardsUpload("NL50 Rush", 12, now - 24h * 2),
                       sideCardsUpload("<img src=x>", 3, now - 1h)},
                      false, now);
    QCoreApplication::processEvents();
    ASSERT_TRUE(hands->showAll()->isVisibleTo(root.get()));
    EXPECT_EQ(hands->showAll()->toolTip(), plainToolTip(u"Show every imported spot"_s));
    QTest::mouseClick(hands->showAll(), Qt::LeftButton);
    ASSERT_EQ(hands->rows().size(), 3u);
    QTest::mouseClick(hands->rows()[0], Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(hands->rows()[1], Qt::LeftButton);
    // Show all searches for "imported"; a row searches for its bare title, without the date.
    EXPECT_EQ(searched, (std::vector<QString>{u"imported"_s, u"NL50 Rush"_s, u"NL50 Rush"_s}));

    // The date comes from handDate: the upload was imported on 8 March, but its title says Mar 5.
    EXPECT_EQ(HomeHandHistoriesCard::titleText(sideCardsUpload("NL50 Rush", 1, now)), u"NL50 Rush · Mar 5"_s);
    EXPECT_EQ(HomeHandHistoriesCard::subtitleText(sideCardsUpload("x", 1, now), now), u"1 hand · now"_s);
    EXPECT_TRUE(
        HomeHandHistoriesCard::subtitleText(sideCardsUpload("x", 12, now - 24h * 2), now).startsWith(u"12 hands · "_s));
    // A title that looks like markup must appear letter by letter, both in the tip and in the
    // row's label.
    EXPECT_EQ(hands->rows()[2]->toolTip(), plainToolTip(u"Show this upload's spots: <img src=x> · Mar 5"_s));
    EXPECT_EQ(hands->rows()[2]->findChild<HomeFittedName*>()->text(), u"<img src=x> · Mar 5"_s);
    EXPECT_EQ(hands->rows()[2]->findChild<HomeFittedName*>()->textFormat(), Qt::PlainText);
}

TEST_F(HomeSideCardsTest, UnreadableImportsShowTheZoneAndANote)
{
    const StoreDate now = march5;
    hands->setContent({}, true, now);
    QCoreApplication::processEvents();
    ASSERT_NE(hands->note(), nullptr);
    EXPECT_EQ(hands->note()->spec().text, u"Corvane could not read the imported hand histories."_s);
    EXPECT_FALSE(hands->showAll()->isVisibleTo(root.get()));
    const QWidget* holder = hands->dropZone()->parentWidget();
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a zone of height 96
    // at y 0 has bottom 95, and in a holder of 100 the gap is 100 - 95 - 1 = 4.
    EXPECT_EQ(holder->height() - hands->dropZone()->geometry().bottom() - 1, 4);

    hands->setContent({}, false, now);
    QCoreApplication::processEvents();
    holder = hands->dropZone()->parentWidget();
    EXPECT_EQ(holder->height() - hands->dropZone()->geometry().bottom() - 1, 10);
    EXPECT_EQ(hands->note(), nullptr);
}

TEST_F(HomeSideCardsTest, EveryPartReadsWithANameAndItsRole)
{
    ranges->setContent(false, entries(3));
    hands->setContent({sideCardsUpload("NL50 Rush", 2, march5)}, false, march5);
    QCoreApplication::processEvents();
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*root), std::vector<std::string>());
}

TEST_F(HomeSideCardsTest, RendersInLightAndDarkAtTwoScalesOnTheRightAndUnderTheActions)
{
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    const StoreDate now = march5 + 24h;
    std::vector<HomeRangesCard::Entry> list = entries(4);
    list[2].name = u"BB defend versus a button open, deep stacks"_s;
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5})
            for (const auto& [width, place] : {std::pair{300, u"right"_s}, std::pair{560, u"under"_s}})
                for (const bool filled : {true, false}) {
                    theme.setMode(mode);
                    context->setScale(ws);
                    ranges->setContent(false, filled ? list : std::vector<HomeRangesCard::Entry>{});
                    // The empty form also sets the unreadable flag, so its pictures show the note
                    // about imports that could not be read.
                    hands->setContent(filled ? std::vector{sideCardsUpload("NL50 Rush 6-max", 24, now - 2h),
                                                           sideCardsUpload("NL100 Zoom", 3, now - 24h * 4)}
                                             : std::vector<HomeHandHistories::Upload>{},
                                      !filled, now);
                    root->resize(int(width * ws), int(640 * ws));
                    QCoreApplication::processEvents();
                    // Twice the pixels with a device pixel ratio of 2, so widgets keep their
                    // logical size but come out sharper: 450 by 960 becomes 900 by 1920.
                    QImage image(root->size() * 2, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(2);
                    // Only children are drawn below, without the window's background, so the image
                    // needs its own or would keep uninitialised pixels.
                    image.fill(Palette::windowBackground.resolve(theme.appearance()));
                    root->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                    EXPECT_TRUE(
                        image.save(QStringLiteral(CORVANE_RENDER_DIR) +
                                   u"/home-side-cards-%1-%2-%3x-%4.png"_s.arg(place, filled ? u"filled"_s : u"empty"_s)
                                       .arg(ws)
                                       .arg(name)));
                }
}

} // namespace homesidecardstests
