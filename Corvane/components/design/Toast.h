#pragma once

#include "Corvane/app/ToastSpec.h"
#include "Corvane/components/design/ControlConventions.h"

#include <QFont>
#include <QMarginsF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

// A short message in a small floating bubble: "✓" and what just happened, or a plain notice.
// It follows the workspace scale and keeps room around the bubble for its shadow. It never
// takes clicks, so it can float over working controls.
class Toast : public QWidget {
    Q_OBJECT

public:
    using Spec = ToastSpec;

    Toast(Spec spec, const Theme& theme, QWidget* parent = nullptr);

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);

    double ws() const { return mEnv.ws(); }
    // The control text style at the scale.
    QFont font() const;
    // 14 × ws at the sides, 8 × ws above and below the text.
    QMarginsF padding() const;
    double cornerRadius() const { return 8 * ws(); }
    double spacing() const { return 6 * ws(); }
    // Room for the floating shadow around the bubble, in either appearance.
    static QMarginsF shadowMargins();
    // The widest the bubble may grow: a longer message wraps onto further lines. None keeps it
    // on one line.
    void setWidthLimit(std::optional<double> width);
    // The bubble within the widget.
    QRectF bubbleRect() const;
    // The check mark's and the message's text boxes within the widget.
    std::optional<QRectF> checkRect() const;
    QRectF messageRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF bubbleSize() const;
    double lineHeight() const;
    // The message's text box: one line, or its wrapped lines within the width limit.
    QSizeF messageSize() const;

    Spec mSpec;
    std::optional<double> mWidthLimit;
    ControlEnvironment mEnv;
};

// The toast a view shows: the one on screen, and a count of posts. Posting sets the toast
// and moves the count on, so a newer post always tells itself from an older one.
struct ToastSlot {
    std::optional<Toast::Spec> current;
    int generation = 0;

    void post(Toast::Spec spec)
    {
        current = std::move(spec);
        ++generation;
    }

    bool operator==(const ToastSlot&) const = default;
};

// Shows the toast of a slot that its owner keeps, and clears it 2.75 s after the last post
// by the continuous clock, which keeps counting while the machine sleeps. A post while a
// toast is shown replaces it and starts the wait again; a clear that a newer post overtook
// leaves the slot alone. The wait runs only while the host is on screen: hidden, it stops
// and leaves the toast in the slot; shown again, it waits the whole time anew. The host is
// as large as the bubble with its shadow, fades it in and out and takes no clicks.
class ToastHost : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds showFor{2750};
    static constexpr std::chrono::milliseconds fadeFor{250};

    // Waits on the continuous clock and calls wake once; deleting the returned object first
    // cancels the wait.
    using Sleep = std::function<std::unique_ptr<QObject>(std::chrono::nanoseconds, std::function<void()> wake)>;
    // Fades the bubble in (ease-out) or out (ease-in), then calls done.
    using Fade = std::function<void(QWidget& bubble, bool in, std::function<void()> done)>;

    static Sleep continuousSleep();
    static Fade opacityFade();

    ToastHost(Binding<ToastSlot> slot, const Theme& theme, QWidget* parent = nullptr, Sleep sleep = continuousSleep(),
              Fade fade = opacityFade());
    ~ToastHost() override;

    // Shows what the slot holds now, after the owner posted into it.
    void refresh();
    // Puts the host over its parent's area, centred across it, with the bubble's lower edge the
    // inset above the area's bottom; the room kept for the shadow below the bubble runs past it.
    void placeAtBottom(const QRect& area, int inset);

    // The bubble while it is on screen or fading out.
    Toast* toast() const { return mToast; }
    // Whether the wait before the clear is running.
    bool isWaiting() const { return bool(mWait); }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startWait();
    void clear(int generation);
    void showBubble(const std::optional<Toast::Spec>& spec);

    Binding<ToastSlot> mSlot;
    const Theme& mTheme;
    Sleep mSleep;
    Fade mFade;
    std::unique_ptr<QObject> mWait;
    std::optional<int> mWaitingFor; // the generation the running or finished wait belongs to
    QPointer<Toast> mToast;
    bool mLeaving = false;
};

} // namespace corvane
