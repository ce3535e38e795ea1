#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QFontMetricsF;

namespace corvane {

// The plain pieces a spot page shows until its range column and block contents are built: the
// range column's lines. All of them follow the workspace scale of the page and repaint when
// the appearance changes.

// The range column until its tools are built: the line naming the seat being edited, the
// grid under it, then the seat's live combination count and the range as the range field
// shows it.
class WorkspaceRangeColumn final : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceRangeColumn(const Theme& theme, QWidget* parent = nullptr);

    // The grid, taken as a child, and the size the spot's layout gives it.
    void setGrid(QWidget* grid, const QSizeF& size);
    void setEditing(const QString& seatLabel, const NamedColor& seatColor);
    void setCount(const QString& count);
    void setRange(const QString& range);

    const WorkspaceText& editing() const { return *mEditing; }
    const WorkspaceText& count() const { return *mCount; }
    const WorkspaceText& range() const { return *mRange; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLines();

    ControlEnvironment mEnv;
    WorkspaceText* mEditing = nullptr;
    QWidget* mGrid = nullptr;
    QSizeF mGridSize;
    WorkspaceText* mCount = nullptr;
    WorkspaceText* mRange = nullptr;
};

} // namespace corvane
