/*
 * Opens HandTableOverlay on stored spots and checks how its rail, the stored replay cursor and the
 * close callback act on one another. The cursor names a street while the rail stands on a single
 * step, so a cursor set from outside puts the rail on that street's last step, and a rail step
 * writes the cursor when it crosses into another street. The fixture works out the expected steps
 * from the stored spot itself. A test that needs a hand calls attachHand() before open().
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/hands/HandRailView.h"
#include "Corvane/views/hands/HandTableOverlay.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;
using Plan = SpotReplayStore::Plan;

namespace handtableoverlaytest {

// The strip fixtures' hand: a raise, a bet and a call on the flop, the turn checked through.
Plan overlayHand()
{
    return test::stripHand().plan;
}

class HandTableOverlayTest : public spotstoretest::SpotStoreTest {
protected:
    void TearDown() override
    {
        // The overlay was given the store, the session and a callback that counts into this
        // fixture, so it is deleted before the base class tears down its part.
        window.reset();
        test::settle();
        spotstoretest::SpotStoreTest::TearDown();
    }

    // The overlay over a window of its own at a scale.
    HandTableOverlay* open(double ws = 1)
    {
        // Replacing the window deletes the overlay of an earlier call with it.
        window = std::make_unique<QWidget>();
        (new WorkspaceContext(window.get()))->setScale(ws);
        window->resize(int(900 * ws), int(760 * ws));
        overlay = new HandTableOverlay(
            session, [this] { ++closes; }, *store, theme, settings, window.get());
        overlay->setGeometry(window->rect());
        test::activate(*window);
        test::settle();
        return overlay;
    }

    std::string storedCursor() const { return store->spotModel(*session.spotID())->replay()->cursorStreetRaw(); }

    // Built anew from the stored spot on each call. The content is dereferenced unchecked, so the
    // session's spot must have a hand.
    std::vector<HandRail::Step> steps() const
    {
        const HandBlockContent content = *HandBlockContent::make(*store->spotModel(*session.spotID()), *store);
        return HandRail::steps(content.plan, content.rows, content.aliases, content.aliasSource);
    }

    // Scans every step and keeps the last match. A street without steps also gives 0, so ask only
    // for streets that the hand reaches.
    std::size_t lastStepOf(HHStreet street) const
    {
        const std::vector<HandRail::Step> all = steps();
        std::size_t last = 0;
        for (std::size_t k = 0; k < all.size(); ++k)
            if (all[k].street == street)
                last = k;
        return last;
    }

    void attachHand(std::optional<HHStreet> cursor)
    {
        stored = storedSpot("Turn");
        SpotReplayStore::attach(overlayHand(), *stored, *store, true);
        // The cursor call below is handed the session and not the spot, so the session must point
        // at the spot first.
        session.setSpotID(stored->id());
        if (cursor)
            HandBlockView::setReplayCursor(cursor, overlayHand(), session, *store);
    }

    InlineExecutor executor;
    SpotSession session{executor, EquityLiveModel::Compute{}, AnalyticsRecorder{}};
    std::shared_ptr<SpotModel> stored;
    preferencestest::PreferencesFile file;
    // Members are built in the order they are declared, so file comes before defaults, and
    // defaults before settings.
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
    HandTableOverlay* overlay = nullptr;
    int closes = 0;
};

TEST_F(HandTableOverlayTest, ASpotNeverWrittenOrWithoutAHandClosesOnTheNextTurn)
{
    window = std::make_unique<QWidget>();
    overlay = new HandTableOverlay(
        session, [this] { ++closes; }, *store, theme, settings, window.get());
    // The constructor itself must not call back, since its caller does not have the new overlay's
    // pointer yet.
    EXPECT_EQ(closes, 0);
    test::settle();
    EXPECT_EQ(closes, 1);

    stored = storedSpot("No hand");
    session.setSpotID(stored->id());
    overlay = new HandTableOverlay(
        session, [this] { ++closes; }, *store, theme, settings, window.get());
    EXPECT_EQ(closes, 1);
    test::settle();
    // The first overlay still lives in the same window. A count of 2 rather than 3 shows that it
    // did not close a second time.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(overlay->felt(), nullptr);
}

TEST_F(HandTableOverlayTest, ItOpensOnTheCursorsStreetLargeWithTheRailInFocus)
{
    attachHand(HHStreet::flop);
    open(1.5);
    ASSERT_NE(overlay->felt(), nullptr);
    EXPECT_EQ(overlay->rail().index, lastStepOf(HHStreet::flop));
    EXPECT_TRUE(overlay->felt()->isBig());
    // At scale 1.5 the width of 779.6 becomes 1169.4 and is rounded up to 1170. Centred in a
    // window 1350 wide, the card leaves 90 on each side, so a click at (4, 4) misses it.
    EXPECT_NEAR(overlay->card()->width(), std::ceil((743.6 + 36) * 1.5), 1);
    EXPECT_EQ(overlay->card()->geometry().center(), overlay->rect().center());
    EXPECT_TRUE(overlay->railView()->hasFocus());
    EXPECT_EQ(overlay->closeButton()->accessibleName(), u"Close"_s);
    EXPECT_EQ(overlay->accessibleName(), u"Hand Table"_s);

    // A click on the backdrop changes nothing; Escape with the rail in focus closes.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(4, 4));
    test::settle();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(overlay->railView()->hasFocus());
    // The rail does not accept Escape, so the key travels up from it and the overlay closes.
    QTest::keyClick(overlay->railView(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(closes, 1);
}

TEST_F(HandTableOverlayTest, CrossingAStreetStoresTheCursorAndACursorMovedElsewhereMovesTheRail)
{
    attachHand(HHStreet::preflop);
    open();
    const std::size_t preflopEnd = lastStepOf(HHStreet::preflop);
    ASSERT_EQ(overlay->rail().index, preflopEnd);
    HandRailView* rail = overlay->railView();
    // The rail stands on the last preflop step, so one step to the right crosses onto the flop.
    QTest::keyClick(rail, Qt::Key_Right);
    test::settle();
    EXPECT_EQ(storedCursor(), "flop");
    // The cursor just written must not come back and move the rail: it stays on the flop's first
    // step rather than jumping to its last.
    EXPECT_EQ(overlay->rail().index, preflopEnd + 1);
    EXPECT_EQ(overlay->felt()->state().board.size(), 3u);
    // The next step stays on the flop, so the cursor is unchanged and nothing is saved.
    const int saved = saves;
    QTest::keyClick(rail, Qt::Key_Right);
    test::settle();
    EXPECT_EQ(saves, saved);
    EXPECT_EQ(overlay->rail().index, preflopEnd + 2);

    // A change that keeps the spot and its cursor leaves the rail.
    stored->setName("Renamed");
    store->persist("save");
    test::settle();
    EXPECT_EQ(overlay->rail().index, preflopEnd + 2);

    // The cursor moved by another view: the rail follows to that street's last step.
    HandBlockView::setReplayCursor(std::optional(HHStreet::turn), overlayHand(), session, *store);
    test::settle();
    EXPECT_EQ(overlay->rail().index, lastStepOf(HHStreet::turn));
    EXPECT_EQ(closes, 0);
}

using HandTableOverlayRender = HandTableOverlayTest;

// Writes four pictures, two appearances at two scales. The checks cover only that each file was
// saved; the look is left to whoever opens them.
TEST_F(HandTableOverlayRender, TheOverlayAndTheRailInBothAppearancesAtTwoScales)
{
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    attachHand(HHStreet::flop);
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}})
        for (const double ws : {1.0, 1.5}) {
            // Set before open(), so that the overlay is built in this appearance.
            theme.setMode(mode);
            open(ws);
            // Button 2 is play, so the picture shows the rail while it is playing.
            QTest::mouseClick(overlay->railView()->button(2), Qt::LeftButton);
            test::settle();
            // The image has twice the window's size and a pixel ratio of 2, so painting in the
            // window's own coordinates fills it. At scale 1.5 the window is 1350 by 1140 and the
            // image 2700 by 2280.
            QImage image(window->size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(mode == ThemeMode::light ? QColor(0xE9EBEF) : QColor(0x161A1F));
            // With DrawChildren alone the window's own background is not painted, and the fill
            // colour shows behind the overlay.
            window->render(&image, {}, {}, QWidget::DrawChildren);
            EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) +
                                   u"/hand-table-overlay-playing-%1x-%2.png"_s.arg(ws).arg(name)));
        }
}

} // namespace handtableoverlaytest
