/*
 * Tests the path of a toast from a post in the ToastSlot, through the ToastHost that shows it, to
 * the wait that clears the slot again. The host gets a clock moved by hand and a fade that
 * finishes at once, so the tests can check either side of a deadline to the millisecond without
 * real waiting. Other tests measure the Toast's own geometry, and the last one runs the real sleep
 * against the event loop.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Toast.h"
#include "Corvane/components/design/TypeStyle.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A clock the test moves by hand; a wait wakes when the clock passes its end, unless its
// token was deleted first.
class FakeClock {
public:
    // The returned function keeps a pointer to this clock, so the clock has to outlive whoever
    // sleeps on it. The caller owns the token; the clock only watches it.
    ToastHost::Sleep sleep()
    {
        return [this](std::chrono::nanoseconds after, std::function<void()> wake) {
            auto token = std::make_unique<QObject>();
            mPending.push_back({mNow + after, std::move(wake), token.get()});
            return token;
        };
    }

    // Due waits are moved out of the list before the first wake runs, because a wake may start a
    // new wait and so change the list. A wait ending exactly now is due. The token is checked just
    // before its wake, so one wake can still cancel a later one.
    void advance(std::chrono::nanoseconds by)
    {
        mNow += by;
        std::vector<Pending> due;
        std::erase_if(mPending, [&](Pending& wait) {
            if (wait.due > mNow)
                return false;
            due.push_back(std::move(wait));
            return true;
        });
        for (Pending& wait : due)
            if (wait.token)
                wait.wake();
    }

    // A cancelled wait stays in the list until its time passes, so only those whose token still
    // lives are counted.
    std::size_t running() const
    {
        return std::size_t(std::count_if(mPending.begin(), mPending.end(), [](const Pending& p) { return p.token; }));
    }

private:
    struct Pending {
        std::chrono::nanoseconds due;
        std::function<void()> wake;
        // Turns null by itself when the caller deletes the token, which is how a cancelled wait is
        // recognised.
        QPointer<QObject> token;
    };

    std::chrono::nanoseconds mNow{0};
    std::vector<Pending> mPending;
};

// Calls done before returning, so a test can look for the toast's removal right after moving the
// clock.
ToastHost::Fade noFade()
{
    return [](QWidget&, bool, std::function<void()> done) { done(); };
}

class ToastTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        window->resize(500, 300);
        host = new ToastHost(Binding<ToastSlot>::of(slot), theme, window.get(), clock.sleep(), noFade());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The window goes first, while the slot, theme and clock its host was given are still
        // alive and before the base class tears down.
        window.reset();
        GuiTest::TearDown();
    }

    // Posting only fills the slot; the refresh makes the host look at it at once.
    void post(QString message, bool happened = true)
    {
        slot.post({std::move(message), happened});
        host->refresh();
    }

    Theme theme{ThemeMode::light};
    FakeClock clock;
    ToastSlot slot;
    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    ToastHost* host = nullptr;
};

} // namespace

TEST(ToastSlotTest, PostingSetsTheToastAndCountsThePost)
{
    ToastSlot slot;
    slot.post({u"Saved"_s, true});
    slot.post({u"Saved"_s, true});
    // Two equal posts leave the same toast, so only the generation tells them apart.
    EXPECT_EQ(slot.generation, 2);
    EXPECT_EQ(slot.current, (Toast::Spec{u"Saved"_s, true}));
}

TEST_F(ToastTest, TwoPostsASecondApartClearTheFullTimeAfterTheSecond)
{
    post(u"Range copied"_s);
    ASSERT_TRUE(host->toast());
    clock.advance(1s);
    post(u"Spot saved"_s);
    EXPECT_EQ(host->toast()->spec().message, u"Spot saved"_s); // replaced at once
    // The second post has cancelled the first wait, which would have ended at 2.75 s.
    EXPECT_EQ(clock.running(), 1u);

    clock.advance(1750ms); // 2.75 s after the first post
    ASSERT_TRUE(slot.current);
    EXPECT_EQ(slot.current->message, u"Spot saved"_s);
    EXPECT_TRUE(host->toast());

    // The posts were at 0 and 1 s, so the second is due at 3.75 s: this step reaches 3.749 s and
    // the next one 3.75 s.
    clock.advance(999ms);
    EXPECT_TRUE(slot.current);
    clock.advance(1ms); // 2.75 s after the second
    EXPECT_FALSE(slot.current);
    // Clearing the slot does not count as a post.
    EXPECT_EQ(slot.generation, 2);
    EXPECT_FALSE(host->toast());
    EXPECT_FALSE(host->isWaiting());
}

TEST_F(ToastTest, ALateClearLeavesANewerPostAlone)
{
    post(u"Range copied"_s);
    // The owner posts again but the host has not looked yet.
    slot.post({u"Spot saved"_s, false});
    // The wait begun for the first post ends while the slot already holds the second. Clearing it
    // now would lose a message the host has not yet shown.
    clock.advance(ToastHost::showFor);
    ASSERT_TRUE(slot.current);
    EXPECT_EQ(slot.current->message, u"Spot saved"_s);
    EXPECT_EQ(slot.generation, 2);
}

TEST_F(ToastTest, AHiddenHostKeepsTheToastAndWaitsAfreshWhenShownAgain)
{
    post(u"Spot saved"_s);
    clock.advance(2s);
    host->hide();
    EXPECT_FALSE(host->isWaiting());
    // By now 4 s have passed since the post, more than the full time, yet the hidden host has left
    // the slot alone.
    clock.advance(2s);
    ASSERT_TRUE(slot.current);

    host->show();
    EXPECT_TRUE(host->isWaiting());
    // The 2 s before hiding do not count: the new wait runs the full 2.75 s from the moment of
    // showing.
    clock.advance(2749ms);
    EXPECT_TRUE(slot.current);
    clock.advance(1ms);
    EXPECT_FALSE(slot.current);
}

TEST_F(ToastTest, AnEmptySlotShowsNothingAndStartsNoWait)
{
    host->refresh();
    EXPECT_FALSE(host->toast());
    EXPECT_FALSE(host->isWaiting());
    EXPECT_EQ(host->sizeHint(), QSize(0, 0));
}

TEST_F(ToastTest, ACheckMarkLeadsWhatHappenedAndNothingLeadsANotice)
{
    post(u"Nothing to paste"_s, false);
    Toast* toast = host->toast();
    ASSERT_TRUE(toast);
    // The rects are read once the toast has its hinted size, and again after the next post changes
    // that size.
    toast->resize(toast->sizeHint());
    EXPECT_FALSE(toast->checkRect());
    EXPECT_DOUBLE_EQ(toast->messageRect().left(), toast->bubbleRect().left() + 14);

    post(u"Range copied"_s, true);
    toast->resize(toast->sizeHint());
    const std::optional<QRectF> check = toast->checkRect();
    ASSERT_TRUE(check);
    // From left to right: 14 of padding, the check mark, a gap of 6, the message, 14 of padding.
    EXPECT_DOUBLE_EQ(check->left(), toast->bubbleRect().left() + 14);
    EXPECT_DOUBLE_EQ(toast->messageRect().left(), check->right() + 6);
    EXPECT_DOUBLE_EQ(toast->messageRect().right() + 14, toast->bubbleRect().right());
}

TEST_F(ToastTest, AMessageWiderThanTheViewWrapsInsideIt)
{
    const QString shortMessage = u"Spot saved"_s;
    const QString longMessage =
        u"Some hands could not be written to \u201CSunday\u201D; the alert under the header says "
        u"why. Import again to add them \u2014 hands already there are skipped."_s;
    post(shortMessage);
    Toast* toast = host->toast();
    ASSERT_TRUE(toast);
    const QSize oneLine = host->sizeHint();

    post(longMessage, false);
    const QSize wrapped = host->sizeHint();
    toast->resize(wrapped);
    // The shadow lies outside the bubble, so the host may be wider than the 468 left for the
    // bubble by the margins on both sides. The half and the whole pixel allow for rounding.
    const QMarginsF shadow = Toast::shadowMargins();
    // Within the 500-wide window, 16 clear of either side, on more than one line.
    EXPECT_LE(toast->bubbleRect().width(), 500 - 32 + 0.5);
    EXPECT_GT(wrapped.height(), oneLine.height());
    EXPECT_LE(wrapped.width(), qRound(500 - 32 + shadow.left() + shadow.right()) + 1);
    EXPECT_TRUE(toast->bubbleRect().contains(toast->messageRect()));
    EXPECT_EQ(toast->accessibleName(), longMessage);

    // A short message keeps its one line.
    post(shortMessage);
    EXPECT_EQ(host->sizeHint(), oneLine);
}

TEST_F(ToastTest, TheBubbleGrowsWithTheWorkspaceScale)
{
    context->setScale(1.5);
    Toast toast({u"Spot saved"_s, true}, theme, window.get());
    toast.resize(toast.sizeHint());
    // At scale 1.5 the side padding of 14 becomes 21 and the gap of 6 becomes 9. The height is 12
    // + 24 + 12 = 48.
    EXPECT_DOUBLE_EQ(toast.padding().left(), 21);
    EXPECT_DOUBLE_EQ(toast.padding().right(), 21);
    EXPECT_DOUBLE_EQ(toast.padding().top(), 12);
    EXPECT_DOUBLE_EQ(toast.padding().bottom(), 12);
    EXPECT_DOUBLE_EQ(toast.cornerRadius(), 12);
    EXPECT_DOUBLE_EQ(toast.spacing(), 9);
    EXPECT_DOUBLE_EQ(toast.font().pointSizeF(), TypeStyle::control.font(1).pointSizeF() * 1.5);
    EXPECT_DOUBLE_EQ(toast.bubbleRect().height(), 12 + 16 * 1.5 + 12);
    // The shadow has room around the bubble.
    const QMarginsF room = Toast::shadowMargins();
    EXPECT_GE(toast.bubbleRect().top(), room.top() - 1);
    EXPECT_GE(toast.height() - toast.bubbleRect().bottom(), room.bottom() - 1);
}

TEST_F(ToastTest, ClicksReachTheViewsUnderTheBubble)
{
    auto* button = new QPushButton(u"Under"_s, window.get());
    button->setGeometry(0, 0, 500, 300);
    button->show();
    // The button fills the window, so the host has to lie above it for the test to mean anything.
    // With the host at the window's origin, the bubble's centre serves as a window position.
    host->raise();
    post(u"Spot saved"_s);
    host->setGeometry(QRect(QPoint(0, 0), host->sizeHint()));
    const QPoint middle = host->toast()->bubbleRect().center().toPoint();
    EXPECT_EQ(window->childAt(middle), button);
}

TEST_F(ToastTest, TheContinuousClockWakesOnceAndNotAfterItIsCancelled)
{
    const ToastHost::Sleep sleep = ToastHost::continuousSleep();
    int woken = 0;
    // The token has to be kept, as dropping it would cancel the wait. The 1000 ms is only an upper
    // limit.
    std::unique_ptr<QObject> wait = sleep(1ms, [&woken] { ++woken; });
    EXPECT_TRUE(QTest::qWaitFor([&woken] { return woken == 1; }, 1000));

    int cancelled = 0;
    std::unique_ptr<QObject> dropped = sleep(2ms, [&cancelled] { ++cancelled; });
    // Dropped before the event loop runs again, so the 2 ms wait has no chance to fire first. The
    // 5 ms below then run the loop past its end.
    dropped.reset();
    QTest::qWait(5);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(woken, 1);
}
