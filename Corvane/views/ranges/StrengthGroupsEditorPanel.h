#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QRectF>

#include <memory>
#include <optional>

namespace corvane {

class Preferences;
class StrengthGroupsEditor;
class StrengthGroupsEditorView;
class Theme;
class UndoCenter;

// The "Edit Strength Groups" window: a frameless, application-modal panel of 940 x 530 over the
// Settings window, with our own rounded corners and shadow, holding the editor view. While it
// is shown its editor's brush history is the undo centre's pane, so Ctrl+Z and Ctrl+Shift+Z
// in it undo and redo whole strokes. One panel and one editor per opening.
namespace StrengthGroupsEditorPanel {

inline constexpr QSize surfaceSize{940, 530};

// Where the panel's 940 x 530 surface goes: centred on the settings window's frame, rounded to
// whole pixels (halves away from zero), then pushed inside the screen's available geometry,
// keeping the left and top edges inside where it does not fit. Without a settings window it is
// centred on the available geometry; without a screen nothing is clamped.
QRect placement(const std::optional<QRectF>& settingsFrame, const std::optional<QRect>& available,
                QSize size = surfaceSize);

class Panel : public QDialog {
    Q_OBJECT

public:
    Panel(Preferences& defaults, const Theme& theme, UndoCenter& undo, QWidget* settingsWindow);
    ~Panel() override;

    StrengthGroupsEditor& editor() const { return *mEditor; }
    StrengthGroupsEditorView* view() const { return mView; }
    // The visible surface, in global coordinates; the window is larger by the shadow's room.
    QRect surfaceGeometry() const;
    // The window the panel was centred on, while it lasts.
    QWidget* settingsWindow() const { return mSettingsWindow; }
    // Places the surface by placement() over the settings window, on its screen.
    void center();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    UndoCenter& mUndo;
    const Theme& mTheme;
    QPointer<QWidget> mSettingsWindow;
    QMargins mShadowRoom;
    std::unique_ptr<StrengthGroupsEditor> mEditor;
    StrengthGroupsEditorView* mView = nullptr;
};

// Builds a fresh editor and panel over the window (the key window, in practice the Settings
// window; may be none), places it and shows it on the next turn of the event loop; returns
// before that. The panel deletes itself once it is done.
Panel* open(QWidget* over, Preferences& defaults, const Theme& theme, UndoCenter& undo);

} // namespace StrengthGroupsEditorPanel

} // namespace corvane
