#pragma once

#include "Corvane/components/design/Toast.h"
#include "Corvane/views/main/SaveRangeSheetView.h"
#include "Corvane/views/main/SaveSpotSheetView.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace corvane {

class ContentView;
class InWindowPanelAnchor;
class Preferences;
class RangeLibrary;
class SpotStore;
class TabManager;
class Theme;

// The Save Spot and Save Range sheets over the main window's content: the one the tab manager
// raised, for its tab, as an in-window sheet. Each opens with a model built afresh from the
// spot in front; closing it in any way lowers the tab manager's sheet, and a lowered or
// replaced sheet closes. Without a Range Library there is no Save Range sheet.
class SaveSheetsOverWindow final : public QObject {
    Q_OBJECT

public:
    struct Services {
        ContentView& content;
        TabManager& tabs;
        SpotStore& store;
        // The tag lists of the Save Spot sheet.
        Preferences& defaults;
        RangeLibrary* library = nullptr;
        const Theme& theme;
        std::function<void(Toast::Spec)> onRangeSaved;
    };

    explicit SaveSheetsOverWindow(Services services);

    InWindowPanelAnchor& spotSheet() const { return *mSpotSheet; }
    InWindowPanelAnchor& rangeSheet() const { return *mRangeSheet; }
    // The shown sheets' content; none while closed.
    SaveSpotSheetView* spotView() const { return mSpotView; }
    SaveRangeSheetView* rangeView() const { return mRangeView; }

private:
    void sync();

    TabManager& mTabs;
    SpotStore& mStore;
    Preferences& mDefaults;
    RangeLibrary* mLibrary = nullptr;
    std::function<void(Toast::Spec)> mOnRangeSaved;
    InWindowPanelAnchor* mSpotSheet = nullptr;
    InWindowPanelAnchor* mRangeSheet = nullptr;
    QPointer<SaveSpotSheetView> mSpotView;
    QPointer<SaveRangeSheetView> mRangeView;
};

} // namespace corvane
