/*
 * Ties the bus command and a pinned key view to one sheet anchored on the content widget. Both end
 * in show(), which presents the anchor, and the anchor's factory supplies a new ShortcutsView that
 * mView tracks.
 */
#include "Corvane/views/main/ShortcutsSheetHost.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/KeyViews.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/views/main/ShortcutsView.h"

using namespace Qt::StringLiterals;

namespace corvane {

ShortcutsSheetHost::ShortcutsSheetHost(QWidget& content, CommandBus& bus, const Theme& theme, bool commandsEnabled)
    : QObject(&content), mContent(content)
{
    mAnchor = inWindowSheet(&content, false, u"Shortcuts"_s, theme, [this, &theme] {
        mView = new ShortcutsView(theme);
        return mView.data();
    });
    bus.listen(Command::showShortcuts, this, [this] {
        if (mCommandsEnabled)
            show();
    });
    setCommandsEnabled(commandsEnabled);
}

void ShortcutsSheetHost::setCommandsEnabled(bool enabled)
{
    mCommandsEnabled = enabled;
    // The bus listener stays registered and tests the flag, while the key view exists only when
    // enabled; the null test keeps a repeated enable from making a second one.
    if (enabled && !mKey) {
        mKey = new PinnedKeyEquivalent(
            MenuShortcut::shortcuts, [this] { show(); }, &mContent);
        // Made after the window was shown, a child stays hidden until told.
        mKey->show();
    } else if (!enabled) {
        delete mKey.data();
    }
}

void ShortcutsSheetHost::show()
{
    mAnchor->setPresented(true);
}

} // namespace corvane
