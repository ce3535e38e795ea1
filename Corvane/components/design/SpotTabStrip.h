#pragma once

#include "Corvane/app/MenuServices.h"
#include "Corvane/components/design/TabStrip.h"
#include "Corvane/components/design/TabStripTab.h"
#include "CorvaneCore/base/Uuid.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>

class QMimeData;

namespace corvane {

// What the tab strip needs of the open tabs, beyond what the menus need; the tab manager
// provides it. Here tabsChanged also fires when a name, a draft flag or the order changes.
class TabStripTabs : public MenuTabs {
    Q_OBJECT

public:
    struct Tab {
        Uuid id;
        QString name;
        bool isDraft = false;

        bool operator==(const Tab&) const = default;
    };

    using MenuTabs::MenuTabs;

    // The open spots in tab order.
    virtual QList<Tab> tabs() const = 0;
    // The active spot; none while Home is in front.
    virtual std::optional<Uuid> activeID() const = 0;
    // Brings a spot, or Home for none, to the front.
    virtual void setActiveID(const std::optional<Uuid>& id) = 0;
    virtual void closeTab(const Uuid& id) = 0;
    // Offers a new name; false when it was refused and the name stays as it was.
    virtual bool renameTab(const Uuid& id, const QString& name) = 0;
    // Puts the dragged tab where the tab it entered is.
    virtual void moveTab(const Uuid& dragged, const Uuid& onto) = 0;
    // The tab's name editor closed, after an accepted name or without one.
    virtual void renameEnded(const Uuid&) {}
};

// The tab strip of the main window over the open tabs: one tab per open spot, kept in step
// with the tabs, Home and "＋" wired to them, renaming in place and reordering by dragging a
// tab over the others. A drag carries the dragged tab's id; the dragged tab moves to a tab the
// moment the drag enters it, so the tabs reorder live, and only while the payload is the id of
// the tab this strip is dragging, which is forgotten when the drag ends or drops. A drag from
// anywhere else, another program's text included, changes nothing. The tabs must outlive the
// strip.
class SpotTabStrip : public TabStrip {
    Q_OBJECT

public:
    // The drag payload's type; its data is the tab's id in text form.
    static const QString dragType;

    SpotTabStrip(TabStripTabs& tabs, const Theme& theme, QWidget* parent = nullptr);

    // Shows the tabs as they are now; runs on every tabsChanged.
    void sync();

    std::optional<Uuid> renamingID() const { return mRenaming; }
    // Opens the tab's name editor; an editor open on another tab closes without committing.
    void beginRename(const Uuid& id);
    // The tab of a spot, while it is open.
    TabStripTab* tab(const Uuid& id) const;

    // The two ends of a tab drag: the strip marks the tab it drags, and forgets it however
    // the drag ends.
    void beginDrag(const Uuid& id);
    void endDrag();
    std::optional<Uuid> draggedID() const { return mDragged; }
    static std::unique_ptr<QMimeData> dragPayload(const Uuid& id);
    // Whether a drag of this payload may reorder: it names the tab being dragged.
    bool acceptsDrop(const QMimeData& payload) const;
    // The drag entered a tab: the dragged tab moves there. True when the payload is accepted.
    bool enter(const QMimeData& payload, const Uuid& onto);
    // The drag ends on a tab, which it has already reordered; true when the payload is accepted.
    bool drop(const QMimeData& payload);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TabStripTab* make(const Uuid& id, const TabStripTab::Spec& spec);
    std::optional<Uuid> idOf(const QObject* tab) const;
    void runDrag(const Uuid& id, TabStripTab& tab);

    TabStripTabs& mTabs;
    const Theme& mTheme;
    std::unordered_map<Uuid, QPointer<TabStripTab>> mByID;
    std::optional<Uuid> mRenaming;
    std::optional<Uuid> mDragged;
    std::optional<Uuid> mPressed;
    QPoint mPressedAt;
};

} // namespace corvane
