#pragma once

class QColor;
class QLabel;
class QWidget;

namespace corvane {

// A label of the import sheet: plain text always, since names and notes come from outside.
QLabel* importPlainLabel(QWidget* parent);
// Gives the label its text colour.
void tintImportLabel(QLabel& label, const QColor& color);

} // namespace corvane
