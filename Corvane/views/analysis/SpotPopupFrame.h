#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/spots/SpotOverrideEditor.h"

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;

namespace corvane {

class PushButton;
class Theme;

// The frame of a per-spot override popup: a title over its explanation, the owner's rows, a
// divider, then "Open Settings…" and "Reset to Defaults". Its lengths are points at every
// workspace scale; the controls inside scale as controls do. It keeps no state: the owner
// hands it new marks and a new reset switch after a change.
class SpotPopupFrame final : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 372;

    struct Spec {
        QString title;
        QString line;
        bool canReset = false;
        std::function<void()> reset;
        // Closing the popup goes through this flag.
        Binding<bool> isPresented;
        // Brings the frame's Settings pane forward, after the popup closed.
        std::function<void()> openSettings;
    };

    SpotPopupFrame(Spec spec, std::vector<QWidget*> rows, const Theme& theme, QWidget* parent = nullptr);

    QAbstractButton* openSettingsButton() const { return mOpenSettings; }
    PushButton* resetButton() const { return mReset; }
    void setCanReset(bool canReset);
    // "Open Settings…": closes the popup, then asks for the pane.
    void openSettings();

private:
    Spec mSpec;
    QAbstractButton* mOpenSettings = nullptr;
    PushButton* mReset = nullptr;
};

// One setting of a popup: the dot of a stored value, the name, the control and the arrow that
// returns the setting to Settings. A row that is not live is dimmed and takes no clicks.
class SpotPopupRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int dotSide = 6;
    static constexpr int resetSide = 22;

    SpotPopupRow(QString name, SpotOverrideEditor::RowMarks marks, bool isLive, std::optional<QString> whyDimmed,
                 std::function<void()> useDefault, QWidget* control, const Theme& theme, QWidget* parent = nullptr);

    const SpotOverrideEditor::RowMarks& marks() const { return mMarks; }
    // Shows the marks of the spot's value as it stands now.
    void setMarks(SpotOverrideEditor::RowMarks marks);
    // A row that is not live is dimmed, takes no clicks and says why in its tooltip.
    void setLive(bool isLive);
    // The arrow while the row offers one.
    QAbstractButton* useDefaultButton() const { return mMarks.useDefault ? mUseDefault : nullptr; }
    QWidget* control() const { return mControl; }
    QRect dotRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SpotOverrideEditor::RowMarks mMarks;
    std::optional<QString> mWhyDimmed;
    const Theme& mTheme;
    QWidget* mDot = nullptr;
    QWidget* mControl = nullptr;
    QAbstractButton* mUseDefault = nullptr;
};

} // namespace corvane
