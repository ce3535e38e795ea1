#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>

class QWidget;

namespace corvane {

class WorkspaceContext;

// Keeps the workspace scale of the main window's root widget: on every resize of the root
// it writes scale(size) into the root's WorkspaceContext. The interface is drawn for a
// 949 × 1050 window and grows with the dimension that is relatively smaller.
class ShellZoom : public QObject {
    Q_OBJECT

public:
    ShellZoom(QWidget* root, WorkspaceContext* context);

    // 1 until the size is both wider than 949 and taller than 1050, then the smaller of
    // w / 949 and h / 1050; 1 for a non-finite size.
    static double scale(QSizeF size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mRoot;
    QPointer<WorkspaceContext> mContext;
};

} // namespace corvane
