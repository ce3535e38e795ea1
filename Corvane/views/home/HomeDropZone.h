#pragma once

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/components/design/ControlConventions.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace corvane {

class HomeFittedName;

// The dashed box of the Hand Histories card that takes a hand-history text file or a folder
// of them. A drop goes the way of every drop on Home (handleDroppedItem): taken when it
// carries a file, refused otherwise. It looks the same while a drag hovers.
class HomeDropZone final : public QWidget {
    Q_OBJECT

public:
    HomeDropZone(DropRoute importFiles, const Theme& theme, QWidget* parent = nullptr);

    HomeFittedName* title() const { return mTitle; }
    HomeFittedName* subtitle() const { return mSubtitle; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    DropRoute mImportFiles;
    ControlEnvironment mEnv;
    QLabel* mSymbol = nullptr;
    HomeFittedName* mTitle = nullptr;
    HomeFittedName* mSubtitle = nullptr;
};

} // namespace corvane
