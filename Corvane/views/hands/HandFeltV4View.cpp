/*
 * Turns one state of a played hand into a painted poker felt whose player names can be clicked.
 * scene() is the hub: it works out rectangles, texts and fonts from the state, the width and the
 * scale, and painting, hit testing, accessibility and the popover anchors read that same geometry.
 * paintEvent() draws through FeltLayer images that are kept until their text key changes, so a key
 * has to name whatever its drawing depends on. A new state, size or scale has to reach
 * syncAnchors(), which keeps the rename popovers and the current name in line with the seats.
 * Environment switches for developers sit at the end.
 */
#include "Corvane/views/hands/HandFeltV4View.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/MiniBoardRow.h"
#include "Corvane/hands/FeltV4Layout.h"
#include "Corvane/platform/ProcessEnvironment.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "CorvanePersistence/startup/SystemLog.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Seat = HandBlockDisplay::FeltSeat;

// plateFont(), plateLineHeight() and the pixel sizes in scene() divide by this style's size and
// then ask the same style for the result, so they all have to go through this one function.
const TypeStyle& plateStyle()
{
    return TypeStyle::caption;
}

// The plate's 11-point style drawn at a target size: never below its own size.
QFont plateFont(double target, QFont::Weight weight, bool monospacedDigit = false)
{
    // The style takes a scale, not a size: at 11 points, a target of 22 is passed on as 2.
    return plateStyle().font(target / plateStyle().size, weight, monospacedDigit);
}

double plateLineHeight(double target)
{
    return plateStyle().lineHeightAt(target / plateStyle().size);
}

// Multiplies the colour's own alpha instead of replacing it: a colour at 0.5 asked for 0.8 comes
// out at 0.4.
QColor withAlpha(const NamedColor& color, double alpha, Appearance appearance)
{
    QColor resolved = color.resolve(appearance);
    resolved.setAlphaF(float(resolved.alphaF() * alpha));
    return resolved;
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Lays a run of item widths along a row from its leading edge, or from its trailing edge when
// mirrored (the items keep their own order of meaning, the first hugging the outer side).
std::vector<QRectF> run(const QRectF& row, const std::vector<double>& widths, const std::vector<double>& heights,
                        double spacing, bool mirrored)
{
    // In a row from 0 to 100, widths 30 and 10 with spacing 2 give 0 to 30 and 32 to 42; mirrored
    // they give 70 to 100 and 58 to 68. The results keep the order of the input either way, so
    // callers can pick them by index. Both lists need the same length.
    std::vector<QRectF> rects;
    double x = mirrored ? row.right() : row.left();
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const double top = row.center().y() - heights[i] / 2;
        if (mirrored) {
            rects.emplace_back(x - widths[i], top, widths[i], heights[i]);
            x -= widths[i] + spacing;
        } else {
            rects.emplace_back(x, top, widths[i], heights[i]);
            x += widths[i] + spacing;
        }
    }
    return rects;
}

// A plate has a single look, so the order of the tests is a ranking: a Hero who is acting is shown
// as acting, and a Hero who has won as the winner.
FeltScene::Look lookOf(const Seat& seat)
{
    if (seat.isActing)
        return FeltScene::Look::acting;
    if (seat.isWinner)
        return FeltScene::Look::winner;
    if (seat.isHero)
        return FeltScene::Look::hero;
    return FeltScene::Look::plain;
}

// Builds the stack of discs that stands for an amount. The first disc rests on the bottom of the
// box and each further one is raised by rise: with a bottom of 50, a disc of 10 and a rise of 3
// the tops are 40, 37 and 34.
FeltScene::Chips chipsFor(std::int64_t amount, int count, std::int64_t bigBlind, const QRectF& box, double disc,
                          double rise)
{
    FeltScene::Chips chips;
    // An amount without a disc class gets no discs at all, and paintChips() then draws nothing.
    chips.disc = FeltChips::discClass(amount, bigBlind);
    if (!chips.disc)
        return chips;
    // An amount that has a class shows at least one disc, even with a count of 0, and never more
    // than seven.
    const int shown = std::max(1, std::min(count, 7));
    for (int p = 0; p < shown; ++p)
        chips.discs.emplace_back(box.left(), box.bottom() - disc - p * rise, disc, disc);
    return chips;
}

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// syncAnchors() and openRename() both build their keys here; a popover finds out that it is meant
// by comparing this text, so the two must not drift apart.
QString seatKey(int seat)
{
    return u"v4seat"_s + QString::number(seat);
}

} // namespace

// Answers for unlabelled players too, so callers check renameTarget themselves. The pointer leads
// into this scene's plates, and the scene has to be kept in a local while it is used.
const FeltScene::Plate* FeltScene::nameAt(QPointF point) const
{
    // Runs backwards because later plates are painted over earlier ones, and the topmost name
    // should win.
    for (auto plate = plates.rbegin(); plate != plates.rend(); ++plate)
        if (plate->nameRect.contains(point))
            return &*plate;
    return nullptr;
}

// The kept layers

void FeltLayer::paint(QPainter& painter, const QRectF& area, const QString& key,
                      const std::function<void(QPainter&)>& draw)
{
    // Draws a part from a kept image, or calls draw again when the key or the geometry has
    // changed. The image is made at the resolution of the target device and put back on whole
    // device pixels, so it is not resampled.
    const QTransform device = painter.deviceTransform();
    const double ratio = device.m11();
    // Only an even, positive scale can be served from an image. Rotation, shear, unequal or
    // negative scales and an empty area are drawn directly, and the kept image is left as it was.
    // The form !(ratio > 0) also catches NaN.
    if (device.type() > QTransform::TxScale || ratio != device.m22() || !(ratio > 0) || area.isEmpty()) {
        draw(painter);
        return;
    }
    // The layer starts on the device pixel at or before the area's corner and keeps the area's
    // fraction of a pixel inside it, so that its pixels are the ones a direct drawing would make.
    const QPointF corner = device.map(area.topLeft());
    // floor() rounds down for negative corners as well. A corner at 10.25 gives pixel 10 and
    // fraction 0.25; one at -0.25 gives pixel -1 and fraction 0.75.
    const QPointF pixel(std::floor(corner.x()), std::floor(corner.y()));
    const QPointF fraction = corner - pixel;
    // The caller's key describes the content, and the place, size, ratio and pixel fraction are
    // added here, so callers need not name the area. Seventeen digits tell any two different
    // doubles apart.
    QString full = key;
    for (const double value : {area.x(), area.y(), area.width(), area.height(), ratio, fraction.x(), fraction.y()})
        full += u' ' + QString::number(value, 'g', 17);
    if (full != mKey || mImage.isNull()) {
        // Counted in device pixels and rounded up, with the fraction included: 100 units at ratio
        // 2 and a fraction of 0.25 need 200.25, hence 201 pixels. Without the fraction the last
        // column could be cut off.
        mImage = QImage(int(std::ceil(fraction.x() + area.width() * ratio)),
                        int(std::ceil(fraction.y() + area.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that the painter works in logical units like the
        // target.
        mImage.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, and the parts do not cover their whole area.
        mImage.fill(Qt::transparent);
        QPainter layer(&mImage);
        // Hints are the only painter state carried over. The draw function has to set its own pen,
        // brush, font and opacity.
        layer.setRenderHints(painter.renderHints());
        // Moves the area's corner to the pixel fraction inside the image, so draw can use the same
        // coordinates as in a direct drawing. The fraction is in device pixels and is divided by
        // the ratio to get logical units.
        layer.translate(fraction / ratio - area.topLeft());
        draw(layer);
        mKey = std::move(full);
        ++mDrawings;
    }
    // The whole pixel is mapped back to logical coordinates, because drawImage() applies the
    // painter's transform again.
    painter.drawImage(device.inverted().map(pixel), mImage);
}

// The measurement log

FeltMeasureLog::FeltMeasureLog(const QString& switchValue) : mOn(switchValue == u"1"_s) {}

FeltMeasureLog& FeltMeasureLog::process()
{
    // The switch is read once, on the first call; a later change of the environment has no effect
    // on this log.
    static FeltMeasureLog log(processEnvironment().value(u"CORVANE_FELT_MEASURE"_s));
    return log;
}

void FeltMeasureLog::measured(bool big, const QRectF& frame)
{
    // Each kind of felt, big or block, is logged once per log. A frame without an area is passed
    // over and does not use up that one entry.
    if (!(frame.width() > 0 && frame.height() > 0) || mLogged.contains(big) || !mOn)
        return;
    mLogged.insert(big);
    std::string line = "[FeltV4] felt frame ";
    line += big ? "big" : "block";
    for (const double value : {frame.x(), frame.y(), frame.width(), frame.height()}) {
        // to_chars writes the same text in any locale and adds no terminating zero, so the text is
        // appended up to the returned end. One decimal is kept: 12.34 is written as 12.3.
        std::array<char, 32> buffer{};
        const auto written =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
        line += ' ';
        line.append(buffer.data(), written.ptr);
    }
    SystemLog::write(line);
}

// Accessibility: the felt reads as a group of seat labels, each labelled player's name
// followed by a push button of that name, then the pot and the board. A seat's label carries
// every figure its plate and its bet show, in words.

namespace {

// The number paired with a part is the seat's index for plate and name. The pot and the board
// exist once and use 0.
enum class FeltPart : std::uint8_t { plate, name, pot, board };
using PartKey = std::pair<FeltPart, int>;

QString cardsText(const std::vector<std::string>& cards)
{
    QStringList texts;
    for (const std::string& card : cards)
        texts.push_back(QString::fromStdString(HandBlockDisplay::cardsWithSuitSymbols({card})));
    return texts.join(u' ');
}

// "BB, 23.2 bb behind, bets 8.3 bb, shows A♠ K♦, dealer, to act".
QString seatLabel(const QString& name, const Seat& seat)
{
    // The clauses follow in a fixed order and each is added only when it applies, so a seat
    // without bet or cards is read as its name and stack alone.
    QString label = name + u", "_s + QString::fromStdString(seat.stack) + u" bb behind"_s;
    if (!seat.bet.empty())
        label += u", bets "_s + QString::fromStdString(seat.bet) + u" bb"_s;
    if (!seat.cards.empty())
        label += (seat.isHero ? u", holds "_s : u", shows "_s) + cardsText(seat.cards);
    if (seat.folded)
        label += u", folded"_s;
    if (seat.isDealer)
        label += u", dealer"_s;
    if (seat.isNextToAct)
        label += u", to act"_s;
    // The text in wins takes the place of the bare word; "winner" is read only when wins is empty.
    if (seat.isWinner)
        label += seat.wins.empty() ? u", winner"_s : u", "_s + QString::fromStdString(seat.wins);
    return label;
}

// One class serves the four kinds of part. It stores nothing but its key and asks the view for the
// current state on each call, so it follows the hand from step to step and turns invalid when its
// part is no longer shown.
class FeltPartAccessible : public PaintedPartAccessible<HandFeltV4View>, public QAccessibleActionInterface {
public:
    FeltPartAccessible(HandFeltV4View* view, PartKey key) : PaintedPartAccessible(view), mKey(key) {}

    bool isValid() const override
    {
        if (!mHost)
            return false;
        switch (mKey.first) {
        case FeltPart::plate:
        case FeltPart::name: return plate().has_value();
        case FeltPart::pot: return !mHost->state().pot.empty();
        case FeltPart::board: return !mHost->state().board.empty();
        }
        return false;
    }
    QAccessible::Role role() const override
    {
        return mKey.first == FeltPart::name ? QAccessible::Button : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        // The validity test is what allows plate() to be dereferenced and the seat list to be
        // indexed below without further checks.
        if (t != QAccessible::Name || !isValid())
            return {};
        const HandBlockDisplay::FeltState& state = mHost->state();
        switch (mKey.first) {
        case FeltPart::name: return plate()->name;
        case FeltPart::plate: return seatLabel(plate()->name, state.seats[std::size_t(mKey.second)]);
        case FeltPart::pot: return u"Pot "_s + QString::fromStdString(state.pot);
        case FeltPart::board: return u"Board "_s + cardsText(state.board);
        }
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const FeltScene scene = mHost->scene();
        QRectF local;
        switch (mKey.first) {
        case FeltPart::plate: local = plate()->frame; break;
        case FeltPart::name: local = plate()->nameRect; break;
        case FeltPart::pot: local = scene.pot.rect; break;
        case FeltPart::board:
            // The board is reported as one part, whose rectangle spans the five slots, the empty
            // ones included.
            for (const FeltScene::BoardSlot& slot : scene.board)
                local = local.united(slot.rect);
            break;
        }
        // Rounds outwards, so the reported rectangle covers the part completely, and then moves to
        // screen coordinates, which assistive tools expect.
        const QRect aligned = local.toAlignedRect();
        return {mHost->mapToGlobal(aligned.topLeft()), aligned.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !mHost->isVisible();
        if (mKey.first == FeltPart::name) {
            state.focusable = true;
            // The widget holds the real keyboard focus and mCurrentName marks a name inside it, so
            // a name counts as focused only when both agree.
            state.focused = mHost->hasFocus() && mHost->currentName() == mKey.second;
        }
        return state;
    }

    // The class inherits the action interface for every part but offers it for names only. The
    // cast has to come before the conversion to void*, because with two base classes the interface
    // lies at another address than this.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return mKey.first == FeltPart::name && type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return isValid() ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString& name) override
    {
        // No validity test is needed here: openRename() ignores a seat that is out of range or has
        // no rename target.
        if (mHost && name == pressAction())
            mHost->openRename(mKey.second);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The seat's plate in the current scene, or none. The index is checked against the state
    // first, as the key may come from a hand with more seats. A name part also needs a rename
    // target.
    std::optional<FeltScene::Plate> plate() const
    {
        if (!mHost || mKey.first == FeltPart::pot || mKey.first == FeltPart::board ||
            std::size_t(mKey.second) >= mHost->state().seats.size())
            return std::nullopt;
        // The loop is bound to a member of the returned scene, which keeps that temporary alive
        // until the loop ends; the match is returned by value for the same reason.
        for (const FeltScene::Plate& shown : mHost->scene().plates)
            if (shown.seat == mKey.second && (mKey.first == FeltPart::plate || shown.renameTarget))
                return shown;
        return std::nullopt;
    }

    PartKey mKey;
};

// Presents the painted parts as children, although no widgets stand behind them. Children are made
// on demand and remembered by key, so a part that disappears and comes back keeps its interface.
class HandFeltV4ViewAccessible : public QAccessibleWidget {
public:
    explicit HandFeltV4ViewAccessible(HandFeltV4View* view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    // The parts are registered with Qt's accessibility cache, which does not know that they belong
    // to this view, so they have to be removed from it here.
    ~HandFeltV4ViewAccessible() override
    {
        for (const auto& [key, id] : mIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The anchors the popovers hang from are not parts of their own.
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<PartKey> all = parts();
        if (index < 0 || index >= int(all.size()))
            return nullptr;
        return part(all[std::size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches the registered parts without making new ones: an interface that was never
        // registered here cannot be the child asked about. A registered part that is not shown at
        // the moment gives -1.
        const std::vector<PartKey> all = parts();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto found = mIds.find(all[i]);
            if (found != mIds.end() && QAccessible::accessibleInterface(found->second) == child)
                return int(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = view()->mapFromGlobal(QPoint(x, y));
        const FeltScene scene = view()->scene();
        // The name is tested before the plates because its rectangle lies within a plate, which
        // would otherwise answer for it.
        if (const FeltScene::Plate* plate = scene.nameAt(local); plate && plate->renameTarget)
            return part({FeltPart::name, plate->seat});
        for (const FeltScene::Plate& plate : scene.plates)
            if (plate.frame.contains(local))
                return part({FeltPart::plate, plate.seat});
        if (!view()->state().pot.empty() && scene.pot.rect.contains(local))
            return part({FeltPart::pot, 0});
        if (!view()->state().board.empty())
            for (const FeltScene::BoardSlot& slot : scene.board)
                if (slot.rect.contains(local))
                    return part({FeltPart::board, 0});
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // Only a name can be the focused child; with no current name, or without the widget focus,
        // there is none.
        if (!view()->hasFocus() || !view()->currentName())
            return nullptr;
        return part({FeltPart::name, *view()->currentName()});
    }

private:
    HandFeltV4View* view() const { return static_cast<HandFeltV4View*>(widget()); }

    // The one list behind childCount(), child() and indexOfChild(), so their indices agree. With
    // three seats of which seat 1 is labelled, it reads: plate 0, plate 1, name 1, plate 2, then
    // the pot and the board when they are not empty.
    std::vector<PartKey> parts() const
    {
        std::vector<PartKey> all;
        for (const FeltScene::Plate& plate : view()->scene().plates) {
            all.emplace_back(FeltPart::plate, plate.seat);
            if (plate.renameTarget)
                all.emplace_back(FeltPart::name, plate.seat);
        }
        if (!view()->state().pot.empty())
            all.emplace_back(FeltPart::pot, 0);
        if (!view()->state().board.empty())
            all.emplace_back(FeltPart::board, 0);
        return all;
    }

    QAccessibleInterface* part(PartKey key) const
    {
        QAccessible::Id& id = mIds[key];
        // Looking up an unknown key adds an id of 0, which marks a part that still has to be
        // registered. Once registered, the interface belongs to Qt's cache.
        if (!id)
            id = QAccessible::registerAccessibleInterface(new FeltPartAccessible(view(), key));
        return QAccessible::accessibleInterface(id);
    }

    // Mutable because Qt asks for children through const functions, and the first request for a
    // part registers it.
    mutable std::map<PartKey, QAccessible::Id> mIds;
};

} // namespace

// The view

HandFeltV4View::HandFeltV4View(HandBlockDisplay::FeltState state, bool big, PlayedHandStore& store, const Theme& theme,
                               const AppSettings& settings, QWidget* parent)
    : QWidget(parent), mState(std::move(state)), mBig(big), mStore(store), mSettings(settings), mEnv(this, theme)
{
    QAccessible::installFactory(accessibleThrough<HandFeltV4View, HandFeltV4ViewAccessible>);
    setAccessibleName(accessibleTitle);
    // The big felt has a fixed height taken from its size hint, while a block's height depends on
    // the width it is given.
    QSizePolicy policy(QSizePolicy::Preferred, big ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(!big);
    setSizePolicy(policy);
    // A repaint is enough here: the card colour mode is part of the layer keys, so the kept images
    // are redrawn by themselves.
    connect(&settings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
    // The scale moves the name rectangles, so the anchors have to follow before the repaint.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        syncAnchors();
        update();
    });
    syncAnchors();
}

HandFeltV4View::~HandFeltV4View() = default;

void HandFeltV4View::setState(HandBlockDisplay::FeltState state)
{
    // An equal state stops here and costs neither a layout pass nor a repaint.
    if (state == mState)
        return;
    mState = std::move(state);
    syncAnchors();
    updateGeometry();
    update();
}

// The big felt has one set of metrics. A block picks its set by the width without the workspace
// scale: 600 pixels at scale 1.5 count as 400. The lower bound guards the division against a scale
// of zero.
const FeltV4Metrics& HandFeltV4View::metricsFor(bool big, double ws, double blockWidth)
{
    if (big)
        return FeltV4Metrics::big();
    return FeltV4Metrics::forWidth(blockWidth / std::max(ws, 0.001));
}

// A block that is narrower than its metrics ask for is drawn smaller instead of being cut off: 300
// pixels against 360 asked give 0.83 at scale 1. The workspace scale is the upper limit, so spare
// width never enlarges the felt.
double HandFeltV4View::drawScale(bool big, double ws, double blockWidth)
{
    if (big || !(blockWidth > 0))
        return ws;
    const double narrowest = metricsFor(big, ws, blockWidth).askedWidth;
    return std::min(ws, blockWidth / narrowest);
}

QSizeF HandFeltV4View::feltSize(const HandBlockDisplay::FeltState& state, bool big, double ws, double blockWidth)
{
    // An unsized block has an empty felt. scene() then returns without plates, and painting and
    // measuring do nothing.
    if (!big && !(blockWidth > 0))
        return {0, 0};
    const FeltV4Metrics& metrics = metricsFor(big, ws, blockWidth);
    const double width = metrics.askedWidth;
    const double height = FeltV4Layout::height(int(state.seats.size()), metrics, width);
    const double scale = drawScale(big, ws, blockWidth);
    return {width * scale, height * scale};
}

// The seat's place counted from Hero, who is slot 0. With six seats and Hero at 4, seat 1 gets (1
// - 4 + 6) % 6 = 3; adding the count keeps the left side from going negative. Without a Hero the
// count starts at the first seat.
std::optional<int> HandFeltV4View::slot(const std::vector<Seat>& seats, int index)
{
    const int count = int(seats.size());
    if (index < 0 || index >= count)
        return std::nullopt;
    const auto hero = std::find_if(seats.begin(), seats.end(), [](const Seat& seat) { return seat.isHero; });
    const int h = hero == seats.end() ? 0 : int(hero - seats.begin());
    return (index - h + count) % count;
}

QFont HandFeltV4View::nameFont(const FeltV4Metrics& metrics) const
{
    return plateFont(metrics.nameSize, QFont::DemiBold);
}

// Computed afresh on each call and without side effects, so that its readers can call it at any
// moment and find the same geometry that is painted.
FeltScene HandFeltV4View::scene() const
{
    FeltScene scene;
    const QSizeF size = feltSize(mState, mBig, mEnv.ws(), mBlockWidth);
    if (size.isEmpty())
        return scene;
    // The metrics are multiplied by the scale once, here. Sizes taken from m below are in widget
    // units already and must not be scaled again; only plain numbers still need ws.
    const double ws = scene.scale = drawScale(mBig, mEnv.ws(), mBlockWidth);
    const FeltV4Metrics& m = scene.metrics = metricsFor(mBig, mEnv.ws(), mBlockWidth).scaled(ws);
    const double W = size.width();
    const double H = size.height();
    // Centred in the widget, but never moved above its top edge: when the height is too small, the
    // lower part is lost and not the upper.
    scene.felt = QRectF(QPointF((width() - W) / 2, std::max(0.0, (height() - H) / 2)), size);
    const QPointF origin = scene.felt.topLeft();
    const int count = int(mState.seats.size());
    // Places are given per slot, not per seat, and relative to the felt, which is why they are
    // looked up through slot() and moved by origin.
    const FeltV4Layout::Placement placement = FeltV4Layout::place(count, m, W, H);

    // Plates.
    const QFont name = nameFont(m);
    const QFont stack = plateFont(m.stackSize, QFont::DemiBold, true);
    const QFont unit = plateFont(m.stackSize, QFont::Normal);
    const double nameHeight = plateLineHeight(m.nameSize);
    const double stackHeight = plateLineHeight(m.stackSize);
    const double cardsHeight = m.holeCard.height();
    const double w = m.contentWidth();
    for (int i = 0; i < count; ++i) {
        // A seat without a place in the layout gets no plate, so the position in the plates list
        // can differ from the seat's index. Readers go by plate.seat.
        const std::optional<int> s = slot(mState.seats, i);
        if (!s || std::size_t(*s) >= placement.seats.size())
            continue;
        const Seat& seat = mState.seats[std::size_t(i)];
        FeltScene::Plate plate;
        plate.seat = i;
        plate.slot = *s;
        const QRectF seatRect = placement.seats[std::size_t(*s)].translated(origin);
        // Plates on the right half are laid out from their right edge. The extra unit keeps a seat
        // on the middle line unmirrored even when its centre is a rounding error off. The test
        // uses the rectangle before it is moved, as W / 2 is relative to the felt.
        plate.mirrored = placement.seats[std::size_t(*s)].center().x() > W / 2 + 1;
        plate.look = lookOf(seat);
        plate.opacity = seat.folded ? m.foldedOpacity : 1;
        plate.frame = QRectF(QPointF(0, 0), m.plateSize());
        plate.frame.moveCenter(seatRect.center());
        plate.renameTarget = seat.renameTarget;
        plate.nameTextSize = plateStyle().pixelSize(m.nameSize / plateStyle().size);
        plate.stackTextSize = plateStyle().pixelSize(m.stackSize / plateStyle().size);
        const bool mirrored = plate.mirrored;

        // Three rows and two gaps, centred in the plate. With rows of 14, 12 and 20 and gaps of 2
        // the column is 50 high and starts 25 above the centre. The card row counts even when
        // there are no cards, so name and stack stay put when cards come or go.
        const double columnHeight = nameHeight + stackHeight + cardsHeight + 2 * m.seatRowGap;
        const double left = plate.frame.left() + m.plateInset;
        double top = plate.frame.center().y() - columnHeight / 2;
        const QRectF nameRow(left, top, w, nameHeight);
        top += nameHeight + m.seatRowGap;
        const QRectF stackRow(left, top, w, stackHeight);
        top += stackHeight + m.seatRowGap;
        const QRectF cardsRow(left, top, w, cardsHeight);

        // Name, with the button beside it only for the dealer when the name row carries it.
        plate.name = QString::fromStdString(m.seatLabel(seat, [&name](std::string_view text) {
            return textWidth(name, QString::fromUtf8(text.data(), qsizetype(text.size())));
        }));
        const bool buttonByName = m.buttonRow == FeltV4Metrics::ButtonRow::name && seat.isDealer;
        const double nameRoom = buttonByName ? m.nameWidthBesideButton() : w;
        // The rectangle hugs the text, since it is also the click target and the popover's anchor.
        // A name longer than the room is limited here and shortened with an ellipsis when painted.
        const double nameWidth = std::min(std::ceil(textWidth(name, plate.name)), nameRoom);
        if (buttonByName) {
            const std::vector<QRectF> items =
                run(nameRow, {nameWidth, m.buttonSlot}, {nameHeight, m.buttonSlot}, m.holeGap, mirrored);
            plate.nameRect = items[0];
            plate.buttonSlot = items[1];
            plate.showsButton = true;
        } else {
            plate.nameRect = run(nameRow, {nameWidth}, {nameHeight}, m.holeGap, mirrored)[0];
        }

        // Stack, with the unit, and the button's slot when the stack row carries it.
        plate.stack = QString::fromStdString(seat.stack);
        plate.showsUnit = m.showsUnit;
        // Unlike the name row, the stack and card rows set the slot aside on each seat and only
        // mark it as shown for the dealer, so their layout does not change when the button moves
        // on.
        const bool buttonByStack = m.buttonRow == FeltV4Metrics::ButtonRow::stack;
        double stackWidth = textWidth(stack, plate.stack) + (m.showsUnit ? textWidth(unit, u" bb"_s) : 0);
        stackWidth = std::min(std::ceil(stackWidth), buttonByStack ? w - m.holeGap - m.buttonSlot : w);
        if (buttonByStack) {
            const std::vector<QRectF> items =
                run(stackRow, {stackWidth, m.buttonSlot}, {stackHeight, m.buttonSlot}, m.holeGap, mirrored);
            plate.stackRect = items[0];
            plate.buttonSlot = items[1];
            plate.showsButton = seat.isDealer;
        } else {
            plate.stackRect = run(stackRow, {stackWidth}, {stackHeight}, m.holeGap, mirrored)[0];
        }

        // Cards: shown faces first, then backs, then the mucked pair of a folded seat.
        const bool buttonByCards = m.buttonRow == FeltV4Metrics::ButtonRow::cards;
        std::vector<double> widths{m.cardsWidth()};
        std::vector<double> heights{cardsHeight};
        if (buttonByCards) {
            widths.push_back(m.buttonSlot);
            heights.push_back(m.buttonSlot);
        }
        const std::vector<QRectF> items = run(cardsRow, widths, heights, m.holeGap, mirrored);
        const QRectF content = items[0];
        if (buttonByCards) {
            plate.buttonSlot = items[1];
            plate.showsButton = seat.isDealer;
        }
        const double backWidth = m.backCard.width();
        // The run may be narrower than the space for cards; it then stays at the plate's outer
        // side.
        const auto alignedRun = [&](double runWidth) { return mirrored ? content.right() - runWidth : content.left(); };
        // The tests are a ranking: known cards are shown even for a folded seat, and the mucked
        // pair appears only when there are neither faces nor backs to show.
        if (!seat.cards.empty()) {
            plate.cards = FeltScene::Cards::faces;
            const double cardWidth = m.holeCard.width();
            // One gap fewer than cards: two cards of width 20 with a gap of 2 take 2 * 22 - 2 =
            // 42.
            const double runWidth = double(seat.cards.size()) * (cardWidth + m.holeGap) - m.holeGap;
            double x = alignedRun(runWidth);
            for (const std::string& card : seat.cards) {
                plate.faces.push_back(MiniBoardRow::face(card));
                plate.cardRects.emplace_back(x, content.center().y() - cardsHeight / 2, cardWidth, cardsHeight);
                x += cardWidth + m.holeGap;
            }
        } else if (seat.showsBacks || seat.folded) {
            plate.cards = seat.showsBacks ? FeltScene::Cards::backs : FeltScene::Cards::mucked;
            // Both pairs use a frame of the same width. With backs 18 wide, the held pair is set
            // 12 apart and fills 18 + 12 = 30; the mucked pair is set 6 apart and fills 24 of its
            // 30.
            const double step = seat.showsBacks ? backWidth * 2 / 3 : backWidth / 3;
            const double frameWidth = seat.showsBacks ? backWidth + step : backWidth * 5 / 3;
            const double x = alignedRun(frameWidth);
            const double y = content.center().y() - m.backCard.height() / 2;
            plate.cardRects.emplace_back(x, y, backWidth, m.backCard.height());
            plate.cardRects.emplace_back(x + step, y, backWidth, m.backCard.height());
        }
        scene.plates.push_back(std::move(plate));
    }

    // Bets, with their disc stacks.
    std::vector<std::int64_t> betChips;
    // Seats without a bet get an entry too, because counts.bets is read back by seat index below.
    for (const Seat& seat : mState.seats)
        betChips.push_back(seat.betChips);
    const FeltChips::DiscCounts counts = FeltChips::discCounts(mState.potChips, betChips, mState.bigBlindChips);
    const QFont pillFont = plateFont(m.stackSize, QFont::DemiBold, true);
    for (int i = 0; i < count; ++i) {
        const Seat& seat = mState.seats[std::size_t(i)];
        const std::optional<int> s = slot(mState.seats, i);
        if (seat.bet.empty() || !s || std::size_t(*s) >= placement.bets.size())
            continue;
        FeltScene::Bet bet;
        bet.seat = i;
        bet.opacity = seat.folded ? m.foldedOpacity : 1;
        bet.frame = placement.bets[std::size_t(*s)].translated(origin);
        bet.pill.text = QString::fromStdString(seat.bet);
        // Has to equal the padding that paintEvent() passes to paintPill() for bets, or the text
        // would not fit the width worked out here.
        const double padding = 3.5 * ws;
        const double room = std::max(0.0, m.amountPill - 2 * padding);
        const double natural = textWidth(pillFont, bet.pill.text);
        // Text that is too wide is shrunk to fit, but not below 0.6. With room for 40, a width of
        // 50 gives 0.8; a width of 100 would need 0.4, stays at 0.6 and is shortened with an
        // ellipsis when painted.
        const double shrink = natural > room && natural > 0 ? std::max(0.6, room / natural) : 1.0;
        bet.pill.textSize = plateStyle().pixelSize(m.stackSize / plateStyle().size) * shrink;
        bet.pill.font = pillFont;
        bet.pill.font.setPointSizeF(pillFont.pointSizeF() * shrink);
        const double pillWidth = std::min(std::ceil(natural * shrink) + 2 * padding, m.amountPill);
        // With a disc of 10, a rise of 3 and a cap of 4 the box is 10 + 3 * 2 = 16 high. The pot's
        // box below uses one rise more and would be 19.
        const double boxHeight = m.discCap >= 3 ? m.disc + m.discRise * (m.discCap - 2) : m.disc;
        const double gap = 0.8 * m.holeGap;
        const double runWidth = m.disc + gap + pillWidth;
        const double runHeight = std::max(boxHeight, m.potHeight);
        const QRectF runRect(bet.frame.center().x() - runWidth / 2, bet.frame.center().y() - runHeight / 2, runWidth,
                             runHeight);
        // The disc box and the pill both rest on the bottom of the run, so they share a base line
        // whatever their heights.
        const QRectF box(runRect.left(), runRect.bottom() - boxHeight, m.disc, boxHeight);
        bet.chips = chipsFor(seat.betChips, counts.bets[std::size_t(i)], mState.bigBlindChips, box, m.disc, m.discRise);
        bet.pill.rect = QRectF(box.right() + gap, runRect.bottom() - m.potHeight, pillWidth, m.potHeight);
        scene.bets.push_back(std::move(bet));
    }

    // The middle: the board row above the pot row.
    const QRectF middle = placement.middle.translated(origin);
    const double potArea = m.potAreaHeight();
    const double columnHeight = m.boardCard.height() + m.middleGap + potArea;
    const double columnTop = middle.center().y() - columnHeight / 2;
    const double boardWidth = 5 * m.boardCard.width() + 4 * m.boardGap;
    // The row has five slots on any street, so the board keeps its place as cards are dealt. A
    // slot without a card has no face and is marked as lifted.
    for (int j = 0; j < 5; ++j) {
        FeltScene::BoardSlot boardSlot;
        boardSlot.rect = QRectF(middle.center().x() - boardWidth / 2 + j * (m.boardCard.width() + m.boardGap),
                                columnTop, m.boardCard.width(), m.boardCard.height());
        if (std::size_t(j) < mState.board.size())
            boardSlot.face = MiniBoardRow::face(mState.board[std::size_t(j)]);
        else
            boardSlot.lifted = true;
        scene.board.push_back(boardSlot);
    }
    const QFont potFont = plateFont(m.potSize, QFont::DemiBold, true);
    scene.pot.text = u"pot "_s + QString::fromStdString(mState.pot);
    scene.pot.textSize = plateStyle().pixelSize(m.potSize / plateStyle().size);
    scene.pot.font = potFont;
    // Room for discs is kept only when there are chips in the pot; otherwise stackRoom is 0 and
    // the pill is centred by itself.
    const bool potStack = mState.potChips >= 1;
    const double potBoxHeight = m.discCap >= 2 ? m.disc + m.discRise * (m.discCap - 1) : m.disc;
    const double stackRoom = potStack ? m.disc + m.holeGap : 0;
    // The 10 units are the two side paddings of 5 that paintEvent() passes for the pot. The result
    // is limited to what the discs leave of the middle.
    const double potWidth =
        std::min(std::ceil(textWidth(potFont, scene.pot.text)) + 10 * ws, std::max(0.0, middle.width() - stackRoom));
    const double potRowBottom = columnTop + columnHeight;
    // Discs and pill are centred as one run: around 200, with 12 for the discs and a pill of 60,
    // the run starts at 164 and the pill at 176.
    const double potRunLeft = middle.center().x() - (stackRoom + potWidth) / 2;
    if (potStack) {
        const QRectF box(potRunLeft, potRowBottom - potBoxHeight, m.disc, potBoxHeight);
        scene.potChips = chipsFor(mState.potChips, counts.pot, mState.bigBlindChips, box, m.disc, m.discRise);
    }
    scene.pot.rect = QRectF(potRunLeft + stackRoom, potRowBottom - m.potHeight, potWidth, m.potHeight);
    return scene;
}

QSize HandFeltV4View::sizeHint() const
{
    const double ws = mEnv.ws();
    if (mBig) {
        const QSizeF size = feltSize(mState, true, ws, 0);
        return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
    }
    // A block's preferred width is what the first row of metrics asks for, and its height follows
    // from the same function the layout uses.
    const int width = int(std::ceil(FeltV4Metrics::rows().front().askedWidth * ws));
    return {width, heightForWidth(width)};
}

int HandFeltV4View::heightForWidth(int width) const
{
    // Works from the width passed in and not from mBlockWidth, because a layout asks about widths
    // the view does not have yet. Rounded up so that no fraction of the felt is lost.
    return int(std::ceil(feltSize(mState, mBig, mEnv.ws(), width).height()));
}

void HandFeltV4View::resizeEvent(QResizeEvent*)
{
    // Only a change of width asks for a new layout. The height change that follows as its answer
    // comes back here with the same width and ends the exchange.
    if (mBlockWidth != width()) {
        mBlockWidth = width();
        // The height follows the metrics row the width picks.
        updateGeometry();
    }
    // Comes after mBlockWidth is stored, since the anchors are placed from a scene that reads it.
    syncAnchors();
    measure();
}

void HandFeltV4View::showEvent(QShowEvent*)
{
    mBlockWidth = width();
    syncAnchors();
    // measure() ignores a hidden view, so a size set before the first show is logged from here.
    measure();
}

void HandFeltV4View::measure()
{
    if (!isVisible())
        return;
    const QRectF felt = scene().felt;
    if (felt.isEmpty())
        return;
    // The logged frame is relative to the window's corner, not to this view.
    FeltMeasureLog::process().measured(mBig,
                                       QRectF(QPointF(mapTo(window(), QPoint(0, 0))) + felt.topLeft(), felt.size()));
}

// One anchor per labelled name, where the popover of that name hangs; kept while the same
// players can be labelled, so stepping through the hand leaves an open popover open.
void HandFeltV4View::syncAnchors()
{
    const FeltScene shown = scene();
    // One entry per seat, left empty for a seat that cannot be labelled, so that an index in this
    // list remains a seat index.
    std::vector<QString> keys;
    for (const Seat& seat : mState.seats)
        keys.push_back(seat.renameTarget ? seatKey(int(&seat - mState.seats.data())) : QString());
    // The popovers are kept when there are as many as labelled seats and their keys match in
    // order. The count is compared first, so p cannot run past the list in the loop.
    bool same = mPopovers.size() ==
                std::size_t(std::count_if(keys.begin(), keys.end(), [](const QString& key) { return !key.isEmpty(); }));
    for (std::size_t i = 0, p = 0; same && i < keys.size(); ++i)
        if (!keys[i].isEmpty())
            same = mPopovers[p++]->key() == keys[i];
    if (!same) {
        // Both lists are emptied and refilled together: entry p of either belongs to the p-th
        // labelled seat.
        mPopovers.clear();
        for (QWidget* anchor : mAnchors)
            delete anchor;
        mAnchors.clear();
        // The open popover is given up only when its seat can no longer be labelled. Otherwise the
        // state survives, and the popover built anew for that key finds it through the binding.
        if (mRenamePop && std::find(keys.begin(), keys.end(), mRenamePop->key) == keys.end())
            mRenamePop.reset();
        // The popovers share this one state, which holds a single key, so opening one name takes
        // the place of another.
        const Binding<AliasRenamePopover::State> state{
            [this] { return mRenamePop; }, [this](const AliasRenamePopover::State& next) { mRenamePop = next; }};
        for (const QString& key : keys) {
            if (key.isEmpty())
                continue;
            auto* anchor = new QWidget(this);
            // An anchor lies on top of the painted name. It has to let the mouse through and take
            // no focus, or the view would get neither the click nor the keys.
            anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
            anchor->setFocusPolicy(Qt::NoFocus);
            mAnchors.push_back(anchor);
            mPopovers.push_back(aliasRenamePopover(anchor, key, state, mStore, mEnv.theme()));
        }
    }
    // Runs on each call, even when the popovers were kept, because the names move with size, scale
    // and text. An empty felt has no plates, so the anchors keep their old places and are hidden.
    std::size_t p = 0;
    for (const FeltScene::Plate& plate : shown.plates)
        if (plate.renameTarget && p < mAnchors.size())
            mAnchors[p++]->setGeometry(plate.nameRect.toAlignedRect());
    for (QWidget* anchor : mAnchors)
        anchor->setVisible(!shown.felt.isEmpty());

    std::vector<int> names;
    for (const FeltScene::Plate& plate : shown.plates)
        if (plate.renameTarget)
            names.push_back(plate.seat);
    // The current name stays while it can still be labelled; after that, the first labelled seat
    // in seat order takes over.
    if (mCurrentName && std::find(names.begin(), names.end(), *mCurrentName) == names.end())
        mCurrentName.reset();
    if (!mCurrentName && !names.empty())
        mCurrentName = names.front();
    // Without a labelled name there is nothing for the keyboard to act on, so the view drops out
    // of the tab order.
    setFocusPolicy(names.empty() ? Qt::NoFocus : Qt::StrongFocus);
}

AliasRenamePopover* HandFeltV4View::renamePopover(const QString& key) const
{
    for (AliasRenamePopover* popover : mPopovers)
        if (popover->key() == key)
            return popover;
    return nullptr;
}

// The common entry for mouse, keyboard and assistive tools. The seat is checked here, so those
// callers need not know whether it still exists or can be labelled.
void HandFeltV4View::openRename(int seat)
{
    if (seat < 0 || std::size_t(seat) >= mState.seats.size() || !mState.seats[std::size_t(seat)].renameTarget)
        return;
    mRenamePop = AliasRenamePop::State{seatKey(seat), *mState.seats[std::size_t(seat)].renameTarget};
    // Changing the shared state notifies nobody, so the popovers are told to read it again.
    for (AliasRenamePopover* popover : mPopovers)
        popover->sync();
}

void HandFeltV4View::mousePressEvent(QMouseEvent* event)
{
    const FeltScene shown = scene();
    const FeltScene::Plate* plate = shown.nameAt(event->position());
    // Remembers which name was pressed, or -1 for none, which no seat index equals.
    mPressedSeat = plate ? plate->seat : -1;
    event->accept();
}

void HandFeltV4View::mouseReleaseEvent(QMouseEvent* event)
{
    const FeltScene shown = scene();
    const FeltScene::Plate* plate = shown.nameAt(event->position());
    // The remembered press is used up at once, whatever the outcome. A name opens only when press
    // and release hit the same one, so dragging away cancels the click.
    const int pressed = std::exchange(mPressedSeat, -1);
    if (plate && plate->seat == pressed && plate->renameTarget) {
        mCurrentName = plate->seat;
        openRename(plate->seat);
    }
    event->accept();
}

// The arrows walk the labelled names clockwise from the Hero; Space or Return opens the
// current one's popover.
void HandFeltV4View::keyPressEvent(QKeyEvent* event)
{
    const FeltScene shown = scene();
    std::vector<const FeltScene::Plate*> names;
    for (const FeltScene::Plate& plate : shown.plates)
        if (plate.renameTarget)
            names.push_back(&plate);
    // Plates come in seat order; sorting by slot makes the walk begin at Hero. The pointers lead
    // into shown, which lives until the end of the function.
    std::sort(names.begin(), names.end(), [](const auto* a, const auto* b) { return a->slot < b->slot; });
    const auto current =
        std::find_if(names.begin(), names.end(), [this](const auto* plate) { return mCurrentName == plate->seat; });
    const int at = current == names.end() ? 0 : int(current - names.begin());
    const int count = int(names.size());
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up: {
        if (count == 0)
            break;
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        // Steps with wrap-around. Going back adds count - 1 to avoid a negative value: of three
        // names, back from 0 gives (0 + 2) % 3 = 2.
        mCurrentName = names[std::size_t((at + (forward ? 1 : count - 1)) % count)]->seat;
        update();
        // The focus moves inside one widget, which Qt does not notice, so the change is announced
        // here by hand.
        if (QAccessible::isActive())
            if (QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this))
                if (QAccessibleInterface* focused = self->focusChild()) {
                    QAccessibleEvent focus(focused, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
        return;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current name the key falls through to the base class, which leaves it to the
        // parent.
        if (mCurrentName) {
            openRename(*mCurrentName);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void HandFeltV4View::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The focus ring around the current name depends on the widget's focus, so gaining or losing
    // it needs a repaint.
    update();
}

void HandFeltV4View::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Painting

namespace {

void paintBack(QPainter& painter, const QRectF& rect, double ws, bool shadowed, Appearance appearance)
{
    const QPainterPath shape = rounded(rect, 2 * ws);
    if (shadowed) {
        const ShadowLayer layer{0.5 * ws, 1.1 * ws, 3.2 * ws, 0, false, 0, 0, 0, 0.32};
        LiftedSurface::paint(painter, shape, Palette::cardBack.resolve(appearance), Shadow{{layer}, {layer}},
                             appearance);
    } else {
        painter.fillPath(shape, Palette::cardBack.resolve(appearance));
    }
    const double line = 0.75 * ws;
    // Half the pen's width is added so that the whole line, not just its centre, lies 2.5 units
    // inside the edge.
    const double inset = 2.5 * ws + line / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(Palette::cardBackEdge.resolve(appearance), line));
    painter.setBrush(Qt::NoBrush);
    // An inner corner normally has the outer radius less the inset. Here that is 2 - 2.875 at
    // scale 1, below zero, so the bound makes the corners square.
    painter.drawPath(rounded(inner, std::max(0.0, 2 * ws - inset)));
}

void paintButton(QPainter& painter, const QRectF& slot, Appearance appearance)
{
    const double line = 0.75;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surface.resolve(appearance));
    painter.drawEllipse(slot);
    painter.setPen(QPen(withAlpha(Palette::textSecondary, 0.75, appearance), line));
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn half its width inside the slot, so the button does not grow past the
    // space laid out for it.
    painter.drawEllipse(slot.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    painter.setFont(plateFont(0.62 * slot.height(), QFont::ExtraBold));
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(slot, Qt::AlignCenter, u"D"_s);
}

void paintChips(QPainter& painter, const FeltScene::Chips& chips, Appearance appearance)
{
    if (!chips.disc)
        return;
    QColor fill;
    // The outline in the window's background colour sets stacked discs apart; white and blue
    // replace it below with one taken from the secondary text colour.
    QColor outline = withAlpha(Palette::windowBackground, 0.8, appearance);
    switch (*chips.disc) {
    case FeltChips::Disc::black: fill = withAlpha(Palette::textPrimary, 0.72, appearance); break;
    case FeltChips::Disc::green: fill = Palette::accent.resolve(appearance); break;
    case FeltChips::Disc::red: fill = Palette::cellOffsuit.resolve(appearance); break;
    case FeltChips::Disc::white:
        fill = Palette::cellNeutral.resolve(appearance);
        outline = withAlpha(Palette::textSecondary, 0.6, appearance);
        break;
    case FeltChips::Disc::blue:
        fill = withAlpha(Palette::textTertiary, 0.45, appearance);
        outline = withAlpha(Palette::textSecondary, 0.6, appearance);
        break;
    }
    const double line = 0.6;
    // The list runs from the bottom disc upwards, so each disc covers part of the one beneath it.
    // Fill and outline are drawn disc by disc to keep that overlap.
    for (const QRectF& disc : chips.discs) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(disc);
        painter.setPen(QPen(outline, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    }
}

// The padding has to be the one scene() used to work out the pill's width.
void paintPill(QPainter& painter, const FeltScene::Pill& pill, double padding, Appearance appearance)
{
    const double radius = pill.rect.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::feltSeatFill.resolve(appearance));
    painter.drawRoundedRect(pill.rect, radius, radius);
    painter.setPen(QPen(Palette::border.resolve(appearance), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(pill.rect.adjusted(0.25, 0.25, -0.25, -0.25), radius, radius);
    const QFont& font = pill.font;
    painter.setFont(font);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    const QRectF text = pill.rect.adjusted(padding, 0, -padding, 0);
    // The half unit of slack keeps a text that was measured to fit exactly from being shortened
    // through rounding.
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(pill.text, Qt::ElideRight, text.width() + 0.5));
}

// What a kept layer shows, as text: the appearance, the deck, the metrics' scale and the part's
// own figures and texts.
class LayerKey {
public:
    LayerKey(Appearance appearance, CardColorMode deck, double scale, const FeltV4Metrics& metrics)
    {
        add({double(appearance), double(deck), scale, metrics.nameSize, metrics.stackSize, metrics.potSize,
             metrics.holeRankSize, metrics.boardRankSize});
    }
    LayerKey& add(std::initializer_list<double> values)
    {
        for (const double value : values)
            mText += QString::number(value, 'g', 17) + u' ';
        return *this;
    }
    LayerKey& add(const QRectF& rect) { return add({rect.x(), rect.y(), rect.width(), rect.height()}); }
    LayerKey& add(const QString& text)
    {
        // The length in front keeps neighbouring texts apart: "ab" and "c" give "2:ab 1:c", while
        // "a" and "bc" give "1:a 2:bc".
        mText += QString::number(text.size()) + u':' + text + u' ';
        return *this;
    }
    LayerKey& add(const FeltScene::Chips& chips)
    {
        // -1 marks chips without a disc class, a value no class is expected to have.
        add({chips.disc ? double(*chips.disc) : -1.0});
        for (const QRectF& disc : chips.discs)
            add(disc);
        return *this;
    }
    const QString& text() const { return mText; }

private:
    QString mText;
};

QRectF chipsArea(const FeltScene::Chips& chips)
{
    // Starts as a null rectangle, which united() ignores, so a part without chips adds nothing to
    // its layer's area.
    QRectF area;
    for (const QRectF& disc : chips.discs)
        area = area.united(disc);
    return area;
}

} // namespace

void HandFeltV4View::paintEvent(QPaintEvent*)
{
    const FeltScene shown = scene();
    if (shown.felt.isEmpty())
        return;
    const double ws = shown.scale;
    const Appearance appearance = mEnv.appearance();
    const FeltV4Metrics& m = shown.metrics;
    QPainter target(this);
    // FeltLayer copies the hints into its images, so this setting also governs the kept layers.
    target.setRenderHint(QPainter::Antialiasing);

    // The felt, the same from step to step.
    mTable.paint(target, shown.felt, u"table "_s + QString::number(int(appearance)), [&](QPainter& layer) {
        // Half the shorter side turns the ends of the felt into half circles.
        const double radius = std::min(shown.felt.width(), shown.felt.height()) / 2;
        layer.setPen(Qt::NoPen);
        layer.setBrush(Palette::feltFill.resolve(appearance));
        layer.drawRoundedRect(shown.felt, radius, radius);
        layer.setPen(QPen(Palette::border.resolve(appearance), 1));
        layer.setBrush(Qt::NoBrush);
        layer.drawRoundedRect(shown.felt.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    });

    const CardColorMode deck = mSettings.cardColorMode();
    const auto cardSpec = [deck](PlayingCard::Face face, QSizeF size, double rank, bool lifted) {
        PlayingCard::Spec spec;
        spec.face = face;
        spec.size = {size.width(), size.height(), rank, rank};
        spec.lifted = lifted;
        spec.deck = deck;
        return spec;
    };

    const QFont name = nameFont(m);
    const QFont stack = plateFont(m.stackSize, QFont::DemiBold, true);
    const QFont unit = plateFont(m.stackSize, QFont::Normal);
    // One layer per seat index. When the number of seats changes, the layers that remain keep
    // their images and are reused if their keys still match.
    mPlates.resize(mState.seats.size());
    for (const FeltScene::Plate& plate : shown.plates) {
        // The ring shows only for keyboard focus, so a click on a name leaves it undecorated.
        const bool ringed = hasFocus() && mEnv.hasKeyboardFocus() && mCurrentName == plate.seat && plate.renameTarget;
        const Seat& seat = mState.seats[std::size_t(plate.seat)];
        // The key has to cover what the drawing below reads. A new input that is used there but
        // not added here would leave an old image on screen.
        LayerKey key(appearance, deck, ws, m);
        key.add({double(plate.look), plate.opacity, double(plate.mirrored), double(plate.showsUnit),
                 double(plate.cards), double(plate.showsButton), double(ringed)});
        key.add(plate.frame).add(plate.nameRect).add(plate.stackRect).add(plate.name).add(plate.stack);
        for (const QRectF& card : plate.cardRects)
            key.add(card);
        // The faces are not added themselves; the card texts they were made from stand for them.
        for (const std::string& card : seat.cards)
            key.add(QString::fromStdString(card));
        if (plate.buttonSlot)
            key.add(*plate.buttonSlot);
        // The image ends at this margin and cuts off what is drawn beyond it, so it has to leave
        // room for the focus ring, the tilted cards and their shadows.
        const double margin = 8 * ws;
        mPlates[std::size_t(plate.seat)].paint(
            target, plate.frame.adjusted(-margin, -margin, margin, margin), key.text(), [&](QPainter& painter) {
                painter.save();
                painter.setOpacity(plate.opacity);
                const double plateRadius = 5 * ws;
                switch (plate.look) {
                case FeltScene::Look::acting:
                    painter.fillPath(rounded(plate.frame, plateRadius), withAlpha(Palette::accent, 0.14, appearance));
                    break;
                case FeltScene::Look::winner:
                    painter.fillPath(rounded(plate.frame, plateRadius), withAlpha(Palette::accent, 0.22, appearance));
                    break;
                default: break;
                }
                // Pairs of opacity and line width, indexed by the value of Look, so their order
                // has to follow that enum. An opacity of 0 means no outline.
                const std::array<std::pair<double, double>, 4> outlines{std::pair{0.55, 1.0}, std::pair{1.0, 1.25},
                                                                        std::pair{0.45, 1.0}, std::pair{0.0, 1.0}};
                const auto [alpha, line] = outlines[std::size_t(plate.look)];
                if (alpha > 0) {
                    painter.setPen(QPen(withAlpha(Palette::accent, alpha, appearance), line));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(
                        rounded(plate.frame.adjusted(line / 2, line / 2, -line / 2, -line / 2), plateRadius));
                }

                const Qt::Alignment align = (plate.mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                painter.setFont(name);
                painter.setPen(Palette::textPrimary.resolve(appearance));
                painter.drawText(
                    plate.nameRect, align | Qt::TextSingleLine,
                    QFontMetricsF(name).elidedText(plate.name, Qt::ElideRight, plate.nameRect.width() + 0.5));
                if (ringed)
                    FocusRing::standard().paint(painter, plate.nameRect.adjusted(-2 * ws, 0, 2 * ws, 0), appearance);

                // Stack and unit as one line.
                const double figure = QFontMetricsF(stack).horizontalAdvance(plate.stack);
                const double unitWidth = plate.showsUnit ? QFontMetricsF(unit).horizontalAdvance(u" bb"_s) : 0;
                // A mirrored line ends at the right edge. When it is wider than its rectangle, the
                // limit makes it start at the left edge, so the end is cut off and not the leading
                // digits.
                const double stackLeft =
                    plate.mirrored ? plate.stackRect.right() - std::min(plate.stackRect.width(), figure + unitWidth)
                                   : plate.stackRect.left();
                painter.save();
                // The stack is clipped, not shortened with an ellipsis. One unit above and below
                // is left open for glyphs that reach past the line.
                painter.setClipRect(plate.stackRect.adjusted(0, -1, 0, 1));
                painter.setFont(stack);
                painter.setPen(withAlpha(Palette::textPrimary, 0.78, appearance));
                const QRectF figureRect(stackLeft, plate.stackRect.top(), figure + 1, plate.stackRect.height());
                painter.drawText(figureRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, plate.stack);
                if (plate.showsUnit) {
                    painter.setFont(unit);
                    painter.setPen(Palette::textSecondary.resolve(appearance));
                    painter.drawText(
                        QRectF(stackLeft + figure, plate.stackRect.top(), unitWidth + 1, plate.stackRect.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, u" bb"_s);
                }
                painter.restore();

                switch (plate.cards) {
                case FeltScene::Cards::faces:
                    // scene() adds one rectangle for each face, so both lists can share the index.
                    for (std::size_t c = 0; c < plate.faces.size(); ++c)
                        PlayingCard::paint(painter, plate.cardRects[c],
                                           cardSpec(plate.faces[c], m.holeCard, m.holeRankSize, false), 1, appearance);
                    break;
                case FeltScene::Cards::backs:
                    for (const QRectF& back : plate.cardRects)
                        paintBack(painter, back, ws, false, appearance);
                    break;
                case FeltScene::Cards::mucked: {
                    // Both backs are turned together about the centre of the pair, and each then
                    // about its own centre. The angles add up: -8 - 4.5 = -12.5 degrees for the
                    // first card and -8 + 3 = -5 for the second.
                    const QPointF pairCentre = plate.cardRects[0].united(plate.cardRects[1]).center();
                    painter.save();
                    painter.translate(pairCentre);
                    painter.rotate(-8);
                    painter.translate(-pairCentre);
                    for (std::size_t c = 0; c < 2; ++c) {
                        const QPointF centre = plate.cardRects[c].center();
                        painter.save();
                        painter.translate(centre);
                        painter.rotate(c == 0 ? -4.5 : 3);
                        painter.translate(-centre);
                        paintBack(painter, plate.cardRects[c], ws, true, appearance);
                        painter.restore();
                    }
                    painter.restore();
                    break;
                }
                case FeltScene::Cards::none: break;
                }
                // A slot alone is not enough, since it is also set aside on seats that do not have
                // the button.
                if (plate.buttonSlot && plate.showsButton)
                    paintButton(painter, *plate.buttonSlot, appearance);
                painter.restore();
            });
    }

    mBets.resize(mState.seats.size());
    for (const FeltScene::Bet& bet : shown.bets) {
        LayerKey key(appearance, deck, ws, m);
        // The text size stands for the pill's font, which may have been shrunk to fit; the font
        // itself is not part of the key.
        key.add({bet.opacity, bet.pill.textSize}).add(bet.frame).add(bet.pill.rect).add(bet.pill.text).add(bet.chips);
        // The discs and the pill are centred on the frame but can be larger than it, so the layer
        // covers all three.
        const QRectF area = bet.frame.united(bet.pill.rect).united(chipsArea(bet.chips));
        mBets[std::size_t(bet.seat)].paint(target, area.adjusted(-2 * ws, -2 * ws, 2 * ws, 2 * ws), key.text(),
                                           [&](QPainter& painter) {
                                               painter.save();
                                               painter.setOpacity(bet.opacity);
                                               paintChips(painter, bet.chips, appearance);
                                               paintPill(painter, bet.pill, 3.5 * ws, appearance);
                                               painter.restore();
                                           });
    }

    LayerKey middle(appearance, deck, ws, m);
    QRectF middleArea = shown.pot.rect.united(chipsArea(shown.potChips));
    for (const FeltScene::BoardSlot& slot : shown.board) {
        middle.add(slot.rect).add({double(slot.lifted)});
        middleArea = middleArea.united(slot.rect);
    }
    // The slots add only their rectangles and the lifted flag, so the card texts are needed for a
    // changed board to be redrawn.
    for (const std::string& card : mState.board)
        middle.add(QString::fromStdString(card));
    middle.add(shown.potChips).add(shown.pot.rect).add(shown.pot.text);
    const double margin = 8 * ws;
    mMiddle.paint(target, middleArea.adjusted(-margin, -margin, margin, margin), middle.text(), [&](QPainter& painter) {
        for (const FeltScene::BoardSlot& slot : shown.board)
            PlayingCard::paint(painter, slot.rect, cardSpec(slot.face, m.boardCard, m.boardRankSize, slot.lifted), 1,
                               appearance);
        paintChips(painter, shown.potChips, appearance);
        // The 5 units on each side match the 10 that scene() added to the pot's text.
        paintPill(painter, shown.pot, 5 * ws, appearance);
    });
}

// Developer switches

std::optional<int> HandFeltV4View::feltStepOverride(int count)
{
    return feltStepOverride(count, processEnvironment());
}

// Accepts a whole number with an optional sign and nothing else, not even spaces. A missing
// variable, a malformed value or a hand without steps gives none, which leaves the choice of step
// to the caller.
std::optional<int> HandFeltV4View::feltStepOverride(int count, const QProcessEnvironment& environment)
{
    const QString key = u"CORVANE_FELT_STEP"_s;
    if (count <= 0 || !environment.contains(key))
        return std::nullopt;
    const std::string text = environment.value(key).toStdString();
    const std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // The first test catches both an empty text and a lone sign. After it, text[0] exists and a
    // digit follows any sign.
    if (digits == text.size() ||
        !std::all_of(text.begin() + std::ptrdiff_t(digits), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars reads a minus but not a plus.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // A number too large for 64 bits is refused here, while one that is merely past the last step
    // is clamped below.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Negative values count from the end. With 10 steps, -1 gives 9; -20 gives -10, which is
    // clamped to 0, and 25 is clamped to 9.
    if (value < 0)
        value += count;
    return int(std::clamp<std::int64_t>(value, 0, count - 1));
}

void HandFeltV4View::runFeltRigIfRequested()
{
    // The presence of the variable is enough; its value is not read.
    if (!processEnvironment().contains(u"CORVANE_FELT_RIG"_s))
        return;
    // Waits 400 milliseconds in the event loop, because only windows that are visible by then are
    // considered.
    QTimer::singleShot(400, qApp, [] { placeForFeltRig(QGuiApplication::platformName()); });
}

// Moves one application window to the screen with the highest pixel ratio. The result is true only
// when a window was moved, not when it was on that screen already.
bool HandFeltV4View::placeForFeltRig(const QString& platform)
{
    if (platform.startsWith(u"wayland"_s)) {
        SystemLog::write("[FeltV4] felt rig: this platform does not let a window place itself; nothing moved");
        return false;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    // The strict comparison lets the first screen in the list win a tie, so with equal ratios the
    // target is the front one.
    QScreen* sharpest = screens.front();
    for (QScreen* screen : screens)
        if (screen->devicePixelRatio() > sharpest->devicePixelRatio())
            sharpest = screen;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // Dialogs, popups and windows that stay on top are not candidates; only a plain, visible
        // window is moved.
        if (!window->isVisible() || window->type() != Qt::Window || window->flags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        // The first candidate decides: if it is already in place, the remaining windows are not
        // looked at.
        if (window->screen() == sharpest)
            return false;
        // The frame includes the title bar and borders, and setFramePosition() expects the same
        // corner, so the decorated window ends up centred in the area left free by panels.
        QRect frame = window->frameGeometry();
        frame.moveCenter(sharpest->availableGeometry().center());
        window->setFramePosition(frame.topLeft());
        window->requestUpdate();
        return true;
    }
    return false;
}

} // namespace corvane
