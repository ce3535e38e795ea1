#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace corvane {

// What the menus need of the main window's tabs: whether a spot is in front, how many spot tabs
// are open, and a new draft. The tab manager provides it.
class MenuTabs : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A spot tab is active (not Home).
    virtual bool hasActiveSpot() const = 0;
    virtual int spotTabCount() const = 0;
    // Opens a new draft spot in a new tab after the others, seated as the user's preference
    // says, makes it the active tab and answers its spot's id; none when no draft was made.
    virtual std::optional<Uuid> newSpot() = 0;

signals:
    // The active tab or the number of spot tabs changed.
    void tabsChanged();
};

// What the View menu needs of the workspace blocks: their menu entries and visibility.
class MenuBlocks : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QString key; // the visibility preference key, "blockBoardVisible"
        QString title;
        QChar shortcut; // typed with Ctrl
    };

    using QObject::QObject;

    // The nine blocks in the View menu's order.
    virtual QList<Entry> menuOrder() const = 0;
    // The stored visibility, else the block's default.
    virtual bool isVisible(const QString& key) const = 0;
    virtual void setVisible(const QString& key, bool visible) = 0;
    // Every block's default visibility, nothing folded, the default order.
    virtual void resetLayout() = 0;

signals:
    void visibilityChanged();
};

// What the Edit menu needs of the undo centre: the titles of its two items and the two steps.
class MenuUndo : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString undoTitle() const = 0;
    virtual QString redoTitle() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;

signals:
    void titlesChanged();
};

} // namespace corvane
