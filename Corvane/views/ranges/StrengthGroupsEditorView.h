#pragma once

#include "Corvane/ranges/StrengthGroupsEditor.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvane {

class ConfirmationAlert;
class MacTextField;
class PushButton;
class StrengthGroupsGridView;
class StrengthGroupsRowView;
class Theme;

// The strength-groups editor's brush over its grid: every press and move with the left button
// held paints the cell under the pointer, with Shift read from that very event; the release
// ends the stroke, which the editor makes one "Paint Groups" step. It watches a surface around
// the grid (the grid passes its presses on to it); points outside the tiles paint nothing, so a
// drag that starts beside the grid begins at the first tile it reaches.
class StrengthGroupsGridBrush : public QObject {
    Q_OBJECT

public:
    StrengthGroupsGridBrush(StrengthGroupsEditor& editor, StrengthGroupsGridView& grid, QWidget& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StrengthGroupsEditor& mEditor;
    StrengthGroupsGridView& mGrid;
    QWidget& mSurface;
    bool mDown = false;
};

// A group's colour swatch as a plain button, ringed in the accent while its group is the brush.
class StrengthGroupsSwatch : public QAbstractButton {
    Q_OBJECT

public:
    StrengthGroupsSwatch(const Theme& theme, QWidget* parent = nullptr);

    void setLook(StrengthTone tone, bool selected);
    bool isSelectedLook() const { return mSelected; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
    StrengthTone mTone;
    bool mSelected = false;
};

// The content of the "Edit Strength Groups" panel: the preset's name, the grid with its brush,
// the groups strongest first with Trash last, and Delete Preset…, Cancel and Save. Everything
// goes through the editor; onClose ends the panel.
class StrengthGroupsEditorView : public QWidget {
    Q_OBJECT

public:
    static const QString hint;

    StrengthGroupsEditorView(StrengthGroupsEditor& editor, std::function<void()> onClose, const Theme& theme,
                             QWidget* parent = nullptr);
    ~StrengthGroupsEditorView() override;

    StrengthGroupsEditor& editor() const { return mEditor; }
    StrengthGroupsGridView* grid() const { return mGrid; }
    MacTextField* presetNameField() const { return mPresetName; }
    // The group rows in order, then the Trash row.
    const std::vector<StrengthGroupsRowView*>& rows() const { return mRows; }
    StrengthGroupsRowView* trashRow() const { return mTrash; }
    PushButton* addGroupButton() const { return mAddGroup; }
    PushButton* deletePresetButton() const { return mDeletePreset; }
    PushButton* cancelButton() const { return mCancel; }
    PushButton* saveButton() const { return mSave; }
    ConfirmationAlert* deleteAlert() const { return mDeleteAlert; }
    // The group row being dragged to a new rank, as its index is now.
    std::optional<int> draggingIndex() const { return mDragging; }

    // Reorder drags, from a row's handle.
    void handlePressed(int index);
    void handleMoved(const QPoint& globalPosition);
    void handleReleased();

private:
    void refresh();
    void rebuildRows();
    void focusName();
    void save();
    void askToDelete();

    StrengthGroupsEditor& mEditor;
    std::function<void()> mOnClose;
    const Theme& mTheme;
    QLabel* mTitle = nullptr;
    QLabel* mPresetLabel = nullptr;
    MacTextField* mPresetName = nullptr;
    StrengthGroupsGridView* mGrid = nullptr;
    std::unique_ptr<StrengthGroupsGridBrush> mBrush;
    QScrollArea* mScroll = nullptr;
    QWidget* mColumn = nullptr;
    QVBoxLayout* mColumnLayout = nullptr;
    QLabel* mHeading = nullptr;
    std::vector<StrengthGroupsRowView*> mRows;
    StrengthGroupsRowView* mTrash = nullptr;
    PushButton* mAddGroup = nullptr;
    PushButton* mDeletePreset = nullptr;
    QLabel* mHint = nullptr;
    PushButton* mCancel = nullptr;
    PushButton* mSave = nullptr;
    ConfirmationAlert* mDeleteAlert = nullptr;
    std::optional<int> mDragging;
    // The index, as it is now, of the group whose row the pointer of the running drag was last
    // over: a move happens only when the pointer enters another row.
    std::optional<int> mDragOver;
};

// One row of the groups column: the handle, swatch, name, counts and remove button, and the
// range under them; only the brush row (and a row whose typed range was refused) shows its
// fields. The Trash row has no handle, range field or remove button.
class StrengthGroupsRowView : public QWidget {
    Q_OBJECT

public:
    StrengthGroupsRowView(StrengthGroupsEditorView& owner, bool isTrash, const Theme& theme, QWidget* parent = nullptr);

    void apply(const StrengthGroupsEditor::Row& row, int groupCount);
    const StrengthGroupsEditor::Row& row() const { return mRow; }

    QWidget* handle() const { return mHandle; }
    StrengthGroupsSwatch* swatch() const { return mSwatch; }
    MacTextField* nameField() const { return mNameField; }
    QLabel* nameLabel() const { return mNameLabel; }
    QLabel* badge() const { return mBadge; }
    QLabel* combosLabel() const { return mCombos; }
    QAbstractButton* removeButton() const { return mRemove; }
    MacTextField* rangeField() const { return mRangeField; }
    QLabel* rangeLabel() const { return mRangeLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();
    void applyColors();

    StrengthGroupsEditorView& mOwner;
    const Theme& mTheme;
    bool mIsTrash;
    StrengthGroupsEditor::Row mRow;
    QWidget* mHandle = nullptr;
    StrengthGroupsSwatch* mSwatch = nullptr;
    MacTextField* mNameField = nullptr;
    QLabel* mNameLabel = nullptr;
    QLabel* mBadge = nullptr;
    QLabel* mTrashRange = nullptr;
    QLabel* mCombos = nullptr;
    QAbstractButton* mRemove = nullptr;
    MacTextField* mRangeField = nullptr;
    QLabel* mRangeLabel = nullptr;
};

} // namespace corvane
