#pragma once

#include "Corvane/components/design/Toast.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace corvane {

class RangeLibrary;
class SpotSession;
class SpotStore;
class TabManager;

// Stand-ins for what the main window asks of the settings window and the save sheets until
// those are built: the same names and answers, the least behaviour.

// Save Spot for the active session: none beeps; a named stored spot is written now and gives
// the toast (none when the write failed, which the band shows); a draft or an unnamed spot
// raises the Save Spot sheet for the active tab.
std::optional<Toast::Spec> requestSaveSpot(SpotSession* active, SpotStore& store, TabManager& tabs,
                                           const std::function<void()>& beep);

// The save sheets over the main window: the tab manager's raised sheet as a window-modal name
// dialog. Save Spot names and keeps the tab's spot; Save Range stores the seat being edited in
// the Range Library and hands its toast over. Cancel, or a save, lowers the sheet.
class SaveSheetsOverWindow final : public QObject {
    Q_OBJECT

public:
    SaveSheetsOverWindow(QWidget& window, TabManager& tabs, SpotStore& store, RangeLibrary* library,
                         std::function<void(Toast::Spec)> onRangeSaved);

    QDialog* sheet() const { return mSheet; }

private:
    void sync();
    void save(const QString& name);

    QWidget& mWindow;
    TabManager& mTabs;
    SpotStore& mStore;
    RangeLibrary* mLibrary = nullptr;
    std::function<void(Toast::Spec)> mOnRangeSaved;
    QPointer<QDialog> mSheet;
};

} // namespace corvane
