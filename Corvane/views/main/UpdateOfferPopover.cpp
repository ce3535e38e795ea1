/*
 * Builds the update offer from what the checker holds at construction; it does not follow later
 * changes, so a changed offer needs a new widget. The buttons call back into the checker through a
 * guarded pointer. While the widget is shown, a key handler on the surrounding panel turns Escape
 * into a click on "Later", and hiding removes it.
 */
#include "Corvane/views/main/UpdateOfferPopover.h"

#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/main/UpdateNoteCard.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvane {

UpdateOfferPopover::UpdateOfferPopover(UpdateChecker& checker, const Theme& theme, QWidget* parent)
    : QWidget(parent), mChecker(&checker)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::optional<UpdateNote> note = checker.offerNote();
    // The buttons stay null here, which the show and hide handlers test for.
    if (!note) {
        setFixedSize(0, 0);
        return;
    }
    const QPointer<UpdateChecker> guard(&checker);
    std::vector<QWidget*> buttons;
    mLater = new PushButton(
        {u"Later"_s, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt,
         QKeySequence(Qt::Key_Escape)},
        [guard] {
            if (guard)
                guard->later();
        },
        theme);
    buttons.push_back(mLater);
    // Added after "Later", so it stands at the trailing end of the row.
    if (checker.downloadURL()) {
        mDownload = new PushButton(
            {u"Download"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt, std::nullopt},
            [guard] {
                if (guard)
                    guard->download();
            },
            theme);
        buttons.push_back(mDownload);
    }
    mCard = new UpdateNoteCard(*note, buttons, theme, this);
    layout->addWidget(mCard);
    setFixedSize(mCard->size());
    setAccessibleName(note->title);
}

void UpdateOfferPopover::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Escape is "Later" here, not a plain dismissal.
    const QPointer<PushButton> later(mLater);
    if (later)
        InWindowPanelKeys::of(this).set([later](const KeyEvent& key) {
            // Only plain Escape is answered. Escape with a modifier in the shortcut mask, any
            // other key, or a button already gone returns false.
            if (!later || key.keyCode != KeyEvent::escapeKeyCode ||
                (key.modifierFlags & KeyEvent::shortcutFlagsMask) != 0)
                return false;
            // Clicking the button runs its own action, so key and mouse take the same path.
            later->click();
            return true;
        });
}

void UpdateOfferPopover::hideEvent(QHideEvent* event)
{
    // Clears the handler set on showing, so a hidden offer no longer answers Escape.
    if (mLater)
        InWindowPanelKeys::of(this).set({});
    QWidget::hideEvent(event);
}

} // namespace corvane
