#pragma once

#include "Corvane/components/design/MacTextField.h"
#include "Corvane/home/HomeEntryContent.h"
#include "Corvane/home/HomeSpotMenu.h"
#include "Corvane/home/StartPageController.h"

#include <QMenu>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

#include <optional>

class QListView;
class QWidget;

namespace corvane {

class HomeBlockDelegate;
class InWindowPanelAnchor;
class Preferences;
class SpotStore;
class Theme;

// What Home opens on one spot entry of its column: the right-click menu, the rename field over
// the name line and the tag panel beside the entry. Each follows the page's state; the field
// and the panel's anchor ride on the column's viewport, placed again whenever the rows move.
class HomeEntryEditing final : public QObject {
    Q_OBJECT

public:
    struct Services {
        StartPageController& page;
        QListView& column;
        HomeBlockDelegate& delegate;
        SpotStore& store;
        Preferences& defaults;
        const Theme& theme;
    };

    explicit HomeEntryEditing(Services services, QObject* parent = nullptr);
    ~HomeEntryEditing() override;

    // A right-click at a point of the viewport: the menu of the spot row there, if any.
    bool contextMenu(const QPoint& at, const QPoint& globalAt);
    // Opens the entry's menu at a screen point; none in selection mode.
    QMenu* openMenu(const HomeSpotMenu::Entry& entry, const QPoint& globalAt);

    // Shows, moves or closes the field and the panel after the page's state or rows changed.
    void sync();
    // A rename field or a tag panel is wanted now.
    bool isActive() const;

    QMenu* menu() const { return mMenu; }
    MacTextField* renameField() const { return mRenameField; }
    InWindowPanelAnchor* tagPanel() const { return mTagPanel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One entry as it stands in the viewport: what it draws and its surface's rectangle.
    struct Placed {
        HomeEntryContent entry;
        QRect rect;
    };
    // The spot's entry in a list, a card of Recent spots or Drafts, a Starred copy or its own
    // row; none while it is not listed there.
    std::optional<Placed> placedEntry(const HomeCardProbe::Key& key) const;
    // The column's row that holds the entry.
    std::optional<int> rowOf(const HomeCardProbe::Key& key) const;
    void syncRenameField();
    void syncTagPanel();
    double ws() const;

    Services mServices;
    QPointer<QMenu> mMenu;
    QPointer<MacTextField> mRenameField;
    std::optional<HomeCardProbe::Key> mRenaming;
    QWidget* mTagPresenting = nullptr;
    InWindowPanelAnchor* mTagPanel = nullptr;
    std::optional<TagEditing> mTagShown;
};

} // namespace corvane
