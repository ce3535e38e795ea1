/*
 * Exercises a text field that shows a range and can change the model when its text is committed. A
 * refresh carries a range, a lock state and a check that it is still wanted; the range is
 * formatted on a pool thread and the text comes back through the Qt event loop, so a test has to
 * pump events before it looks at the result. Typed text travels the other way: focus, edit, then a
 * commit or loss of focus, which writes to the model as an undo step. The fixture's formatter
 * counts its runs and can be held, which lets tests place an event in the middle of the
 * formatting.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/platform/QtExecutor.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeField.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

WeightedRange parsedRange(const char* text)
{
    return RangeStringCodec::parse(text);
}

// A field that formats on a real pool and lands through the Qt event loop; the test counts and
// can hold the formatting.
class RangeFieldTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        executor = makeQtExecutor(pool, QCoreApplication::instance());
        field = std::make_unique<RangeField>(*executor, [this](const WeightedRange& range) {
            // Counted before the wait below, so a test that sees the count rise knows a formatting
            // is under way and held. Count and hold are atomic because this body runs on a pool
            // thread.
            ++formats;
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            if (onFormat)
                onFormat();
            return RangeField::rangeString(range);
        });
        model.setSessionUndoManager(&undo);
    }
    void TearDown() override
    {
        // The hold is lifted first, since a worker still spinning on it would never end and the
        // executor's reset waits for it. The field goes before the executor it was built on.
        hold = false;
        field.reset();
        executor.reset();
        GuiTest::TearDown();
    }

    // Runs the event loop until no refresh is pending, two seconds at most.
    void settle()
    {
        QElapsedTimer clock;
        clock.start();
        // Results land only while events are processed, so sleeping alone would never end the
        // refresh. The time limit turns a stuck refresh into a failed assertion instead of a hang.
        while (field->isRefreshing() && clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_FALSE(field->isRefreshing());
    }

    static RangeField::IsCurrent always()
    {
        return [] { return true; };
    }

    ThreadPool pool{2};
    std::unique_ptr<Executor> executor;
    std::atomic<int> formats{0};
    std::atomic<bool> hold{false};
    std::function<void()> onFormat;
    std::unique_ptr<RangeField> field;
    // Declared before the model, which is pointed at it in SetUp, so that it is destroyed after
    // the model.
    UndoManager undo{200};
    MatrixModel model;
};

TEST_F(RangeFieldTest, ANewFieldIsEmptyUnlockedAndIdle)
{
    EXPECT_EQ(field->text(), u""_s);
    EXPECT_FALSE(field->isLocked());
    EXPECT_FALSE(field->hasUnappliedText());
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->isRefreshing());
}

TEST_F(RangeFieldTest, OnlyTheLastOfQuickRefreshesFormatsAndWrites)
{
    int written = 0;
    QObject::connect(field.get(), &RangeField::textChanged, [&] { ++written; });
    // Both refreshes are asked for before the event loop runs, so the second replaces the first
    // before any formatting: one format and one write, not two.
    field->refresh(parsedRange("AA"), false, always());
    field->refresh(parsedRange("KK,AKs:0.5"), false, always());
    EXPECT_TRUE(field->isRefreshing());
    settle();
    EXPECT_EQ(field->text(), RangeField::rangeString(parsedRange("KK,AKs:0.5")));
    EXPECT_EQ(formats.load(), 1);
    EXPECT_EQ(written, 1);

    field->refresh(parsedRange("KK,AKs:0.5"), false, always());
    settle();
    EXPECT_EQ(written, 1) << "the same text is not written again";
}

TEST_F(RangeFieldTest, ARefreshWhileAnotherFormatsCancelsIt)
{
    hold = true;
    field->refresh(parsedRange("AA"), false, always());
    QElapsedTimer clock;
    clock.start();
    while (formats.load() == 0 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // The AA formatting has begun and is now held, so the next refresh meets a running job, not
    // one still waiting to start.
    ASSERT_EQ(formats.load(), 1);
    field->refresh(parsedRange("QQ"), false, always());
    hold = false;
    // The held job still finishes and returns its AA text, which must not land over QQ.
    settle();
    EXPECT_EQ(field->text(), RangeField::rangeString(parsedRange("QQ")));
}

TEST_F(RangeFieldTest, TypingIsProtectedButTheLockStillFollows)
{
    field->focusChanged(true, model);
    field->textEdited(u"QQ+"_s);
    EXPECT_TRUE(field->hasUnappliedText());
    // The lock state is taken from this refresh, but its text is never even formatted, as the zero
    // count below shows.
    field->refresh(parsedRange("AA"), true, always());
    settle();
    EXPECT_EQ(field->text(), u"QQ+"_s);
    EXPECT_TRUE(field->isLocked());
    EXPECT_EQ(formats.load(), 0);
}

TEST_F(RangeFieldTest, ATextChangeWhileUnfocusedIsNotTyping)
{
    // No focusChanged(true) came before, so this edit counts as the field's own text and the
    // refresh may replace it.
    field->textEdited(u"QQ+"_s);
    EXPECT_FALSE(field->hasUnappliedText());
    field->refresh(parsedRange("AA"), false, always());
    settle();
    EXPECT_EQ(field->text(), RangeField::rangeString(parsedRange("AA")));
}

TEST_F(RangeFieldTest, ARefreshForAnotherSeatWritesNothing)
{
    std::atomic<bool> current{true};
    // The check is true when the refresh starts and false once the text is ready, so it has to be
    // asked again before writing.
    onFormat = [&] { current = false; }; // the user switched seats while the text was made
    field->refresh(parsedRange("AA"), false, [&] { return current.load(); });
    settle();
    EXPECT_EQ(field->text(), u""_s);

    onFormat = {};
    field->refresh(parsedRange("AA"), true, [] { return false; });
    settle();
    EXPECT_FALSE(field->isLocked()) << "not even the lock changes";
    // The one run belongs to the first refresh; the second was refused before any formatting.
    EXPECT_EQ(formats.load(), 1);
}

TEST_F(RangeFieldTest, CommitAppliesTheTrimmedTextAsOneStep)
{
    field->focusChanged(true, model);
    field->textEdited(u"  \tQQ+,AKs  "_s);
    field->commit(model);
    EXPECT_EQ(model.weighted(), parsedRange("QQ+,AKs"));
    EXPECT_FALSE(field->hasUnappliedText());
    EXPECT_EQ(undo.stack()->index(), 1);
}

TEST_F(RangeFieldTest, LosingFocusCommits)
{
    field->focusChanged(true, model);
    field->textEdited(u"JJ"_s);
    field->focusChanged(false, model);
    EXPECT_EQ(model.weighted(), parsedRange("JJ"));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(RangeFieldTest, CommittingBlanksChangesNothing)
{
    field->focusChanged(true, model);
    field->textEdited(u" \t  "_s);
    // Nothing is left after trimming, so no undo step is made and the typed blanks still count as
    // unapplied.
    field->commit(model);
    EXPECT_TRUE(field->hasUnappliedText());
    EXPECT_EQ(undo.stack()->index(), 0);
}

TEST_F(RangeFieldTest, AGroupedRangeIsShownLockedAndNeverReplaced)
{
    model.applyRangeString(u"AA,KK"_s);
    // Cells are numbered along rows of 13, so 0 is AA and 14 (13 + 1) is KK.
    model.createGroup({0, 14});
    field->refresh(model.composed(), !model.groups().empty(), always());
    settle();
    EXPECT_TRUE(field->isLocked());
    EXPECT_EQ(field->text(), RangeField::rangeString(model.composed()));

    // Read after the setup, so steps made by applying the string or creating the group don't
    // count.
    const int steps = undo.stack()->index();
    field->focusChanged(true, model);
    field->textEdited(u"22"_s);
    field->commit(model);
    EXPECT_EQ(undo.stack()->index(), steps);
    EXPECT_TRUE(field->hasUnappliedText());
}

TEST_F(RangeFieldTest, ACommitRightAfterARefreshAppliesOnlyTypedText)
{
    field->setText(u"QQ"_s);
    field->refresh(parsedRange("AA"), false, always());
    field->commit(model);
    EXPECT_EQ(undo.stack()->index(), 0) << "the text is about to be replaced";

    field->focusChanged(true, model);
    field->textEdited(u"QQ"_s);
    // The same text as above, but typed with focus: the pending refresh doesn't stop this commit
    // from applying it.
    field->refresh(parsedRange("AA"), false, always());
    field->commit(model);
    EXPECT_EQ(model.weighted(), parsedRange("QQ"));
    settle();
}

TEST_F(RangeFieldTest, AFieldReleasedWhileFormattingIsLeftAlone)
{
    hold = true;
    field->refresh(parsedRange("AA"), false, always());
    QElapsedTimer clock;
    clock.start();
    while (formats.load() == 0 && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // The field goes while its formatter is held, so the result is certain to arrive after it is
    // gone.
    field.reset();
    hold = false;
    executor.reset(); // waits for the formatting, whose text finds no field
    QCoreApplication::processEvents();
    EXPECT_EQ(formats.load(), 1);
}

} // namespace
