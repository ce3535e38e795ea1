#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace corvane {

class BlockVisibility;
class MacToggle;
class PushButton;
class WorkspaceText;

// One block's row in the Customize Panel: the pin or the drag handle, the title and the switch
// that shows or hides the block. A hidden block's row is dimmed.
class CustomizeRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr double hiddenOpacity = 0.55;

    CustomizeRow(QString key, bool pinned, BlockVisibility& blocks, const Theme& theme, QWidget* parent = nullptr);

    const QString& key() const { return mKey; }
    bool isPinned() const { return mPinned; }
    MacToggle& toggle() const { return *mToggle; }
    const WorkspaceText& title() const { return *mTitle; }
    QWidget& handle() const { return *mHandle; }
    double opacity() const;
    // Shows the block's visible flag as it stands.
    void refresh();

signals:
    void dragStarted(const QString& key);
    void dragMoved(const QPoint& globalPosition);
    void dragEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyScale();

    QString mKey;
    bool mPinned;
    BlockVisibility& mBlocks;
    ControlEnvironment mEnv;
    QWidget* mHandle = nullptr;
    WorkspaceText* mTitle = nullptr;
    MacToggle* mToggle = nullptr;
    bool mDragging = false;
};

// Where the blocks are chosen and ordered while the workspace is being customised: the Board
// row first and pinned, then one row per block in the stored order. Every switch and every
// move is stored at once; there is nothing to cancel. A row dragged over another takes its
// place while the pointer passes; the Board row is no target.
class CustomizePanelView final : public QWidget {
    Q_OBJECT

public:
    // The dragged key and the key of the row it is over.
    using Move = std::function<void(const QString& dragged, const QString& target)>;

    static const QString hint;

    CustomizePanelView(QStringList order, BlockVisibility& blocks, Move move, std::function<void()> onDone,
                       const Theme& theme, QWidget* parent = nullptr);

    // The order after a move was stored; the rows follow it.
    void setOrder(const QStringList& order);
    const QStringList& order() const { return mOrder; }

    // The key of the row being dragged.
    const std::optional<QString>& dragging() const { return mDragging; }
    // The Board row, then the others in order.
    QList<CustomizeRow*> rows() const;
    CustomizeRow* row(const QString& key) const;
    PushButton& doneButton() const { return *mDone; }
    const WorkspaceText& titleText() const { return *mTitle; }

    // A drag over the row at a point of the window: moves the dragged row to its place.
    void dragOver(const QPoint& globalPosition);

private:
    void placeRows();
    void applyScale();

    QStringList mOrder;
    BlockVisibility& mBlocks;
    Move mMove;
    std::function<void()> mOnDone;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    std::optional<QString> mDragging;
    QVBoxLayout* mOuter = nullptr;
    QWidget* mCard = nullptr;
    QVBoxLayout* mCardLayout = nullptr;
    QVBoxLayout* mRowsLayout = nullptr;
    WorkspaceText* mTitle = nullptr;
    WorkspaceText* mHint = nullptr;
    PushButton* mDone = nullptr;
    CustomizeRow* mBoardRow = nullptr;
    QList<QPointer<CustomizeRow>> mRows;
};

} // namespace corvane
