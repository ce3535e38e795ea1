#pragma once

#include <QHash>
#include <QObject>

class QWidget;

namespace corvane {

// How many of our own in-window sheets are open on each window. The panel layer draws its sheets
// inside the window, where no window-system query finds them, so it reports each one here as it
// opens and closes; the menu state reads the count and follows its changes.
class OpenSheets final : public QObject {
    Q_OBJECT

public:
    // The application's registry.
    static OpenSheets& shared();

    void opened(QWidget* window);
    void closed(QWidget* window);
    int count(const QWidget* window) const { return mOpen.value(window).count; }

signals:
    void countChanged(QWidget* window);

private:
    struct Entry {
        int count = 0;
        QMetaObject::Connection destroyed; // a window that goes away takes its count along
    };
    QHash<const QWidget*, Entry> mOpen;
};

} // namespace corvane
