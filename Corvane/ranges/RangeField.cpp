/*
 * Keeps the field's text in step with a grid model in both directions. A refresh goes through the
 * event loop to startRefresh, then to a formatting task whose result comes back to the field; a
 * commit sends the trimmed text to the model. The refresh number ties these steps together: a step
 * whose number is no longer the last one stops without writing.
 */
#include "Corvane/ranges/RangeField.h"

#include "Corvane/app/NameCheck.h"
#include "Corvane/ranges/MatrixModel.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <QMetaObject>

#include <utility>

namespace corvane {

RangeField::RangeField(Executor& executor, Format format, QObject* parent)
    : QObject(parent), mFormat(std::move(format)), mFormatting(executor)
{
}

RangeField::~RangeField() = default;

QString RangeField::rangeString(const WeightedRange& range)
{
    return QString::fromStdString(RangeStringCodec::serialize(range, RangeStringCodec::Style::upi));
}

void RangeField::setText(const QString& text)
{
    // Equal text ends here without a signal, so a binding that writes the value back cannot loop.
    if (mText == text)
        return;
    mText = text;
    emit textChanged();
}

void RangeField::setIsLocked(bool locked)
{
    if (mIsLocked == locked)
        return;
    mIsLocked = locked;
    emit isLockedChanged();
}

void RangeField::textEdited(const QString& text)
{
    setText(text);
    mHasUnappliedText = mIsFocused;
}

void RangeField::focusChanged(bool focused, MatrixModel& model)
{
    mIsFocused = focused;
    mHasUnappliedText = false;
    if (!focused)
        commit(model);
}

void RangeField::refresh(const WeightedRange& range, bool locked, IsCurrent isCurrent)
{
    // The refresh before this one, waiting or formatting, writes nothing now.
    mFormatting.cancel();
    const std::uint64_t refresh = ++mLastRefresh;
    mPending = refresh;
    // Queued, so refreshes asked for in one turn of the event loop are formatted once: with 4 and
    // 5 waiting, 4 finds mLastRefresh at 5 and returns.
    QMetaObject::invokeMethod(
        this,
        [this, refresh, range, locked, isCurrent = std::move(isCurrent)] {
            startRefresh(refresh, range, locked, isCurrent);
        },
        Qt::QueuedConnection);
}

void RangeField::startRefresh(std::uint64_t refresh, const WeightedRange& range, bool locked,
                              const IsCurrent& isCurrent)
{
    if (refresh != mLastRefresh)
        return;
    if (!isCurrent()) {
        finishRefresh(refresh);
        return;
    }
    setIsLocked(locked);
    if (mHasUnappliedText) {
        finishRefresh(refresh);
        return;
    }
    // The task works on its own copies of the format and the range, so it reads nothing from the
    // field.
    mFormatting.start([format = mFormat, range](std::stop_token) { return format(range); },
                      [this, refresh, isCurrent](QString text) {
                          if (refresh != mLastRefresh)
                              return;
                          // Typing or a change of seat can happen while the formatting runs, so
                          // both are checked again.
                          if (!mHasUnappliedText && isCurrent())
                              setText(text);
                          finishRefresh(refresh);
                      });
}

void RangeField::finishRefresh(std::uint64_t refresh)
{
    if (mPending == refresh)
        mPending.reset();
}

void RangeField::commit(MatrixModel& model)
{
    if (!model.groups().empty())
        return;
    if (isRefreshing() && !mHasUnappliedText)
        return;
    const QString typed = NameCheck::trimmed(mText);
    if (typed.isEmpty())
        return;
    mHasUnappliedText = false;
    model.applyRangeString(typed);
}

} // namespace corvane
