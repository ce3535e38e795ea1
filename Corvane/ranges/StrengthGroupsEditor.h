#pragma once

#include "Corvane/ranges/StrengthGroupsBrush.h"
#include "Corvane/ranges/StrengthGroupsPaneContent.h"
#include "Corvane/ranges/StrengthGroupsState.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

class Preferences;
class StrengthGroupsEditorPublisher;

// The "Edit Strength Groups" window's model: edits one preset on a private working copy of the
// stored strength-groups document. Group rows take typed range texts, which the grid and the
// counts show before they are committed (draftState()); the brush paints hand classes onto
// groups; groups can be added, renamed, deleted and reordered. Nothing is stored until the
// preset is saved or deleted, and a built-in preset is never changed: saving an edit of one
// stores a copy that is the user's own.
//
// Typed commits and strokes are "Paint Groups" steps on the brush's own undo history, which the
// window hands to the undo routing as its pane's while it is shown.
class StrengthGroupsEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString presetName READ presetName WRITE setPresetName NOTIFY presetNameChanged)
    Q_PROPERTY(bool isAskingToDelete READ isAskingToDelete WRITE setAskingToDelete NOTIFY askingToDeleteChanged)

public:
    using RangeTexts = StrengthGroupsState::RangeTexts;

    // The preset being edited and whose it is.
    struct Source {
        enum class Kind : std::uint8_t {
            corvane, // built in: saving stores a new user preset
            yours,   // the user's: saving replaces it, and it can be deleted
        };

        Kind kind = Kind::yours;
        QString name;

        bool operator==(const Source&) const = default;
    };

    // One row of the group list beside the grid.
    struct Row {
        // The group's index; the remainder row's is the number of group rows.
        int index = 0;
        QString name;
        // "34 combos · 2.6%".
        QString combosLine;
        // The typed text if any, else the stored one; "every other hand" for the remainder.
        QString range;
        StrengthTone swatch;
        bool isBrush = false;
        bool isTrash = false;
        bool showsFields = false;

        bool operator==(const Row&) const = default;
    };

    // The question before a user preset is deleted; the window asks it as a confirmation whose
    // destructive answer is confirm and whose cancelling answer is cancel.
    struct DeleteQuestion {
        QString question;
        QString message;
        QString confirm;
        QString cancel;

        bool operator==(const DeleteQuestion&) const = default;
    };

    static constexpr int maxGroups = 7;

    explicit StrengthGroupsEditor(Preferences& defaults, QObject* parent = nullptr);

    const Source& source() const { return mSource; }
    const StrengthGroupsState& state() const { return mState; }
    QString presetName() const { return mPresetName; }
    const std::optional<QString>& nameError() const { return mNameError; }
    // Keyed by group index; entries outside the groups are ignored wherever they are read.
    const RangeTexts& rangeDrafts() const { return mRangeDrafts; }
    // The token that failed to read, per row whose commit was refused.
    const RangeTexts& rangeErrors() const { return mRangeErrors; }
    StrengthGroupsBrush::Target brushPick() const { return mBrushPick; }
    // The group row whose name field should take keyboard focus.
    std::optional<int> focusedName() const { return mFocusedName; }
    bool isAskingToDelete() const { return mIsAskingToDelete; }
    StrengthGroupsBrushController& brush() { return mBrush; }
    // The editor's undo history: every stroke and every commit that changes something.
    UndoManager& undoManager() { return mBrush.undoManager(); }

    // Setting the name from the name field clears its error.
    void setPresetName(const QString& name);
    void setAskingToDelete(bool asking);
    void setBrushPick(StrengthGroupsBrush::Target pick);

    // The working copy with each row's typed text in place of its stored text.
    StrengthGroupsState draftState() const;
    // The remainder when picked; nothing without groups; else the picked group, or the first
    // when the pick lies outside the groups.
    std::optional<StrengthGroupsBrush::Target> brushTarget() const;
    std::vector<Row> rows() const;

    QString rangeText(int row) const;
    QStringList rangeTexts() const;
    void setDraft(const QString& text, int row);
    // "Corvane can’t read “XYZ”. The group keeps its hands." for a refused row.
    std::optional<QString> rangeError(int row) const;
    // Commits the row's text: its hands leave every other group. A token that reads no hand
    // refuses the commit and keeps the typed text.
    void commitRange(int row);

    void renameGroup(int index, const QString& name);
    // The name Trash, the remainder, is shown under.
    void renameRemainder(const QString& name);
    // At most seven groups.
    void addGroup();
    // The last group stays.
    void deleteGroup(int index);
    void moveGroup(int from, int to);
    // Drops typed texts, errors, the focus wish and every undo step.
    void resetEdits();

    // One sample of a drag over the grid: a cell index and whether Shift is held. The first
    // sample of a drag begins the stroke; cells outside the grid are ignored.
    void strokeBegan(int cell, bool shiftHeld);
    // The drag is over: the stroke's texts are committed as one step.
    void strokeEnded();
    // Writes the texts into the working copy, which then belongs to no preset; the typed text
    // and error of each written row go, unless the row is kept.
    void commitStroke(const RangeTexts& texts, const std::set<int>& keeping);
    // Applies the brush's latest undo or redo snapshot.
    void restore();

    // Commits every typed row, then stores the preset under the trimmed name; false, with
    // nothing written, while a row keeps an error or the name is refused.
    bool commitPresetName();
    // "Enter a name.", "That name is taken." or nothing, for a name checked against a document.
    std::optional<QString> presetNameProblem(const QString& name, const StrengthGroupsState& document) const;
    // The delete question for a user preset; nothing for a built-in one.
    std::optional<DeleteQuestion> deleteText() const;
    // Removes the user preset from the stored document; the default preset takes its place when
    // it was active.
    void deletePreset();
    // The stored text in the working copy of each group index of the set.
    RangeTexts currentTexts(const std::set<int>& indices) const;

signals:
    void stateChanged();
    void presetNameChanged();
    void nameErrorChanged();
    void rangeDraftsChanged();
    void rangeErrorsChanged();
    void brushPickChanged();
    void focusedNameChanged();
    void askingToDeleteChanged();
    // Before the first cell of a stroke: the window ends text editing in its fields here
    // (the undo routing's pane-will-close), so a half-typed field cannot undo into the stroke.
    void strokeWillBegin();

private:
    friend class StrengthGroupsEditorPublisher;

    bool isGroup(int index) const;
    bool hasError(int row) const;
    void eraseDraftAndError(int row);

    Preferences& mDefaults;
    Source mSource;
    StrengthGroupsState mState;
    QString mPresetName;
    std::optional<QString> mNameError;
    RangeTexts mRangeDrafts;
    RangeTexts mRangeErrors;
    StrengthGroupsBrush::Target mBrushPick = StrengthGroupsBrush::Target::group(0);
    std::optional<int> mFocusedName;
    bool mIsAskingToDelete = false;
    StrengthGroupsBrushController mBrush;
    // Nesting depth of public calls: only the outermost announces what changed.
    int mPublishing = 0;
};

} // namespace corvane
