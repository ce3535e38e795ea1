#include "Corvane/views/equity/EquityView.h"

namespace corvane {

EquityView::EquityView(Inputs inputs, QWidget* parent) : QWidget(parent), mInputs(std::move(inputs)) {}

} // namespace corvane
