#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>

#include <functional>

class QMimeData;

namespace corvane {

// The import sheet's drop zone: "Drop a GG Poker export here" over "or click to choose a
// file…" inside a dashed rounded box. A click (or Space) chooses a file; a drag that carries a
// local file lights the box in the accent while it hovers, and its drop goes to onDrop, which
// says whether it was taken.
class HHImportDropZone final : public QAbstractButton {
    Q_OBJECT

public:
    HHImportDropZone(std::function<bool(const QMimeData&)> onDrop, const Theme& theme, QWidget* parent = nullptr);

    static QString firstLine();
    static QString secondLine();

    // A drag with a file hovers over the zone.
    bool isTargeted() const { return mTargeted; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setTargeted(bool targeted);

    std::function<bool(const QMimeData&)> mOnDrop;
    ControlEnvironment mEnv;
    bool mTargeted = false;
};

} // namespace corvane
