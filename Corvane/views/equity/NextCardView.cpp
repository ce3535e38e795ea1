#include "Corvane/views/equity/NextCardView.h"

namespace corvane {

NextCardView::NextCardView(Inputs inputs, QWidget* parent) : QWidget(parent), mInputs(std::move(inputs)) {}

} // namespace corvane
