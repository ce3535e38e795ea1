#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QUrl>
#include <QWidget>
// clang-format on

#include "Corvane/app/SpotLayout.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/views/ranges/EditingLine.h"
#include "Corvane/views/ranges/RangeToolsCard.h"

#include <functional>
#include <optional>

class QMimeData;

namespace corvane {

class LiveResizePicture;
class MatrixModel;
class MatrixView;
class PaintRefusalHint;
class Theme;
class WorkspaceText;

// The spot area's left column, top to bottom: the played hand's action strip, the line naming
// the seat being edited, the grid (kept at its layout during a live window resize) with the
// refusal banner over it, and the range tools card, in a width of the grid's on the workspace
// background. Range files dropped on it are handed on; while a file is dragged over it a
// border in the Hero's colour shows.
class WorkspaceRangeColumn final : public QWidget {
    Q_OBJECT

public:
    // Points before the zoom.
    static constexpr double topPadding = 14;
    static constexpr double sidePadding = 24;
    static constexpr double spacing = 10;
    static constexpr double editingHeight = 13;

    // Takes the grid as its child; the refusal hint and the tools card follow the model.
    WorkspaceRangeColumn(MatrixView* grid, MatrixModel& model, RangeToolsCard::Inputs tools, const Theme& theme,
                         std::function<void(const QUrl&)> dropFile, QWidget* parent = nullptr);

    // The grid's cells and the zoom of the spot area's layout.
    void setLayout(const SpotLayout::Resolved& layout);
    // The played hand's strip, taken as a child at its own height; none takes no height.
    void setActionStrip(QWidget* strip);
    // The strip's height on screen: 0 without a strip or while it is hidden or empty.
    double actionStripHeight() const;

    void setEditing(const QString& seatLabel, const NamedColor& seatColor);
    void setModel(MatrixModel& model);

    // The grid's box: 13 cells and the headers, gaps and spacers around them.
    static QSizeF gridSize(const SpotLayout::Resolved& layout);
    // A range file among dropped data: the first local file whose name ends in ".crange", in any
    // case; none otherwise.
    static std::optional<QUrl> rangeFileOf(const QMimeData& data);

    const WorkspaceText& editing() const { return mEditing->text(); }
    EditingLine& editingLine() const { return *mEditing; }
    LiveResizePicture& gridPicture() const { return *mPicture; }
    PaintRefusalHint& refusalHint() const { return *mRefusal; }
    RangeToolsCard& toolsCard() const { return *mTools; }
    QWidget* actionStrip() const { return mStrip; }
    bool isDragTargeted() const { return mDragTargeted; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void place();
    void setDragTargeted(bool targeted);

    ControlEnvironment mEnv;
    std::function<void(const QUrl&)> mDropFile;
    SpotLayout::Resolved mLayout;
    QPointer<QWidget> mStrip;
    EditingLine* mEditing;
    LiveResizePicture* mPicture;
    PaintRefusalHint* mRefusal;
    RangeToolsCard* mTools;
    bool mDragTargeted = false;
};

} // namespace corvane
