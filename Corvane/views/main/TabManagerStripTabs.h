#pragma once

#include "Corvane/components/design/SpotTabStrip.h"

#include <QMetaObject>

#include <functional>
#include <vector>

namespace corvane {

class SpotSession;
class TabManager;

// The window's tab manager as the tab strip sees it. Selecting, adding and moving go to the
// manager; closing and renaming go to the window, which decides what a close asks and what a
// rename saves. Tab changes, renames and draft flags of every open spot reach the strip.
class TabManagerStripTabs final : public TabStripTabs {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(SpotSession&)> close;
        // True when the name was taken.
        std::function<bool(SpotSession&, const QString&)> commitRename;
        std::function<void(const Uuid&)> renameEnded;
    };

    TabManagerStripTabs(TabManager& tabs, Actions actions, QObject* parent = nullptr);

    bool hasActiveSpot() const override;
    int spotTabCount() const override;
    std::optional<Uuid> newSpot() override;
    QList<Tab> tabs() const override;
    std::optional<Uuid> activeID() const override;
    void setActiveID(const std::optional<Uuid>& id) override;
    void closeTab(const Uuid& id) override;
    bool renameTab(const Uuid& id, const QString& name) override;
    void moveTab(const Uuid& dragged, const Uuid& onto) override;
    void renameEnded(const Uuid& id) override;

private:
    void watchSessions();

    TabManager& mTabs;
    Actions mActions;
    std::vector<QMetaObject::Connection> mSessionWatches;
};

} // namespace corvane
