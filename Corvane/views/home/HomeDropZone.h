#pragma once

#include <QUrl>
#include <QWidget>

#include "Corvane/components/design/ControlConventions.h"

#include <functional>
#include <optional>

class QLabel;

namespace corvane {

class HomeFittedName;

// The dashed box of the Hand Histories card that takes a hand-history text file or a folder
// of them. A drop hands the dropped file or folder, not its contents, to onImport on the next
// turn; a drop that holds no text file is refused. It looks the same while a drag hovers.
class HomeDropZone final : public QWidget {
    Q_OBJECT

public:
    HomeDropZone(std::function<void(const QUrl&)> onImport, const Theme& theme, QWidget* parent = nullptr);

    // A ".txt" file in any case, or a folder with one among its direct entries; hidden entries
    // are left out, links are followed and only regular files count, so a pipe named "x.txt"
    // cannot hang the import.
    static bool holdsHandHistories(const QUrl& url);

    HomeFittedName* title() const { return mTitle; }
    HomeFittedName* subtitle() const { return mSubtitle; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    std::function<void(const QUrl&)> mOnImport;
    ControlEnvironment mEnv;
    QLabel* mSymbol = nullptr;
    HomeFittedName* mTitle = nullptr;
    HomeFittedName* mSubtitle = nullptr;
};

} // namespace corvane
