/*
 * Checks the notice that appears when a paint is refused by a locked group: which group it names,
 * how long it stays and which seat it listens to. The hint gets a hand-driven replacement for its
 * timer and a transition that finishes at once, so the tests run without real delays. A refused
 * toggle on the model shows the notice, and waking the recorded wait ends it.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/PaintRefusalHint.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/views/ranges/RangeViewTestSupport.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace paintrefusalhinttest {

// Waits the test wakes by hand; each one remembers its length and whether it was cancelled.
struct Waits {
    // The handle is watched, not owned. It turns null once the hint destroys the object it was
    // given, and that is how a test sees a cancelled wait.
    struct Wait {
        std::chrono::nanoseconds length;
        std::function<void()> wake;
        QPointer<QObject> handle;
    };
    std::vector<Wait> started;

    // The returned function records each wait in this object and passes ownership of the handle to
    // the caller. It captures this, so the Waits must stay in place for as long as the hint can
    // start a wait.
    ToastHost::Sleep sleep()
    {
        return [this](std::chrono::nanoseconds length, std::function<void()> wake) {
            auto handle = std::make_unique<QObject>();
            started.push_back({length, std::move(wake), handle.get()});
            return handle;
        };
    }
};

class PaintRefusalHintTest : public rangeviewtest::SpotSeatViewTest {
protected:
    void SetUp() override
    {
        SpotSeatViewTest::SetUp();
        // The transition calls done straight away, so the slot can be checked right after a toggle
        // or a wake.
        hint = new PaintRefusalHint(session->activeModel(), theme, window.get(), waits.sleep(),
                                    [](QWidget&, bool, std::function<void()> done) { done(); });
        window->resize(400, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A locked group over the cell; painting it is refused.
    RangeGroup lockedGroup(int cell, const QString& name)
    {
        // This copy is taken before the renaming and locking, so the returned group carries its id
        // but not the new name or the lock.
        const RangeGroup group = model().createGroup({cell});
        model().renameGroup(group.id, name);
        model().setLocked(true, group.id);
        return group;
    }

    Waits waits;
    PaintRefusalHint* hint = nullptr;
};

TEST_F(PaintRefusalHintTest, ARefusalNamesTheLockedGroupUntilTheLatestWaitEnds)
{
    lockedGroup(0, u"Nuts"_s);
    // Cell (1, 1) is in no locked group, so this paint goes through.
    model().toggle(1, 1);
    EXPECT_FALSE(hint->slot().current) << "a paint of other hands shows nothing";

    model().toggle(0, 0);
    ASSERT_TRUE(hint->slot().current);
    EXPECT_EQ(hint->slot().current->message, u"Locked by Nuts. Unlock it to change these hands."_s);
    ASSERT_EQ(waits.started.size(), 1U);
    EXPECT_EQ(waits.started[0].length, ToastHost::showFor);

    // A second refusal while the first shows starts the whole wait again.
    model().toggle(0, 0);
    ASSERT_EQ(waits.started.size(), 2U);
    EXPECT_FALSE(waits.started[0].handle) << "the first wait is cancelled";
    EXPECT_EQ(waits.started[1].length, ToastHost::showFor);
    EXPECT_TRUE(hint->slot().current);

    // Only the second wait is woken, as the first no longer counts.
    waits.started[1].wake();
    EXPECT_FALSE(hint->slot().current);
}

TEST_F(PaintRefusalHintTest, TheLatestGroupIsNamedAndASwitchedSeatIsFollowed)
{
    lockedGroup(0, u"Nuts"_s);
    // Cell 14 is (1, 1), so the two toggles below are each refused by a different group.
    lockedGroup(14, u"Bluffs"_s);
    model().toggle(0, 0);
    model().toggle(1, 1);
    ASSERT_TRUE(hint->slot().current);
    EXPECT_EQ(hint->slot().current->message, PaintRefusalHint::message(u"Bluffs"_s));

    MatrixModel& other = *session->seatModel(session->activeCast() == 0 ? 1 : 0);
    hint->setModel(other);
    // Read after the switch, so that only a later notice could change it. The toggle below is
    // still refused by the locked group of the old seat, but the hint must not react.
    const int generation = hint->slot().generation;
    model().toggle(0, 0);
    EXPECT_EQ(hint->slot().generation, generation) << "the seat left behind is no longer heard";
}

TEST_F(PaintRefusalHintTest, RendersTheToastCentredUnderTheTopForALook)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    lockedGroup(0, u"Nuts"_s);
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            context->setScale(ws);
            // Each round causes a new refusal after the scale is set, so the toast is placed for
            // that scale. No wait is woken here, so it stays up for the picture.
            model().toggle(0, 0);
            // The widget includes the margin for its shadow, so it starts higher than the visible
            // toast by that margin.
            EXPECT_EQ(hint->y(), qRound(PaintRefusalHint::topInset * ws - Toast::shadowMargins().top()));
            EXPECT_NEAR(hint->geometry().center().x(), window->width() / 2, 1);
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Palette::workspaceBackground.resolve(theme.appearance()));
            window->render(&image);
            EXPECT_TRUE(image.save(
                folder.filePath(u"paint-refusal-%1-%2x.png"_s.arg(QString::fromLatin1(name), QString::number(ws)))));
        }
    }
}

} // namespace paintrefusalhinttest
