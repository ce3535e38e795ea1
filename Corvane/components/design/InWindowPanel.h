#pragma once

#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/InWindowPlacement.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

class Theme;

// One popover, sheet or quick switcher of a window: the coordinator that its anchor tells to
// show content or to close, and that does the rest. The panel is a set of overlay widgets
// inside the anchor's top-level window, so it follows that window: a card at the placement
// rule's frame holding the content, a surface behind it that draws the chrome and shadow in
// a 56-point margin, and for every kind but popovers a shield that swallows clicks outside
// the card, under which two kinds lay a dimming scrim.
//
// Keys reach the panel as ShortcutOverride after the focused widget has had its chance, so
// the panel answers before the menu bar: the content's key handler first, then Ctrl+W, then
// Escape without modifiers.
class InWindowPanel : public QObject {
    Q_OBJECT

public:
    enum class Kind : std::uint8_t { popover, sheet, dimmedSheet, switcher };

    // The content's key handler: true when it handled the key, which then goes no further.
    using KeyHandler = std::function<bool(const KeyEvent&)>;

    // Fading out instead of vanishing when the panel is closed from outside.
    struct ClosingFade {
        // Runs the fade: calls setOpacity with values falling from 1 to 0 over duration
        // seconds, then completion.
        using Animate = std::function<void(double duration, std::function<void(double)> setOpacity,
                                           std::function<void()> completion)>;

        double duration = 0.2;
        std::function<void()> onClosed; // once the faded panel is closed
        Animate animate;                // none: defaultFade
    };

    // The height of the window's own header band, which a dimmed sheet leaves clickable.
    static constexpr int headerBand = 48;

    InWindowPanel(Kind kind, QString label, const Theme& theme, QObject* parent = nullptr);
    ~InWindowPanel() override;

    Kind kind() const { return mKind; }

    const QString& label() const { return mLabel; }
    // Also relabels an open panel.
    void setLabel(const QString& label);
    // Called when the user or the window dismisses the panel.
    void setOnDismiss(std::function<void()> onDismiss);
    // What Escape does instead of dismissing; an empty function restores dismissal.
    void setOnEscape(std::function<void()> onEscape);
    void setOnKey(KeyHandler onKey);

    // Presents content over the anchor's window, or replaces the content of the open panel
    // and places it again. The panel owns content from now on. An anchor that is not shown
    // leaves the panel waiting until anchorMoved reports a window.
    void show(QWidget* content, QWidget* anchor);
    // Removes the panel at once, without reporting a dismissal. The content stays.
    void close();
    // Closes, drops the content and reports the dismissal.
    void dismiss();
    // Fades the panel out, then closes it, drops the content and calls onClosed.
    void fadeClose(ClosingFade fade);
    // The anchor was shown in window, or hidden (nullptr).
    void anchorMoved(QWidget* window);
    // The content asks for its first editable field to take focus.
    void requestFieldFocus();
    // The content's size changed; places the card again when it moved by more than half a point.
    void sizeReported(QSizeF size);
    // Drops the content widget.
    void clearContent();
    void setWaiting(bool waiting) { mWaiting = waiting; }

    bool isShown() const { return mCard != nullptr; }
    bool isWaiting() const { return mWaiting; }
    bool isFading() const { return mFadingClosed; }
    QWidget* content() const { return mContent; }
    QWidget* parentWindow() const { return mParent; }
    // The overlay widgets while shown (none for a kind that has no shield or scrim).
    QWidget* card() const { return mCard; }
    QWidget* surface() const { return mSurface; }
    QWidget* shield() const { return mShield; }
    QWidget* scrim() const { return mScrim; }
    const std::optional<InWindowPlacement>& placement() const { return mPlacement; }
    QSizeF cardSize() const { return mCardSize; }

    // The panel whose card holds widget, or none.
    static InWindowPanel* of(const QWidget* widget);
    // The first line edit that takes typing, the root first, then its children in order, depth first.
    static QWidget* firstEditableField(QWidget* root);
    // A window's content area in its own coordinates: a main window's central widget, else
    // the whole window.
    static QRect contentArea(const QWidget* window);
    // A QVariantAnimation of opacity from 1 to 0; completion runs when it ends, unless context is gone.
    static void defaultFade(double duration, std::function<void(double)> setOpacity, std::function<void()> completion,
                            QObject* context);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class InWindowPanelCard;

    void install(QWidget* window);
    void position();
    void schedulePosition();
    void raiseLayers();
    void focusFirstField();
    void setOpacity(double opacity);
    bool handleKeyEquivalent(const QKeyEvent& event);
    void cardFocusChanged(QWidget* now);

    Kind mKind;
    QString mLabel;
    const Theme& mTheme;
    std::function<void()> mOnDismiss;
    std::function<void()> mOnEscape;
    KeyHandler mOnKey;

    QPointer<QWidget> mCard;
    QPointer<QWidget> mSurface;
    QPointer<QWidget> mShield;
    QPointer<QWidget> mScrim;
    std::optional<InWindowPlacement> mPlacement;
    QPointer<QWidget> mAnchor;
    QPointer<QWidget> mParent;
    // A popover watches the input of its own window, before Qt hands it to a widget.
    QPointer<QWindow> mInputWindow;
    QPointer<QWidget> mContent;
    QPointer<QWidget> mFocusBefore;
    QPointer<QWidget> mSheetWindow; // the window whose open sheets count this one
    QSizeF mCardSize;
    std::vector<QMetaObject::Connection> mObservers;

    bool mFadingClosed = false;
    bool mShowing = false;
    bool mOpensOnField = false;
    bool mWaiting = false;
    // Hidden with its anchor, reported as dismissed on the next turn unless shown again.
    bool mDismissPending = false;
    bool mPositionPending = false;
};

} // namespace corvane
