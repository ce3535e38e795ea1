/*
 * Ties a confirmation alert to the answer held by the checker. The alert's binding reads whether
 * an answer exists, and dismissing it or choosing a button clears that answer; each change signal
 * runs sync to pass on new content and refresh the alert.
 */
#include "Corvane/views/main/UpdateHelpAnswer.h"

#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/updates/UpdateChecker.h"

namespace corvane {

UpdateHelpAnswer::UpdateHelpAnswer(QWidget& presenting, UpdateChecker& checker, QObject* parent)
    : QObject(parent), mChecker(&checker)
{
    const QPointer<UpdateChecker> guard(&checker);
    mAlert = new ConfirmationAlert(&presenting,
                                   Binding<bool>{[guard] { return guard && guard->helpAnswer().has_value(); },
                                                 [guard](const bool& shown) {
                                                     // Only closing is written back, since an answer can
                                                     // come from the checker alone.
                                                     if (guard && !shown)
                                                         guard->clearHelpAnswer();
                                                 }},
                                   [guard](const Confirmation::Answer&) {
                                       if (guard)
                                           guard->clearHelpAnswer();
                                   });
    // The alert is presented over the window but owned here, so it is destroyed with this object.
    mAlert->setParent(this);
    connect(&checker, &UpdateChecker::changed, this, &UpdateHelpAnswer::sync);
    sync();
}

void UpdateHelpAnswer::sync()
{
    const std::optional<Confirmation> answer = mChecker ? mChecker->helpAnswer() : std::nullopt;
    // Other checker changes arrive here too; an unchanged answer is not set again.
    if (answer != mAlert->confirmation())
        mAlert->setConfirmation(answer);
    mAlert->refresh();
}

} // namespace corvane
