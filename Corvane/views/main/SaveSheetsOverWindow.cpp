/*
 * Turns the tab manager's record of the raised save sheet into two in-window panels, and reports
 * their closing back to it. Sync compares the raised tab with the active one and opens or closes
 * the panels; a panel that closes clears the record if it still names that panel. Each builder
 * makes its view from the session active at that moment, and weak pointers track the views.
 */
#include "Corvane/views/main/SaveSheetsOverWindow.h"

#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/home/SaveRangeSheet.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/SaveRangeSheetView.h"
#include "Corvane/views/main/SaveSpotSheetView.h"

using namespace Qt::StringLiterals;

namespace corvane {

SaveSheetsOverWindow::SaveSheetsOverWindow(Services services)
    : QObject(&services.content), mTabs(services.tabs), mStore(services.store), mDefaults(services.defaults),
      mLibrary(services.library), mOnRangeSaved(std::move(services.onRangeSaved))
{
    // Both builders capture the theme by reference, and the tabs, store and preferences are held
    // by reference too, so all four must outlive their use here.
    const Theme& theme = services.theme;
    mSpotSheet = inWindowSheet(&services.content, false, u"Save Spot"_s, theme, [this, &theme]() -> QWidget* {
        SpotSession* session = mTabs.activeSession();
        if (!session)
            return nullptr;
        mSpotView = new SaveSpotSheetView(
            new SaveSpotSheet(*session, mStore, mDefaults),
            [this] {
                // The tab strip and the menus take the new name.
                emit mTabs.changed();
                emit mTabs.tabsChanged();
                mTabs.rememberTabs();
            },
            theme);
        return mSpotView.data();
    });
    mRangeSheet = inWindowSheet(&services.content, false, u"Save Range"_s, theme, [this, &theme]() -> QWidget* {
        SpotSession* session = mTabs.activeSession();
        if (!session || !mLibrary)
            return nullptr;
        mRangeView = new SaveRangeSheetView(
            new SaveRangeSheet(*mLibrary, session->activeModel(), session->activeCast()),
            [this](const QString& toast) {
                if (mOnRangeSaved)
                    mOnRangeSaved(Toast::Spec{.message = toast, .happened = true});
            },
            theme);
        return mRangeView.data();
    });
    // However a sheet closes, the tab manager's sheet is lowered, unless another took its place.
    const auto lowers = [this](InWindowPanelAnchor* anchor, SaveSheetPresentation::Sheet kind) {
        connect(anchor, &InWindowPanelAnchor::presentedChanged, this, [this, kind](bool presented) {
            // When the record moves from spot to range, the closing spot sheet finds range
            // recorded and leaves it alone, so the new sheet can still open.
            if (!presented && mTabs.saveSheets().sheet == kind)
                mTabs.setSaveSheets({});
        });
    };
    lowers(mSpotSheet, SaveSheetPresentation::Sheet::spot);
    lowers(mRangeSheet, SaveSheetPresentation::Sheet::range);
    connect(&mTabs, &TabManager::saveSheetsChanged, this, &SaveSheetsOverWindow::sync);
    // A sheet may have been raised before the signal was connected, so the record is read once
    // here.
    sync();
}

void SaveSheetsOverWindow::sync()
{
    const SaveSheetPresentation& raised = mTabs.saveSheets();
    // The raised sheet counts only with its tab set and in front and a session behind it.
    // Otherwise both flags below are false and both panels close.
    const bool spotInFront = raised.tab && raised.tab == mTabs.activeID() && mTabs.activeSession();
    const bool spot = spotInFront && raised.sheet == SaveSheetPresentation::Sheet::spot;
    const bool range = spotInFront && raised.sheet == SaveSheetPresentation::Sheet::range && mLibrary;
    // The sheet that goes closes before the other opens: never two at once.
    if (!spot)
        mSpotSheet->setPresented(false);
    if (!range)
        mRangeSheet->setPresented(false);
    if (spot)
        mSpotSheet->setPresented(true);
    if (range)
        mRangeSheet->setPresented(true);
    // A sheet that can't be shown, such as Save Range without a library or one whose tab is no
    // longer in front, is lowered so that the record doesn't go on naming it.
    if (raised.sheet && !spot && !range)
        mTabs.setSaveSheets({});
}

} // namespace corvane
