/*
 * Makes import labels that show markup as literal characters, and recolours a label's text through
 * its palette, leaving the other palette roles alone.
 */
#include "Corvane/views/hands/HHImportLabels.h"

#include <QLabel>
#include <QPalette>

namespace corvane {

QLabel* importPlainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void tintImportLabel(QLabel& label, const QColor& color)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

} // namespace corvane
