#pragma once

#include "Corvane/app/DroppedFiles.h"

#include <QObject>

class QWidget;

namespace corvane {

// Takes files dropped on the Home page the way every drop on Home goes (handleDroppedItem): a
// drop that carries a local file URL is taken, any other is refused.
class HomeDropTarget final : public QObject {
    Q_OBJECT

public:
    HomeDropTarget(QWidget& home, DropRoute importFiles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropRoute mImportFiles;
};

} // namespace corvane
