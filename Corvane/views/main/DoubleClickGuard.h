#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace corvane {

// Keeps the second press of a double click from reaching a page that the first click opened:
// armed when a click replaces the page under the pointer, it swallows a double-click press in
// the window and the release after it. A fresh press, or the system's double-click interval
// running out, ends it, so a later gesture on the new page is the page's. It watches the
// application's events only while armed.
class DoubleClickGuard final : public QObject {
    Q_OBJECT

public:
    explicit DoubleClickGuard(QWidget& window);
    ~DoubleClickGuard() override;

    void arm();
    bool isArmed() const { return mArmed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void disarm();
    bool inWindow(QObject* watched) const;

    QPointer<QWidget> mWindow;
    QTimer mExpiry;
    bool mArmed = false;
    bool mSwallowRelease = false;
};

} // namespace corvane
