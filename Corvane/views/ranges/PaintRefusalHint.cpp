/*
 * Shows a toast over the parent widget each time the watched model reports a refused paint. The
 * signal from the model leads to refused(), which posts the text into a slot shared with the
 * ToastHost base, refreshes it and places the toast again. A scale change also places it again.
 */
#include "Corvane/views/ranges/PaintRefusalHint.h"

#include "Corvane/ranges/MatrixModel.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

Binding<ToastSlot> bindingTo(const std::shared_ptr<ToastSlot>& slot)
{
    // Both functions hold their own reference to the slot, so it lives as long as either the
    // binding or the widget needs it.
    return {[slot] { return *slot; }, [slot](const ToastSlot& value) { *slot = value; }};
}

} // namespace

PaintRefusalHint::PaintRefusalHint(MatrixModel& model, const Theme& theme, QWidget* parent, Sleep sleep, Fade fade)
    : PaintRefusalHint(std::make_shared<ToastSlot>(), model, theme, parent, std::move(sleep), std::move(fade))
{
}

// The base is built before mSlot, so the slot must come in as a parameter: it is copied into the
// binding first and moved into the member afterwards.
PaintRefusalHint::PaintRefusalHint(std::shared_ptr<ToastSlot> slot, MatrixModel& model, const Theme& theme,
                                   QWidget* parent, Sleep sleep, Fade fade)
    : ToastHost(bindingTo(slot), theme, parent, std::move(sleep), std::move(fade)), mSlot(std::move(slot)),
      mEnv(this, theme)
{
    setModel(model);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { place(); });
}

PaintRefusalHint::~PaintRefusalHint() = default;

QString PaintRefusalHint::message(const QString& groupName)
{
    return u"Locked by "_s + groupName + u". Unlock it to change these hands."_s;
}

void PaintRefusalHint::setModel(MatrixModel& model)
{
    if (mModel == &model)
        return;
    // Without this, refusals from the previous model would still reach refused().
    disconnect(mWatch);
    mModel = &model;
    mWatch = connect(&model, &MatrixModel::paintRefusalChanged, this, [this] { refused(); });
}

void PaintRefusalHint::place()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    const QSize size = sizeHint();
    // The bubble, not its shadow, keeps the inset.
    const int top = int(std::lround(topInset * mEnv.ws() - Toast::shadowMargins().top()));
    setGeometry((parent->width() - size.width()) / 2, top, size.width(), size.height());
    raise();
}

void PaintRefusalHint::refused()
{
    // The signal may arrive with no refusal set; the toast already shown is then left alone.
    if (!mModel || !mModel->paintRefusal())
        return;
    mSlot->post({.message = message(mModel->paintRefusal()->groupName), .happened = false});
    refresh();
    place();
}

} // namespace corvane
