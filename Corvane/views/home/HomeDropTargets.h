#pragma once

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/home/StartPageController.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QListView;
class QPoint;
class QWidget;

namespace corvane {

class HomeBlockDelegate;
class HomeBlocksListModel;
class Theme;

// The drop zones of Home's column: each folder's row, an open empty folder's placeholder and,
// while the library has folders, the All spots title and the loose spots. It tells the page
// which zone a drag is over, hands it the drops and paints the title's and the loose list's
// highlight under their rows; the folder zones paint their own.
class HomeDropTargets final : public QObject {
    Q_OBJECT

public:
    HomeDropTargets(QListView& view, const HomeBlockDelegate& delegate, StartPageController& page,
                    DropRoute importFiles, const Theme& theme);

    // The zone under a point of the viewport, with the folder a drop there files into.
    struct Zone {
        DropRegion region;
        std::optional<Uuid> folderID;
    };
    std::optional<Zone> zoneAt(const QPoint& point) const;
    // The loose list's rectangle in the viewport; empty without loose spots.
    QRect looseRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void target(const std::optional<Zone>& zone);
    void paintZones();
    const HomeBlocksListModel& model() const;

    QListView& mView;
    // Kept from the start: the filter still hears the viewport while the view is torn down.
    const QWidget* const mViewport;
    const HomeBlockDelegate& mDelegate;
    StartPageController& mPage;
    DropRoute mImportFiles;
    const Theme& mTheme;
    // The zone the drag over the column targets now.
    std::optional<DropRegion> mTargeted;
};

} // namespace corvane
