/*
 * Counts open sheets per window, adding an entry at the first open and dropping it at the last
 * close or when the window is destroyed.
 */
#include "Corvane/app/OpenSheets.h"

#include <QWidget>

namespace corvane {

OpenSheets& OpenSheets::shared()
{
    static OpenSheets sheets;
    return sheets;
}

void OpenSheets::opened(QWidget* window)
{
    if (!window)
        return;
    Entry& entry = mOpen[window];
    if (entry.count++ == 0)
        entry.destroyed = connect(window, &QObject::destroyed, this, [this, window] { mOpen.remove(window); });
    emit countChanged(window);
}

void OpenSheets::closed(QWidget* window)
{
    const auto found = mOpen.find(window);
    if (found == mOpen.end())
        return;
    if (--found->count == 0) {
        // The connection goes with its entry, so a window that opens sheets again never has two.
        disconnect(found->destroyed);
        mOpen.erase(found);
    }
    emit countChanged(window);
}

} // namespace corvane
