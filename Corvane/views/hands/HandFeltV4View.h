#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/hands/AliasRenamePop.h"
#include "Corvane/hands/FeltChips.h"
#include "Corvane/hands/FeltV4Metrics.h"
#include "Corvane/hands/HandBlockDisplay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QPainter;
class QProcessEnvironment;

namespace corvane {

class AliasRenamePopover;
class AppSettings;
class PlayedHandStore;
class Theme;

// Everything one drawing of the felt shows, in the view's coordinates: the felt, a plate per
// seat, a bet per seat that has one and the middle. Made afresh for every paint from the state,
// the size, the scale and the view's width; the view draws and hit-tests nothing else.
struct FeltScene {
    // How a plate is marked: the acting player over the winner over the Hero.
    enum class Look : std::uint8_t { acting, winner, hero, plain };
    // What the cards row holds.
    enum class Cards : std::uint8_t { faces, backs, mucked, none };

    struct Plate {
        // The seat's index in the felt state and its layout slot.
        int seat = 0;
        int slot = 0;
        // On the right half: rows laid out from the right, the button slot towards the middle.
        bool mirrored = false;
        Look look = Look::plain;
        double opacity = 1;
        QRectF frame;
        QString name;
        QRectF nameRect;
        // The pixel sizes of the name and stack texts.
        double nameTextSize = 0;
        double stackTextSize = 0;
        QString stack;
        bool showsUnit = false;
        QRectF stackRect;
        Cards cards = Cards::none;
        std::vector<PlayingCard::Face> faces;
        // One per face or back; the mucked pair's two backs before they are turned.
        std::vector<QRectF> cardRects;
        // The button's slot where this plate keeps one; whether it shows the button.
        std::optional<QRectF> buttonSlot;
        bool showsButton = false;
        std::optional<HandBlockDisplay::AliasRenameTarget> renameTarget;
    };

    struct Chips {
        std::optional<FeltChips::Disc> disc;
        // Lowest first.
        std::vector<QRectF> discs;
    };

    struct Pill {
        QRectF rect;
        QString text;
        // Its pixel size after any shrinking.
        double textSize = 0;
        QFont font;
    };

    struct Bet {
        int seat = 0;
        double opacity = 1;
        QRectF frame;
        Chips chips;
        Pill pill;
    };

    struct BoardSlot {
        QRectF rect;
        PlayingCard::Face face = PlayingCard::Face::blank();
        bool lifted = false;
    };

    QRectF felt;
    // The scale the felt is drawn at (HandFeltV4View::drawScale); the metrics are scaled by it.
    double scale = 1;
    FeltV4Metrics metrics;
    std::vector<Plate> plates;
    std::vector<Bet> bets;
    std::vector<BoardSlot> board;
    Chips potChips;
    Pill pot;

    // The plate whose name lies under a point.
    const Plate* nameAt(QPointF point) const;
};

// Which felts have written their measurement line in this run, and whether the line is asked
// for at all ("1" in CORVANE_FELT_MEASURE). One log per process.
class FeltMeasureLog {
public:
    explicit FeltMeasureLog(const QString& switchValue);

    static FeltMeasureLog& process();

    // Writes "[FeltV4] felt frame <kind> x y w h" once per kind, for a frame with room.
    void measured(bool big, const QRectF& frame);

private:
    bool mOn = false;
    std::set<bool> mLogged;
};

// A part of the felt's drawing kept as device pixels: painted afresh only when what it shows (its
// key), its area or where that area falls on the pixel grid changes, and otherwise copied, so that
// a step through the hand repaints only what the step changed.
class FeltLayer {
public:
    // Draws the part covering area: from the kept pixels, or through draw (which paints in the
    // painter's coordinates) when the key, the area or the grid moved. The painter's transform
    // must be a plain scale and shift for the pixels to be kept; otherwise draw paints directly.
    void paint(QPainter& painter, const QRectF& area, const QString& key, const std::function<void(QPainter&)>& draw);
    // How often the pixels were painted afresh.
    int drawings() const { return mDrawings; }

private:
    QString mKey;
    QImage mImage;
    int mDrawings = 0;
};

// One moment of a played hand on a felt table: a stadium-shaped felt, a plate per seat around
// it (the Hero at the bottom), each bet with its chip stack beside its plate, the board and the
// pot in the middle. In the block it takes the design width of the widest metrics row that fits
// its own width, centred, and draws nothing until it has a width; large it takes the overlay's
// size. A click on a labelled player's name opens the label popover there.
class HandFeltV4View final : public QWidget {
    Q_OBJECT

public:
    inline static const QString accessibleTitle = QStringLiteral("Felt table");

    HandFeltV4View(HandBlockDisplay::FeltState state, bool big, PlayedHandStore& store, const Theme& theme,
                   const AppSettings& settings, QWidget* parent = nullptr);
    ~HandFeltV4View() override;

    const HandBlockDisplay::FeltState& state() const { return mState; }
    // Shows another moment; an equal state draws nothing new.
    void setState(HandBlockDisplay::FeltState state);
    bool isBig() const { return mBig; }
    double ws() const { return mEnv.ws(); }
    const std::optional<AliasRenamePop::State>& renamePop() const { return mRenamePop; }
    AliasRenamePopover* renamePopover(const QString& key) const;

    // The felt's size for the state, the scale and a block width; 0 × 0 in the block before a
    // width is known.
    static QSizeF feltSize(const HandBlockDisplay::FeltState& state, bool big, double ws, double blockWidth);
    // The metrics unscaled.
    static const FeltV4Metrics& metricsFor(bool big, double ws, double blockWidth);
    // The scale the felt is drawn at: the workspace scale, or less in a block too narrow for
    // the narrowest metrics row at that scale, so that the felt still fits the block's width.
    static double drawScale(bool big, double ws, double blockWidth);
    // The layout slot of a seat: the Hero's index (or 0) turned to slot 0; none outside the seats.
    static std::optional<int> slot(const std::vector<HandBlockDisplay::FeltSeat>& seats, int index);
    // What the drawing shows now.
    FeltScene scene() const;

    // The rail step CORVANE_FELT_STEP asks for among count steps: a whole decimal number with an
    // optional sign, counted from the end when negative, limited to the steps.
    static std::optional<int> feltStepOverride(int count);
    static std::optional<int> feltStepOverride(int count, const QProcessEnvironment& environment);
    // With CORVANE_FELT_RIG set: 0.4 seconds later, moves the first plain top-level window onto
    // the screen of the highest pixel ratio.
    static void runFeltRigIfRequested();
    // The rig's move itself, on a platform by name: where clients may not place windows it
    // says so in the log and moves nothing. Whether a window moved.
    static bool placeForFeltRig(const QString& platform);

    // How often the felt's table and rim were painted afresh rather than copied.
    int tableDrawings() const { return mTable.drawings(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !mBig; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

public:
    // Opens the label popover of a seat when it has a rename target.
    void openRename(int seat);
    // The seat whose name the keyboard stands on; none without a name to label.
    std::optional<int> currentName() const { return mCurrentName; }

private:
    void syncAnchors();
    void measure();
    QFont nameFont(const FeltV4Metrics& metrics) const;

    HandBlockDisplay::FeltState mState;
    bool mBig = false;
    PlayedHandStore& mStore;
    const AppSettings& mSettings;
    ControlEnvironment mEnv;
    std::optional<AliasRenamePop::State> mRenamePop;
    double mBlockWidth = 0;
    std::optional<int> mCurrentName;
    int mPressedSeat = -1;
    // One invisible anchor per labelled name, for its popover to hang from.
    std::vector<QWidget*> mAnchors;
    std::vector<AliasRenamePopover*> mPopovers;
    FeltLayer mTable;
    // One per seat index, for its plate and its bet.
    std::vector<FeltLayer> mPlates;
    std::vector<FeltLayer> mBets;
    FeltLayer mMiddle;
};

} // namespace corvane
