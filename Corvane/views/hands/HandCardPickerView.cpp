/*
 * Wraps one card grid around a single edit of a hand: the constructor takes the title and the
 * cards in use from HandManualEdit, a picked card goes to HandManualEdit::apply, and onClose, when
 * set, follows a pick or a cancel.
 */
#include "Corvane/views/hands/HandCardPickerView.h"

#include "Corvane/components/poker/CardGridPicker.h"

#include <QVBoxLayout>

namespace corvane {

HandCardPickerView::HandCardPickerView(Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs))
{
    // Reads mInputs rather than inputs, which the initializer list has moved from, so its plan may
    // no longer hold any players.
    const QString status = QString::fromStdString(HandManualEdit::prompt(mInputs.target, mInputs.plan));
    setAccessibleName(status);
    mGrid = new CardGridPicker({status, HandManualEdit::usedCards(mInputs.plan, mInputs.session),
                                [this] {
                                    if (mInputs.onClose)
                                        mInputs.onClose();
                                },
                                [this](Card card) {
                                    HandManualEdit::apply(card, mInputs.target, mInputs.plan, mInputs.session,
                                                          mInputs.store);
                                    if (mInputs.onClose)
                                        mInputs.onClose();
                                }},
                               theme, mInputs.settings, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mGrid);
    setFocusProxy(mGrid);
}

} // namespace corvane
