#pragma once

#include "Corvane/app/ToastSpec.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace corvane {

class UpdateChecker;

// Hands the after-update toast to the window's toast slot and clears it from the checker: as
// soon as it is published, and once when the window is first shown, for a toast published
// before.
class UpdateAfterToast final : public QObject {
    Q_OBJECT

public:
    using Post = std::function<void(ToastSpec toast)>;

    UpdateAfterToast(QWidget& window, UpdateChecker& checker, Post post, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take();

    QPointer<UpdateChecker> mChecker;
    Post mPost;
};

} // namespace corvane
