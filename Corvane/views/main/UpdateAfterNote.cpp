/*
 * Keeps a popover in step with the after-update note held by the checker. Each change signal runs
 * sync, which closes, relabels and opens the popover in that order, while a factory supplies the
 * content widget. Control flows back when the popover closes or "OK" is clicked: both clear the
 * note in the checker.
 */
#include "Corvane/views/main/UpdateAfterNote.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/UpdateNoteCard.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

UpdateAfterPopover::UpdateAfterPopover(UpdateChecker& checker, const Theme& theme, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::optional<UpdateNote>& note = checker.afterUpdateNote();
    // Without a note the card and button stay null and the widget takes no room.
    if (!note) {
        setFixedSize(0, 0);
        return;
    }
    // The action only clears the note; it does not close the panel itself.
    mOK = new PushButton(
        {u"OK"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt, std::nullopt},
        [guard = QPointer<UpdateChecker>(&checker)] {
            if (guard)
                guard->clearAfterUpdateNote();
        },
        theme);
    mCard = new UpdateNoteCard(*note, {mOK}, theme, this);
    layout->addWidget(mCard);
    // The card fixes its size in its constructor, so it can be read at once.
    setFixedSize(mCard->size());
    setAccessibleName(note->title);
}

UpdateAfterNote::UpdateAfterNote(QWidget& lockup, UpdateChecker& checker, const Theme& theme, QObject* parent)
    : QObject(parent), mChecker(&checker)
{
    const QPointer<UpdateChecker> guard(&checker);
    // The theme is captured by reference and must outlive the anchor. The checker is guarded, and
    // an empty widget is returned once it is gone.
    mAnchor = inWindowPopover(&lockup, QString(), theme, [guard, &theme]() -> QWidget* {
        if (!guard)
            return new QWidget;
        return new UpdateAfterPopover(*guard, theme);
    });
    connect(mAnchor, &InWindowPanelAnchor::presentedChanged, this, [guard](bool shown) {
        if (guard && !shown)
            guard->clearAfterUpdateNote();
    });
    connect(&checker, &UpdateChecker::changed, this, &UpdateAfterNote::sync);
    // Picks up a note the checker held before the connection was made.
    sync();
}

void UpdateAfterNote::sync()
{
    if (!mAnchor)
        return;
    // Closed before its label empties, and relabelled only on a change, which the open panel
    // would otherwise show again.
    const std::optional<UpdateNote> note = mChecker ? mChecker->afterUpdateNote() : std::nullopt;
    if (!note)
        mAnchor->setPresented(false);
    const QString label = note ? note->title : QString();
    if (label != mLabel) {
        mLabel = label;
        mAnchor->setLabel(label);
    }
    if (note)
        mAnchor->setPresented(true);
}

} // namespace corvane
