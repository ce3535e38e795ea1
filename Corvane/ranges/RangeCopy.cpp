/*
 * Serializes the model's composed range and puts it on the system clipboard, which needs a running
 * QGuiApplication and the GUI thread.
 */
#include "Corvane/ranges/RangeCopy.h"

#include "Corvane/ranges/MatrixModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace corvane {

void copyRange(const MatrixModel& model, RangeStringCodec::Style style)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(RangeStringCodec::serialize(model.composed(), style)));
}

} // namespace corvane
