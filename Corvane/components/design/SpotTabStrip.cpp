/*
 * Keeps a strip of tab widgets matching the open tabs and passes the user's actions back to them.
 * sync is the one place that builds, updates and retires widgets; it runs at construction, on
 * tabsChanged and when a rename starts or ends. A tab's callbacks carry its id, so they don't
 * depend on its position. The event filter on the tabs turns a press and a move into a drag, and
 * the drag events that follow go through enter, acceptsDrop and drop, which all rely on mDragged.
 */
#include "Corvane/components/design/SpotTabStrip.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

const QString SpotTabStrip::dragType = u"application/x-corvane-spot-tab"_s;

// The two callbacks capture the tabs parameter because the base is constructed before mTabs is
// bound.
SpotTabStrip::SpotTabStrip(TabStripTabs& tabs, const Theme& theme, QWidget* parent)
    : TabStrip(
          !tabs.activeID(), [&tabs] { tabs.setActiveID(std::nullopt); }, [&tabs] { tabs.newSpot(); }, theme, parent),
      mTabs(tabs), mTheme(theme)
{
    connect(&tabs, &MenuTabs::tabsChanged, this, &SpotTabStrip::sync);
    sync();
}

TabStripTab* SpotTabStrip::tab(const Uuid& id) const
{
    const auto found = mByID.find(id);
    return found == mByID.end() ? nullptr : found->second.data();
}

// Compares addresses only, so any watched object may be passed in; one that is no current tab
// gives none.
std::optional<Uuid> SpotTabStrip::idOf(const QObject* tab) const
{
    for (const auto& [id, widget] : mByID)
        if (widget == tab)
            return id;
    return std::nullopt;
}

void SpotTabStrip::sync()
{
    const QList<TabStripTabs::Tab> open = mTabs.tabs();
    const std::optional<Uuid> active = mTabs.activeID();
    // A rename whose tab has closed is forgotten before the specs are built.
    if (mRenaming &&
        std::none_of(open.begin(), open.end(), [this](const TabStripTabs::Tab& tab) { return tab.id == *mRenaming; }))
        mRenaming.reset();
    setHomeActive(!active);

    QList<TabStripTab*> shown;
    std::unordered_map<Uuid, QPointer<TabStripTab>> kept;
    for (const TabStripTabs::Tab& tab : open) {
        // A repeated id keeps its first place; otherwise the same id would stand in the strip
        // twice.
        if (kept.count(tab.id))
            continue;
        const TabStripTab::Spec spec{TabStripTab::Kind::spot, tab.name, active == tab.id, mRenaming == tab.id,
                                     tab.isDraft};
        // Looks in the old map, so a tab that stays open keeps its widget through renames and
        // reorders. A new one is made when the id is new or its widget has been destroyed.
        TabStripTab* widget = this->tab(tab.id);
        if (widget)
            widget->setSpec(spec);
        else
            widget = make(tab.id, spec);
        kept.emplace(tab.id, widget);
        shown.append(widget);
    }
    for (const auto& [id, widget] : mByID) {
        if (kept.count(id) || !widget)
            continue;
        // A closed tab may be the one whose close button is still handling its click.
        widget->hide();
        widget->deleteLater();
    }
    // Replaced only after the loop above, which needs the old entries to find closed tabs. From
    // here on idOf no longer knows their widgets.
    mByID = std::move(kept);
    setSpotTabs(shown);
}

TabStripTab* SpotTabStrip::make(const Uuid& id, const TabStripTab::Spec& spec)
{
    TabStripTab::Actions actions;
    actions.onSelect = [this, id] { mTabs.setActiveID(id); };
    actions.onClose = [this, id] { mTabs.closeTab(id); };
    actions.onBeginRename = [this, id] { beginRename(id); };
    actions.onCommitRename = [this, id](const QString& name) { return mTabs.renameTab(id, name); };
    actions.onEndRename = [this, id] {
        // beginRename on another tab may already have put its id here, and that rename must
        // survive this one's end.
        if (mRenaming == id)
            mRenaming.reset();
        // The strip leaves the renaming state before the tabs are told, so renameEnded finds it up
        // to date.
        sync();
        mTabs.renameEnded(id);
    };
    auto* widget = new TabStripTab(spec, std::move(actions), mTheme, this);
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
    return widget;
}

void SpotTabStrip::beginRename(const Uuid& id)
{
    mRenaming = id;
    sync();
}

void SpotTabStrip::beginDrag(const Uuid& id)
{
    mDragged = id;
}

void SpotTabStrip::endDrag()
{
    mDragged.reset();
}

std::unique_ptr<QMimeData> SpotTabStrip::dragPayload(const Uuid& id)
{
    auto payload = std::make_unique<QMimeData>();
    payload->setData(dragType, QByteArray::fromStdString(id.uuidString()));
    return payload;
}

bool SpotTabStrip::acceptsDrop(const QMimeData& payload) const
{
    return mDragged && payload.hasFormat(dragType) &&
           payload.data(dragType) == QByteArray::fromStdString(mDragged->uuidString());
}

bool SpotTabStrip::enter(const QMimeData& payload, const Uuid& onto)
{
    if (!acceptsDrop(payload))
        return false;
    // Entering the dragged tab itself is accepted but moves nothing.
    if (*mDragged != onto)
        mTabs.moveTab(*mDragged, onto);
    return true;
}

bool SpotTabStrip::drop(const QMimeData& payload)
{
    if (!acceptsDrop(payload))
        return false;
    // The order was already changed by enter, so all that remains is to forget the drag.
    mDragged.reset();
    return true;
}

// exec returns only when the drag is over, and the strip's own enter and drop calls arrive while
// it runs. mDragged must therefore be set before it, and endDrag after it also covers a cancelled
// drag. The QDrag takes ownership of the payload, hence the release. The hot spot is the press
// position, so the picture stays under the pointer where the tab was gripped.
void SpotTabStrip::runDrag(const Uuid& id, TabStripTab& tab)
{
    beginDrag(id);
    auto* drag = new QDrag(this);
    drag->setMimeData(dragPayload(id).release());
    drag->setPixmap(tab.grab());
    drag->setHotSpot(mPressedAt);
    drag->exec(Qt::MoveAction);
    endDrag();
}

bool SpotTabStrip::eventFilter(QObject* watched, QEvent* event)
{
    const std::optional<Uuid> id = idOf(watched);
    if (!id)
        return TabStrip::eventFilter(watched, event);
    auto* widget = static_cast<TabStripTab*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            mPressed = id;
            mPressedAt = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Sums the horizontal and vertical distance: with a start distance of 10, 6 across and 4
        // down is enough.
        const bool far =
            (mouse->position().toPoint() - mPressedAt).manhattanLength() >= QApplication::startDragDistance();
        // A tab being renamed doesn't start a drag, so the mouse stays with its editor.
        if (mPressed == id && (mouse->buttons() & Qt::LeftButton) && far && !widget->spec().isRenaming) {
            // Cleared first because the drag takes over the mouse and the tab may not see the
            // release; a later move must not start a second drag.
            mPressed.reset();
            runDrag(*id, *widget);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: mPressed.reset(); break;
    case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData() && enter(*drag->mimeData(), *id))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    // Only answers whether a drop is possible. The reorder belongs to DragEnter, so it isn't
    // repeated with every movement inside a tab.
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() && acceptsDrop(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (dropped->mimeData() && drop(*dropped->mimeData()))
            dropped->acceptProposedAction();
        else
            dropped->ignore();
        return true;
    }
    default: break;
    }
    // Presses, releases and short moves still reach the base and the tab, so an ordinary click
    // works as usual.
    return TabStrip::eventFilter(watched, event);
}

} // namespace corvane
