#include "Corvane/views/main/HomeDropTarget.h"

#include "Corvane/app/DroppedFiles.h"

#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/main/HandSheetStandIns.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <utility>

namespace corvane {

HomeDropTarget::HomeDropTarget(QWidget& home, std::function<void(const QUrl&)> post)
    : QObject(&home), mPost(std::move(post))
{
    home.setAcceptDrops(true);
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
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QUrl> url = drop->mimeData() ? firstFileURLProvider(*drop->mimeData()) : std::nullopt;
        if (!url) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        handleDroppedURLs(url, true, mPost);
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace corvane
