#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QString>
// clang-format on

#include "CorvaneCore/base/LatestRun.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace corvane {

class Executor;
class MatrixModel;

// The typed range field of a spot's range tools card, serving whichever seat is selected. A
// refresh formats the seat's range off the GUI thread and shows it, unless the user is typing
// or the field has moved on to another spot or seat; each refresh cancels the one before, so
// only the last writes. A commit hands the typed text to the seat's grid model. While the range
// has groups the field is locked: it shows the range and applies nothing. GUI thread only.
class RangeField final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setIsLocked NOTIFY isLockedChanged)

public:
    // Turns a range into the text to show; called off the GUI thread.
    using Format = std::function<QString(const WeightedRange&)>;
    // Whether the field still shows the spot and seat a refresh was asked for.
    using IsCurrent = std::function<bool()>;

    // The executor runs the formatting and must outlive the field.
    RangeField(Executor& executor, Format format, QObject* parent = nullptr);
    ~RangeField() override;

    // The workspace's format: the range string in the style that writes weights and splits
    // classes of mixed weight into combinations.
    static QString rangeString(const WeightedRange& range);

    const QString& text() const { return mText; }
    void setText(const QString& text);
    bool isLocked() const { return mIsLocked; }
    void setIsLocked(bool locked);

    // The user typed into the focused field since it last gained or lost focus.
    bool hasUnappliedText() const { return mHasUnappliedText; }
    void setHasUnappliedText(bool unapplied) { mHasUnappliedText = unapplied; }
    bool isFocused() const { return mIsFocused; }
    void setIsFocused(bool focused) { mIsFocused = focused; }
    // A refresh has been asked for and has not finished.
    bool isRefreshing() const { return mPending.has_value(); }

    // A change of text from the text field: unapplied when it was typed into the focused field.
    void textEdited(const QString& text);
    // A change of focus ends the typing; losing it commits to the seat's grid model.
    void focusChanged(bool focused, MatrixModel& model);

    // Shows the range, locked when its grid model has groups, once formatted, replacing any
    // refresh still pending.
    void refresh(const WeightedRange& range, bool locked, IsCurrent isCurrent);
    // Applies the text, trimmed of blanks and tabs, as one undoable step, unless the model has
    // groups, the text is empty or a refresh is about to replace untyped text anyway.
    void commit(MatrixModel& model);

signals:
    void textChanged();
    void isLockedChanged();

private:
    void startRefresh(std::uint64_t refresh, const WeightedRange& range, bool locked, const IsCurrent& isCurrent);
    void finishRefresh(std::uint64_t refresh);

    Format mFormat;
    QString mText;
    bool mIsLocked = false;
    bool mHasUnappliedText = false;
    bool mIsFocused = false;
    // The number of the refresh asked for last, while it has not finished.
    std::optional<std::uint64_t> mPending;
    std::uint64_t mLastRefresh = 0;
    // Last, so it goes first: a formatting still running writes nothing into a field being destroyed.
    LatestRun mFormatting;
};

} // namespace corvane
