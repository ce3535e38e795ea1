#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/components/design/ControlConventions.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace corvane {

// One button per answer of a confirmation, in the order of its answers: a plain answer takes
// the accept role, a destructive one the destructive role and a cancel the reject role. Each
// button calls onAnswer with its answer. Answers are told apart by position, so two may
// share a title. The buttons are returned in the order of the answers.
QList<QAbstractButton*> answerButtons(QMessageBox& box, const Confirmation& confirmation,
                                      std::function<void(const Confirmation::Answer&)> onAnswer);

// Shows a confirmation as the standard alert over a presenting widget, window-modal, while
// the presented flag is true and there is a confirmation to show. The question is the alert's
// text and the message its informative text, both plain text. Any answer closes the alert,
// turns the flag false and then goes to onAnswer, or, in the two-closure form, a cancel to
// onCancel and every other answer to onAnswer. Escape and the window's close button pick the
// cancel answer; without one they close the alert without an answer, so neither can confirm
// anything. Return picks the first plain answer, else the cancel answer, never a destructive one.
class ConfirmationAlert : public QObject {
    Q_OBJECT

public:
    using OnAnswer = std::function<void(const Confirmation::Answer&)>;

    ConfirmationAlert(QWidget* presenting, Binding<bool> isPresented, OnAnswer onAnswer, OnAnswer onCancel = {});
    ~ConfirmationAlert() override;

    // The confirmation to show; none closes the alert.
    void setConfirmation(std::optional<Confirmation> confirmation);
    const std::optional<Confirmation>& confirmation() const { return mConfirmation; }
    // Shows or closes the alert by what the flag holds now, after the caller changed it.
    void refresh();

    // The open alert, while it is shown.
    QMessageBox* box() const;

private:
    void open();
    void close();
    void answered(const Confirmation::Answer& answer);
    void dismissed();

    QPointer<QWidget> mPresenting;
    Binding<bool> mIsPresented;
    OnAnswer mOnAnswer;
    OnAnswer mOnCancel;
    std::optional<Confirmation> mConfirmation;
    std::optional<Confirmation> mShown;
    QPointer<QMessageBox> mBox;
};

} // namespace corvane
