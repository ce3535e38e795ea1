#pragma once

#include "Corvane/components/design/CoachMarkPlacement.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/InWindowPlacement.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QShortcut;

namespace corvane {

class PushButton;
class Theme;

// The bubble of a guided tour: a 304-point card with an optional step line, a bold title, a
// message and a row with an optional skip button and either a default push button that advances
// the tour or an instruction. It lies over the whole of its parent widget; given the frame of
// the element it talks about, it rings that element and sits next to it with an arrow,
// otherwise in the middle. It is drawn at scale 1 whatever the workspace scale is.
//
// The card takes clicks; the ring, the card's chrome and the rest of the area do not, so the
// user can still reach the element the step asks for.
class CoachMark : public QWidget {
    Q_OBJECT

public:
    struct Count {
        int step = 1;
        int total = 1;

        bool operator==(const Count&) const = default;
    };

    // A button that advances the tour, or an instruction that says how to go on.
    struct Advance {
        enum class Kind : std::uint8_t { button, instruction };

        Kind kind = Kind::instruction;
        QString text; // the button's label or the instruction
        std::function<void()> action;

        static Advance button(QString label, std::function<void()> action);
        static Advance instruction(QString text);
    };

    struct Spec {
        std::optional<QRectF> target;   // in the parent's coordinates
        std::optional<QRectF> viewport; // where the target is visible; the target is clipped to it
        std::optional<InWindowPlacement::Side> preferredSide;
        FocusRing ring = FocusRing::standard();
        std::optional<Count> count;
        QString title;
        QString message;
        Advance advance;
        std::optional<QString> dismissLabel; // none: no skip button
        std::function<void()> onSkip;
    };

    // Where the card goes in an area and what is drawn with it.
    struct Layout {
        QRectF cardFrame;
        bool measured = false;        // an unmeasured card is invisible and takes nothing
        std::optional<QRectF> target; // the clipped target, ringed, when the card sits next to it
        InWindowPlacement::Side side = InWindowPlacement::Side::below;
        QSizeF arrow;                    // 18 × 9 beside a target, else empty
        double arrowX = 0;               // the arrow tip from the card's left (or top) edge
        std::optional<double> arrowBase; // the arrow's base, kept 21 from the edge's ends

        bool operator==(const Layout&) const = default;
    };

    static constexpr double cardWidth = 304;
    static constexpr QSizeF arrowSize{18, 9};
    // The ring's inner edge lies this far outside the target.
    static constexpr double ringGap = 4;

    // The card's frame for an area of the given size and a measured card size.
    static Layout resolve(const std::optional<QRectF>& target, const std::optional<QRectF>& viewport,
                          std::optional<InWindowPlacement::Side> preferredSide, QSizeF area, QSizeF cardSize);

    CoachMark(Spec spec, const Theme& theme, QWidget* area);
    ~CoachMark() override;

    const Spec& spec() const { return mSpec; }
    void setSpec(Spec spec);
    // Moves the mark to new frames without building its card again.
    void setFrames(std::optional<QRectF> target, std::optional<QRectF> viewport);
    // Fades the card and its ring together; at 0 neither is shown.
    void setOpacity(double opacity);
    double opacity() const { return mOpacity; }
    // A mark that is not interactive takes no clicks and no keys, as while it fades out.
    void setInteractive(bool interactive);
    bool isInteractive() const { return mInteractive; }
    const Layout& resolvedLayout() const { return mLayout; }
    QSizeF cardSize() const { return mCardSize; }
    // The ring's outer rectangle and corner radius, when a ring is drawn.
    std::optional<QRectF> ringRect() const;
    double ringRadius() const { return mSpec.ring.outerRadius(ringGap); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Backdrop;

    void build();
    void relayout();
    void applyColors();

    Spec mSpec;
    const Theme& mTheme;
    QPointer<QWidget> mBackdrop;
    QSizeF mCardSize;
    Layout mLayout;
    QLabel* mStepLine = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mMessage = nullptr;
    QLabel* mInstruction = nullptr;
    QWidget* mSkip = nullptr;
    PushButton* mAdvanceButton = nullptr;
    QShortcut* mEscape = nullptr;
    double mOpacity = 1;
    bool mInteractive = true;
};

} // namespace corvane
