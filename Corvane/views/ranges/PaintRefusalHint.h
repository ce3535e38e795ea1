#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QString>
// clang-format on

#include "Corvane/components/design/Toast.h"

#include <memory>

namespace corvane {

class MatrixModel;
class Theme;

// Tells the user that a paint left a locked group's hands alone: each refusal the seat's model
// publishes shows "Locked by <group>. Unlock it to change these hands." for 2.75 s after the
// latest one. It floats over its parent, centred, 22 points below the parent's top.
class PaintRefusalHint final : public ToastHost {
    Q_OBJECT

public:
    PaintRefusalHint(MatrixModel& model, const Theme& theme, QWidget* parent = nullptr, Sleep sleep = continuousSleep(),
                     Fade fade = opacityFade());
    ~PaintRefusalHint() override;

    static QString message(const QString& groupName);

    static constexpr double topInset = 22;

    // Follows another seat's model.
    void setModel(MatrixModel& model);
    // Centres the hint at the top of its parent, above its siblings.
    void place();

    const ToastSlot& slot() const { return *mSlot; }

private:
    PaintRefusalHint(std::shared_ptr<ToastSlot> slot, MatrixModel& model, const Theme& theme, QWidget* parent,
                     Sleep sleep, Fade fade);

    void refused();

    std::shared_ptr<ToastSlot> mSlot;
    ControlEnvironment mEnv;
    QPointer<MatrixModel> mModel;
    QMetaObject::Connection mWatch;
};

} // namespace corvane
