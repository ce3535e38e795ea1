/*
 * Turns a confirmation into a window-modal message box and keeps that box in step with a flag the
 * caller owns. Each change goes through refresh(), which compares what is wanted with what is
 * shown and opens, replaces or closes the box. Clicks come back through answered(), and leaving
 * without a cancel button through dismissed(). Both close the box first and clear the flag second,
 * and only answered() then calls a handler.
 */
#include "Corvane/components/design/ConfirmationAlert.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Plain leaves the switch for the accept role below it.
QMessageBox::ButtonRole roleOf(Confirmation::Answer::Role role)
{
    switch (role) {
    case Confirmation::Answer::Role::destructive: return QMessageBox::DestructiveRole;
    case Confirmation::Answer::Role::cancel: return QMessageBox::RejectRole;
    case Confirmation::Answer::Role::plain: break;
    }
    return QMessageBox::AcceptRole;
}

// The alert box. Escape and the close button stand for the cancel answer when there is one;
// without one they close the box unanswered. The standard box would otherwise take a lone
// button, a destructive one too, for the answer to Escape.
class ConfirmationBox : public QMessageBox {
public:
    ConfirmationBox(QWidget* parent, std::function<void()> onDismiss)
        : QMessageBox(parent), mOnDismiss(std::move(onDismiss))
    {
    }

    void setCancel(QAbstractButton* cancel)
    {
        // Kept here as well as in the base class, because leave() needs to know whether there is a
        // cancel button at all.
        mCancel = cancel;
        setEscapeButton(cancel);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Only a bare Escape is taken over. With a modifier held, it goes to the standard box like
        // other keys.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            leave();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The window must not close by itself: leave() decides, and the alert then hides the box
        // in its own close().
        event->ignore();
        leave();
    }

private:
    void leave()
    {
        // A real click sends the cancel answer down the same path as the mouse does, ending in
        // answered().
        if (mCancel) {
            mCancel->click();
            return;
        }
        if (mOnDismiss)
            mOnDismiss();
    }

    std::function<void()> mOnDismiss;
    QPointer<QAbstractButton> mCancel;
};

} // namespace

QList<QAbstractButton*> answerButtons(QMessageBox& box, const Confirmation& confirmation,
                                      std::function<void(const Confirmation::Answer&)> onAnswer)
{
    QList<QAbstractButton*> buttons;
    for (const Confirmation::Answer& answer : confirmation.answers) {
        // A button title takes "&" as a mnemonic mark: "Delete Folder & Spots" keeps its "&".
        const QString title = QString(answer.title).replace(QStringLiteral("&"), QStringLiteral("&&"));
        QPushButton* button = box.addButton(title, roleOf(answer.role));
        // The answer and the handler are captured by value, so a click still delivers its own
        // answer if the confirmation it came from has since been replaced.
        QObject::connect(button, &QAbstractButton::clicked, &box, [answer, onAnswer] {
            if (onAnswer)
                onAnswer(answer);
        });
        buttons.append(button);
    }
    return buttons;
}

ConfirmationAlert::ConfirmationAlert(QWidget* presenting, Binding<bool> isPresented, OnAnswer onAnswer,
                                     OnAnswer onCancel)
    : QObject(presenting), mPresenting(presenting), mIsPresented(std::move(isPresented)),
      mOnAnswer(std::move(onAnswer)), mOnCancel(std::move(onCancel))
{
}

ConfirmationAlert::~ConfirmationAlert()
{
    // The box is a child of the presenting window, not of this object, so it would stay open if it
    // were not closed here.
    close();
}

QMessageBox* ConfirmationAlert::box() const
{
    return mBox;
}

void ConfirmationAlert::setConfirmation(std::optional<Confirmation> confirmation)
{
    mConfirmation = std::move(confirmation);
    refresh();
}

void ConfirmationAlert::refresh()
{
    const bool wanted = mConfirmation && mIsPresented.get();
    if (!wanted) {
        close();
        return;
    }
    // A refresh with an equal confirmation leaves the open box alone, so it does not flicker or
    // lose focus. A different one falls through and replaces the box.
    if (mBox && mShown == mConfirmation)
        return;
    close();
    open();
}

void ConfirmationAlert::open()
{
    if (!mPresenting)
        return;
    auto* box = new ConfirmationBox(mPresenting->window(), [this] { dismissed(); });
    mBox = box;
    mShown = mConfirmation;
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(mConfirmation->question);
    if (mConfirmation->message) {
        box->setInformativeText(*mConfirmation->message);
        // The informative text would otherwise be read as rich text when it looks like markup.
        if (auto* label = box->findChild<QLabel*>(u"qt_msgbox_informativelabel"_s))
            label->setTextFormat(Qt::PlainText);
    }
    const QList<QAbstractButton*> buttons =
        answerButtons(*box, *mConfirmation, [this](const Confirmation::Answer& answer) { answered(answer); });
    QAbstractButton* cancel = nullptr;
    QAbstractButton* preferred = nullptr;
    // Buttons and answers share their index. With a destructive "Delete" and a "Cancel", no plain
    // answer is found, so Cancel becomes the default; with a plain "Save" added, Save does.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const Confirmation::Answer::Role role = mConfirmation->answers[i].role;
        if (role == Confirmation::Answer::Role::cancel && !cancel)
            cancel = buttons[i];
        if (role == Confirmation::Answer::Role::plain && !preferred)
            preferred = buttons[i];
    }
    box->setCancel(cancel);
    if (!preferred)
        preferred = cancel;
    // In a dialog, an auto-default button takes Return once it has focus. Turning that off keeps
    // Return from pressing a destructive button that was merely tabbed to.
    for (QAbstractButton* button : buttons)
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    if (auto* push = qobject_cast<QPushButton*>(preferred))
        box->setDefaultButton(push);
    // Returns at once; the answer arrives later through the callbacks.
    box->open();
}

void ConfirmationAlert::close()
{
    if (!mBox)
        return;
    QMessageBox* box = mBox;
    // Forgotten before the box is hidden, so a nested close() or refresh() finds no open box to
    // act on.
    mBox = nullptr;
    mShown.reset();
    box->disconnect(this);
    // The box may be running the click that closes it.
    box->hide();
    box->deleteLater();
}

void ConfirmationAlert::answered(const Confirmation::Answer& answer)
{
    // The handler comes last, so it may set another confirmation and raise the flag again without
    // this call undoing it. Without onCancel, a cancel answer reaches onAnswer too, which then has
    // to check the role.
    close();
    mIsPresented.set(false);
    if (mOnCancel && answer.role == Confirmation::Answer::Role::cancel) {
        mOnCancel(answer);
        return;
    }
    if (mOnAnswer)
        mOnAnswer(answer);
}

void ConfirmationAlert::dismissed()
{
    // No handler runs here, so the caller learns of it only through the flag.
    close();
    mIsPresented.set(false);
}

} // namespace corvane
