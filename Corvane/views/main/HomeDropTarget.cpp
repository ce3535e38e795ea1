/*
 * Filters the Home widget's drag and drop events, accepting a drag by its file URL and passing the
 * drop to handleDroppedItem() with the import route.
 */
#include "Corvane/views/main/HomeDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <utility>

namespace corvane {

HomeDropTarget::HomeDropTarget(QWidget& home, DropRoute importFiles)
    : QObject(&home), mImportFiles(std::move(importFiles))
{
    home.setAcceptDrops(true);
    // The filter is also the widget's child, so it is deleted with it.
    home.installEventFilter(this);
}

bool HomeDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() && firstFileURLProvider(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the event from the widget's own handlers, which could otherwise
        // change the answer given here.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() && handleDroppedItem(*drop->mimeData(), mImportFiles))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace corvane
