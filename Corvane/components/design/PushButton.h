#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>
#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QShortcut;

namespace corvane {

// The button of every screen: sheets' OK and Cancel, the small actions of blocks, banners and
// coach marks, and buttons that stand for a mode. Everything but the action is its Spec. A
// default button answers to Return (and Enter) in its window and is tinted with the accent; a
// button that is on is drawn in the on look; a switched-off button tells why in its tooltip.
// Space presses a focused button, and so does Return, before the window's default button.
class PushButton : public QAbstractButton {
    Q_OBJECT

public:
    // No defaults: whoever makes a button says every field.
    struct Spec {
        QString title; // shown verbatim
        MacControlSize size;
        bool isDefault;
        bool isEnabled;
        bool isOn;
        std::optional<QString> whyDisabled;
        std::optional<QString> help;
        // A key equivalent for a button that is not the default button.
        std::optional<QKeySequence> shortcut;

        bool operator==(const Spec&) const = default;
    };

    // The drawn look of a button that is on: the semibold control text in the strong accent
    // on the soft accent, outlined by a 1-pixel accent line, all but the line at the scale.
    struct OnLook {
        MacControlSize size;
        double scale;

        double height() const;
        double padding() const;
        double radius() const { return 6 * scale; }
        static constexpr double outlineWidth = 1;
        static constexpr double pressedOpacity = 0.8;
        QFont font() const;
    };

    PushButton(Spec spec, std::function<void()> action, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);
    void setAction(std::function<void()> action) { mAction = std::move(action); }

    // The workspace scale the button is drawn at.
    double ws() const { return mEnv.ws(); }
    // The font of the title: the on look's, or the control text style at the scale.
    QFont titleFont() const;
    // The bezel within the widget, in the look its Spec asks for.
    QRectF bezelRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void updateRing();
    double bezelHeight() const;
    double padding() const;
    void paintOff(QPainter& painter, const QRectF& bezel);
    void paintOn(QPainter& painter, const QRectF& bezel);

    Spec mSpec;
    std::function<void()> mAction;
    ControlEnvironment mEnv;
    QList<QShortcut*> mShortcuts;
};

} // namespace corvane
