#pragma once

#include "Corvane/app/MenuServices.h"
#include "Corvane/app/UnsavedEdits.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/spots/SpotClosing.h"
#include "Corvane/spots/SpotSession.h"

#include <QObject>
#include <QPointer>
#include <QString>
// The weak store pointer converts in the header.
#include "Corvane/spots/SpotStore.h"
#include "Corvane/updates/AnalyticsRecorder.h"
#include "CorvaneCore/base/Uuid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class Executor;
class Preferences;
class SpotModel;

// Which save sheet is up, and for which tab (a session's id). Both none when no sheet is up.
struct SaveSheetPresentation {
    enum class Sheet : std::uint8_t { spot, range };

    std::optional<Sheet> sheet;
    std::optional<Uuid> tab;

    bool operator==(const SaveSheetPresentation&) const = default;
};

// The tab memory's preference keys.
inline constexpr auto openSpotIDsKey = "openSpotIDs";
inline constexpr auto activeSpotTabIDKey = "activeSpotTabID";
inline constexpr auto homeSpotEverOpenedKey = "homeSpotEverOpened";

// The model behind the main window's spot tabs: the open spots, one session per tab from left
// to right, the active tab (none shows Home), the save sheet that is up and the tab memory the
// next launch reopens. It opens drafts and stored spots, steps through and reorders tabs, and
// decides what closing a tab, the window or the program writes, so that no edit is lost by
// closing anything. The store is held weakly and set by the window's start-up; without it,
// whatever needs the store does nothing. GUI thread only.
class TabManager final : public MenuTabs {
    Q_OBJECT

public:
    // The executor runs the sessions' engine work and must outlive the manager; the recorder
    // serves new drafts while no store is set.
    TabManager(Preferences& defaults, Executor& executor, EquityLiveModel::Compute compute,
               AnalyticsRecorder fallbackAnalytics, QObject* parent = nullptr);
    ~TabManager() override;

    const std::vector<std::unique_ptr<SpotSession>>& sessions() const { return mSessions; }
    const std::optional<Uuid>& activeID() const { return mActiveID; }
    const SaveSheetPresentation& saveSheets() const { return mSaveSheets; }
    // The sheet views write back through this; it publishes only a change.
    void setSaveSheets(const SaveSheetPresentation& sheets);

    SpotStore* store() const;
    void setStore(SpotStore* store);
    Preferences& defaults() const { return mDefaults; }
    // False for a library in memory: then nothing is remembered.
    bool remembersTabs() const { return mRemembersTabs; }
    void setRemembersTabs(bool remembers) { mRemembersTabs = remembers; }

    SpotSession* activeSession() const;
    SpotSession* session(const Uuid& id) const;
    // The one way the active tab changes; none shows Home.
    void setActiveID(const std::optional<Uuid>& id);

    // A new draft at the right end, made active; with no seat given, the user's setting.
    SpotSession& newSpot(std::optional<SpotStartsWith> startsWith);
    SpotSession& newDraftSession(std::optional<SpotStartsWith> startsWith);
    // A new spot as a new tab would hold it, unnamed and no draft, yet in no tab.
    std::unique_ptr<SpotSession> makeSession() const;
    // Shows the stored spot, in the tab that already shows it if there is one.
    void open(const Uuid& spotID);
    // Opens the stored spot in a new tab; nothing for a spot the store does not hold.
    void openInNewTab(const Uuid& spotID);
    // Marks the stored spot as opened now.
    void recordOpened(SpotModel& spot);
    // Steps through Home and the tabs, wrapping round either way.
    void cycleTab(int step);
    // The dragged tab takes the place of the tab it was dropped on.
    void moveTab(const Uuid& dragged, const Uuid& target);
    void rememberTabs();
    // Reopens the remembered tabs; spots that are gone are dropped from the memory.
    void restoreTabs();
    // Raises the sheet for the active tab; nothing on Home.
    void raiseSaveSheet(SaveSheetPresentation::Sheet sheet);

    // Closing (TabManagerClosing.cpp).
    //
    // Other open tabs that show the same stored spot, in tab order.
    std::vector<SpotSession*> siblings(const SpotSession& session) const;
    // The stored spot a closed draft sibling wrote, while this tab still shows nothing entered.
    std::shared_ptr<SpotModel> closedSiblingSpot(SpotSession& session);
    CloseDecision closeDecision(SpotSession& session);
    // Closes the tab, writing its unwritten edit first when saving.
    void close(SpotSession& session, bool saving);
    void writeIfUnwritten(SpotSession& session);
    // Closes every tab of the stored spot without writing, then deletes it.
    void deleteSpot(SpotModel& spot);
    // Window close: every unwritten tab is written, then the tab memory; nobody is asked.
    void saveUnwrittenEdits();
    // Names the tab's spot; false, with nothing changed, for an empty or taken name.
    bool saveDraft(SpotSession& session, const QString& name, bool closing);
    // Renames a stored spot and every tab that shows it; false for an empty or taken name.
    bool rename(SpotModel& spot, const QString& name);

    // Quit: writes every unwritten tab and the tab memory, unless the rigs hold writes or no
    // store is set.
    void flush();
    // Registers this manager with the quit's flush, once however often it is called. The
    // registration does not keep the manager alive.
    void watch(UnsavedEdits& edits);

    bool hasActiveSpot() const override { return activeSession() != nullptr; }
    int spotTabCount() const override { return int(mSessions.size()); }
    // The New Spot command: a new draft as the user's setting seats it; answers the tab's id.
    std::optional<Uuid> newSpot() override;

signals:
    void sessionsChanged();
    void activeIDChanged();
    void saveSheetsChanged();
    // Names or draft flags of the tabs changed.
    void changed();
    // The tab of the session with this id closed; the command bus drops what it held for it.
    void tabClosed(const corvane::Uuid& id);

private:
    std::unique_ptr<SpotSession> restored(const SpotModel& spot) const;
    void append(std::unique_ptr<SpotSession> session);
    bool isSibling(const SpotSession& first, const SpotSession& second) const;

    Preferences& mDefaults;
    Executor& mExecutor;
    EquityLiveModel::Compute mCompute;
    AnalyticsRecorder mFallbackAnalytics;
    std::vector<std::unique_ptr<SpotSession>> mSessions;
    std::optional<Uuid> mActiveID;
    SaveSheetPresentation mSaveSheets;
    QPointer<SpotStore> mStore;
    bool mRemembersTabs = true;
    std::shared_ptr<UnsavedEdits::Source> mFlushSource;
};

} // namespace corvane
