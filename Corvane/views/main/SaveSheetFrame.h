#pragma once

#include "Corvane/components/design/MacTextField.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace corvane {

class PushButton;
class Theme;

// A one-line text field of a save sheet; an error also rings it.
MacTextField::Spec saveSheetFieldSpec(const QString& label, const std::optional<QString>& prompt,
                                      const std::optional<QString>& error);

// The frame both save sheets share: the title, the sheet's rows, then Cancel and Save at the
// trailing edge. It is 420 wide and draws everything inside at workspace scale 1, so a zoomed
// workspace leaves the sheets as they are. Cancel closes the panel the frame is in; on its
// first show the panel puts the focus into the first text field.
class SaveSheetFrame final : public QWidget {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 420;
    static constexpr int sideMargin = 20;

    SaveSheetFrame(const QString& title, std::function<void()> onSave, const Theme& theme, QWidget* parent = nullptr);

    // Where the sheet puts its rows, top to bottom.
    QVBoxLayout* rows() const { return mRows; }
    // Save's state: enabled or not (then whyNot is its hover help), and whether Return presses it.
    void setSave(bool enabled, const std::optional<QString>& whyNot, bool isDefault);

    QLabel* title() const { return mTitle; }
    PushButton* cancelButton() const { return mCancel; }
    PushButton* saveButton() const { return mSave; }

private:
    QLabel* mTitle = nullptr;
    QVBoxLayout* mRows = nullptr;
    PushButton* mCancel = nullptr;
    PushButton* mSave = nullptr;
};

// A labelled row of a save sheet: the label 72 wide against its trailing edge, 12 before the
// control, which takes the rest of the width. The label is centred on the control's first
// line, so the two texts share a baseline.
class SaveSheetRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 72;
    static constexpr int gap = 12;
    // The width of a control that fills its row.
    static constexpr int fillWidth = SaveSheetFrame::sheetWidth - 2 * SaveSheetFrame::sideMargin - labelWidth - gap;

    // fills: the control takes the whole width; otherwise it keeps its own, at the leading edge.
    SaveSheetRow(const QString& label, QWidget* control, bool fills, const Theme& theme, QWidget* parent = nullptr);

    QLabel* label() const { return mLabel; }
    QWidget* control() const { return mControl; }
    // The height of the control's first line, on which the label is centred.
    void setLineHeight(int height);

private:
    QLabel* mLabel = nullptr;
    QWidget* mControl = nullptr;
};

} // namespace corvane
