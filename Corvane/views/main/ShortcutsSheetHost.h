#pragma once

#include "Corvane/app/menu/KeyViews.h"
#include "Corvane/views/main/ShortcutsView.h"

#include <QObject>
#include <QPointer>

namespace corvane {

class CommandBus;
class InWindowPanelAnchor;
class Theme;

// Shows the Shortcuts sheet over the main window's content when the Help menu asks for it or
// on Ctrl+/ (the key that types "/" on a US layout, whatever the layout). While commands are
// off (the first-launch sheet is up) neither opens it. Asked again while shown, it stays as it
// is. Done or Escape closes it.
class ShortcutsSheetHost final : public QObject {
    Q_OBJECT

public:
    ShortcutsSheetHost(QWidget& content, CommandBus& bus, const Theme& theme, bool commandsEnabled);

    bool commandsEnabled() const { return mCommandsEnabled; }
    // On, a key view answers Ctrl+/; off, there is none.
    void setCommandsEnabled(bool enabled);

    InWindowPanelAnchor& anchor() const { return *mAnchor; }
    ShortcutsView* view() const { return mView; }
    PinnedKeyEquivalent* keyView() const { return mKey; }

private:
    void show();

    QWidget& mContent;
    bool mCommandsEnabled = false;
    InWindowPanelAnchor* mAnchor = nullptr;
    QPointer<ShortcutsView> mView;
    QPointer<PinnedKeyEquivalent> mKey;
};

} // namespace corvane
