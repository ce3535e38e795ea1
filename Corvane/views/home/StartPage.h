#pragma once

#include <QWidget>

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/home/HomeCallbacks.h"

class QAbstractItemView;
class QLabel;
class QListView;

namespace corvane {

class RecentSpotDelegate;
class RecentSpotsListModel;
class SpotStore;
class Theme;

// The Home page as it stands for now: a heading over the library's spots, most recently
// changed first, drafts included, or a line saying there are none. A double-click or Return
// on a row opens that spot.
class StartPage final : public QWidget {
    Q_OBJECT

public:
    struct Services {
        SpotStore& store;
        const Theme& theme;
        // What the page asks of the main window; it opens spots through onOpenSpot.
        HomeCallbacks callbacks;
    };

    explicit StartPage(Services services, QWidget* parent = nullptr);

    // The list of spots, and the line shown instead while the library holds none.
    QAbstractItemView* spotList() const;
    QWidget* emptyLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();
    void applyAppearance();
    void syncEmpty();
    void open(const QModelIndex& index);

    Services mServices;
    ControlEnvironment mEnv;
    RecentSpotsListModel* mModel = nullptr;
    QLabel* mTitle = nullptr;
    QWidget* mCard = nullptr;
    QListView* mList = nullptr;
    RecentSpotDelegate* mDelegate = nullptr;
    QLabel* mEmpty = nullptr;
};

} // namespace corvane
