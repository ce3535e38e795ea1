/*
 * Adapts the tab manager to the strip's interface. Reads and selection go straight through, while
 * a close or rename first turns the id into a session and hands it to the window's callbacks. In
 * the other direction the manager's and the sessions' signals are merged into one tabsChanged,
 * after which tabs() gives a new snapshot.
 */
#include "Corvane/views/main/TabManagerStripTabs.h"

#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"

namespace corvane {

TabManagerStripTabs::TabManagerStripTabs(TabManager& tabs, Actions actions, QObject* parent)
    : TabStripTabs(parent), mTabs(tabs), mActions(std::move(actions))
{
    connect(&tabs, &MenuTabs::tabsChanged, this, &MenuTabs::tabsChanged);
    connect(&tabs, &TabManager::changed, this, &MenuTabs::tabsChanged);
    connect(&tabs, &TabManager::sessionsChanged, this, &TabManagerStripTabs::watchSessions);
    watchSessions();
}

// Drops the earlier connections before connecting again, since a session that stayed open would
// otherwise emit tabsChanged twice for one rename. The constructor calls it once for sessions
// already open.
void TabManagerStripTabs::watchSessions()
{
    for (const QMetaObject::Connection& watch : mSessionWatches)
        disconnect(watch);
    mSessionWatches.clear();
    for (const auto& session : mTabs.sessions()) {
        mSessionWatches.push_back(connect(session.get(), &SpotSession::nameChanged, this, &MenuTabs::tabsChanged));
        mSessionWatches.push_back(connect(session.get(), &SpotSession::isDraftChanged, this, &MenuTabs::tabsChanged));
    }
}

bool TabManagerStripTabs::hasActiveSpot() const
{
    return mTabs.hasActiveSpot();
}

int TabManagerStripTabs::spotTabCount() const
{
    return mTabs.spotTabCount();
}

std::optional<Uuid> TabManagerStripTabs::newSpot()
{
    return mTabs.newSpot();
}

QList<TabStripTabs::Tab> TabManagerStripTabs::tabs() const
{
    QList<Tab> open;
    for (const auto& session : mTabs.sessions())
        open.append({session->id(), session->name(), session->isDraft()});
    return open;
}

std::optional<Uuid> TabManagerStripTabs::activeID() const
{
    return mTabs.activeID();
}

void TabManagerStripTabs::setActiveID(const std::optional<Uuid>& id)
{
    mTabs.setActiveID(id);
}

void TabManagerStripTabs::closeTab(const Uuid& id)
{
    if (SpotSession* session = mTabs.session(id); session && mActions.close)
        mActions.close(*session);
}

bool TabManagerStripTabs::renameTab(const Uuid& id, const QString& name)
{
    SpotSession* session = mTabs.session(id);
    // False for an unknown id, a missing callback or a refused name.
    return session && mActions.commitRename && mActions.commitRename(*session, name);
}

void TabManagerStripTabs::moveTab(const Uuid& dragged, const Uuid& onto)
{
    mTabs.moveTab(dragged, onto);
}

void TabManagerStripTabs::renameEnded(const Uuid& id)
{
    // The id goes on without a session lookup, so the call arrives even if the tab has closed
    // meanwhile.
    if (mActions.renameEnded)
        mActions.renameEnded(id);
}

} // namespace corvane
