#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QAbstractButton>
#include <QRadioButton>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/HandRail.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTimer;

namespace corvane {

class MacSlider;
class Theme;

// When the rail's next automatic step comes: one wait at a time, a new start replacing the
// last. The rail's own runs on a precise single-shot timer; tests drive one by hand.
class RailClock {
public:
    using Factory = std::function<std::unique_ptr<RailClock>(QObject* owner)>;

    virtual ~RailClock() = default;
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    virtual void stop() = 0;

    // What a rail made without a clock of its own waits on: the timer, unless replaced.
    static Factory& factory();
};

// One of the rail's five step buttons: its glyph on a small rounded box, drawn as shapes where
// the font has no such glyph. Clicks give the rail the focus first.
class RailStepButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Glyph : std::uint8_t { first, previous, play, pause, next, last };

    RailStepButton(Glyph glyph, QString name, const Theme& theme, QWidget* parent = nullptr);

    Glyph glyph() const { return mGlyph; }
    void setGlyph(Glyph glyph, QString name);
    static QString glyphText(Glyph glyph);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph mGlyph;
    ControlEnvironment mEnv;
};

// A speed pill: a radio button of the rail, painted as a small capsule, the current speed in
// accent.
class RailSpeedPill final : public QRadioButton {
    Q_OBJECT

public:
    RailSpeedPill(double speed, const Theme& theme, QWidget* parent = nullptr);

    double speed() const { return mSpeed; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }

private:
    double mSpeed;
    ControlEnvironment mEnv;
};

// The strip under the felt that walks a played hand step by step: a scrubber, the street marks,
// five step buttons, the speed pills and the position text, with the arrows and Space while it
// has the focus, and automatic play. The index belongs to the host; every change the rail makes
// goes through move() and is reported by onMove(old, new). The rail is one focus stop and shows
// no ring; it keeps only whether it plays and at which speed.
class HandRailView final : public QWidget {
    Q_OBJECT

public:
    using OnMove = std::function<void(std::int64_t from, std::int64_t to)>;

    inline static const QString scrubberName = QStringLiteral("Replay");

    HandRailView(std::vector<HandRail::Step> steps, Binding<std::int64_t> at, OnMove onMove, bool autoFocus,
                 const Theme& theme, std::unique_ptr<RailClock> clock = nullptr, QWidget* parent = nullptr);
    ~HandRailView() override;

    const std::vector<HandRail::Step>& steps() const { return mSteps; }
    // New steps keep playing and the speed; the index is the host's.
    void setSteps(std::vector<HandRail::Step> steps);
    // Shows the host's index as it is now.
    void refresh();

    bool isPlaying() const { return mPlaying; }
    double speed() const { return mSpeed; }
    // The wait between two automatic steps at a speed: 1200 ms at 1×, never under 60 ms.
    static int delay(double speed);
    // Where a step's mark is centred in a mark row of a width.
    static double markX(std::size_t offset, std::size_t count, double width);

    // The rail's operations, as its controls run them.
    void moveTo(std::int64_t target);
    void togglePlay();
    void stop();
    void setSpeed(double speed);
    // The scrubber's write: stops and moves to the value rounded, halves away from zero.
    void scrub(double value);

    MacSlider* scrubber() const { return mScrubber; }
    RailStepButton* button(int position) const { return mButtons[std::size_t(position)]; }
    RailSpeedPill* pill(int position) const { return mPills[std::size_t(position)]; }
    QLabel* positionText() const { return mPosition; }
    QWidget* markRow() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MarkRow;

    std::int64_t index() const;
    std::int64_t count() const { return std::int64_t(mSteps.size()); }
    void restartPlay();
    void tick();
    void applyScale();
    void updatePosition();

    std::vector<HandRail::Step> mSteps;
    Binding<std::int64_t> mIndex;
    OnMove mOnMove;
    bool mAutoFocus = false;
    bool mFocusedOnce = false;
    bool mPlaying = false;
    double mSpeed = 1;
    ControlEnvironment mEnv;
    std::unique_ptr<RailClock> mClock;
    MacSlider* mScrubber = nullptr;
    MarkRow* mMarks = nullptr;
    std::array<RailStepButton*, 5> mButtons{};
    std::array<RailSpeedPill*, 3> mPills{};
    QLabel* mPosition = nullptr;
};

} // namespace corvane
