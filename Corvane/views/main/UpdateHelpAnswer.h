#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane {

class ConfirmationAlert;
class UpdateChecker;

// Shows the answer to the Help menu's update check as an alert over the window while the
// checker holds one; its "OK", Escape or closing the alert clears it.
class UpdateHelpAnswer final : public QObject {
    Q_OBJECT

public:
    UpdateHelpAnswer(QWidget& presenting, UpdateChecker& checker, QObject* parent = nullptr);

    ConfirmationAlert& alert() const { return *mAlert; }

private:
    void sync();

    QPointer<UpdateChecker> mChecker;
    ConfirmationAlert* mAlert;
};

} // namespace corvane
