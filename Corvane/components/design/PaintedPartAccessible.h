#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace corvane {

// What every part of a painted control tells a screen reader alike: a leaf with no object of
// its own, in its host's window, whose parent is the host. A subclass says whether it is still
// there and what it is.
template<typename Host>
class PaintedPartAccessible : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mHost ? mHost->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mHost.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    explicit PaintedPartAccessible(Host* host) : mHost(host) {}

    QPointer<Host> mHost;
};

} // namespace corvane
