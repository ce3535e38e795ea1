/*
 * Draws a grid of thirteen ranks by four suits in which a live tile can be pointed at for a
 * readout or pressed to deal its card, and offers the same tiles to assistive technology. Data
 * runs one way: rebuild turns the live equity model into mModel, syncs the picker and the note,
 * and ends in place, which stores the geometry in mLayout for painting and hit testing. Mouse,
 * keyboard and focus share one pointed card, mPointed, and a change to it repaints the tiles
 * concerned and moves the floating readout. Picking a villain and dealing leave through callbacks
 * in mInputs; the page redraws itself when the model signals back.
 */
#include "Corvane/views/equity/NextCardView.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/NextCardCellFace.h"
#include "Corvane/components/poker/NextCardLegend.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// One live tile to assistive technology: a button named "Deal " and the card, valued by the
// readout's first line, that deals the card when pressed.
class NextCardTileAccessible : public PaintedPartAccessible<NextCardView>, public QAccessibleActionInterface {
public:
    NextCardTileAccessible(NextCardView* view, Card card) : PaintedPartAccessible(view), mCard(card) {}

    // Turns false as soon as the card stops being live. The interface stays registered under its
    // card, so the same object serves again if the card comes back to life.
    bool isValid() const override { return mHost && mHost->isLive(mCard); }
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (!mHost)
            return {};
        switch (t) {
        // The value rides in the name after a comma, because a request for QAccessible::Value gets
        // an empty text here. Without a value the name stands alone.
        case QAccessible::Name: {
            const QString value = mHost->tileValue(mCard);
            return value.isEmpty() ? NextCardView::tileName(mCard) : NextCardView::tileName(mCard) + u", "_s + value;
        }
        default: return {};
        }
    }

    QRect rect() const override
    {
        if (!mHost)
            return {};
        // Rounded outward to whole pixels so the reported area covers the tile, then moved to
        // screen coordinates, which is what Qt expects of rect().
        const QRect local = mHost->tileRect(mCard).toAlignedRect();
        return {mHost->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A dead tile reports nothing but that it is invalid; the lines below may then rely on
        // mHost.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.hotTracked = mHost->pointed() == mCard;
        state.focusable = true;
        // Keyboard focus really sits on the page widget. A tile counts as focused while it is the
        // pointed one and the page has the focus, so the reported focus moves with the arrow keys.
        state.focused = mHost->hasFocus() && mHost->pointed() == mCard;
        state.invisible = !mHost->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return isValid() ? QStringList{pressAction()} : QStringList{}; }

    void doAction(const QString& name) override
    {
        // deal checks again that the card is live, so an action that arrives after the tile went
        // dead does nothing.
        if (mHost && name == pressAction())
            mHost->deal(mCard);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    Card mCard;
};

// The page's child widgets first (picker, note), then one button per live tile. Dead tiles
// have none. Tile interfaces are made when first asked for and go with the page.
class NextCardViewAccessible : public QAccessibleWidget {
public:
    // A list of the tiles, which takes the keys as one stop.
    explicit NextCardViewAccessible(NextCardView* view) : QAccessibleWidget(view, QAccessible::List) {}
    // The tile interfaces were registered by hand in tile() and are held by Qt under their ids, so
    // they are taken down here. A zero id marks a card that was never asked for.
    ~NextCardViewAccessible() override
    {
        for (QAccessible::Id id : mIds)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // Child numbers run over the widgets first, then over the live tiles in liveCards order.
    // child, indexOfChild and the focus event in keyPressEvent must count the same way: with 2
    // widgets and 47 live tiles there are 49 children, and index 2 is the first tile.
    int childCount() const override { return QAccessibleWidget::childCount() + int(view()->liveCards().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<Card> live = view()->liveCards();
        if (index < 0 || index - widgets >= int(live.size()))
            return nullptr;
        return tile(live[std::size_t(index - widgets)]);
    }

    // Only looks among tiles already made. A child handed in must already have its interface, so
    // nothing is registered for the search.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<Card> live = view()->liveCards();
        for (std::size_t i = 0; i < live.size(); ++i) {
            const QAccessible::Id id = mIds[std::size_t(live[i].index())];
            if (id && QAccessible::accessibleInterface(id) == child)
                return QAccessibleWidget::childCount() + int(i);
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    // The point arrives in screen coordinates. Gaps and dead tiles fall through to the base class,
    // which looks among the child widgets.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (const std::optional<Card> card = view()->liveTileAt(view()->mapFromGlobal(QPoint(x, y))))
            return tile(*card);
        return QAccessibleWidget::childAt(x, y);
    }

private:
    NextCardView* view() const { return static_cast<NextCardView*>(widget()); }

    QAccessibleInterface* tile(Card card) const
    {
        // Keyed by card and not by place in the live list, so a tile keeps its interface when
        // other cards go dead and the numbering shifts. The array is mutable because the const
        // lookups fill it on demand.
        QAccessible::Id& id = mIds[std::size_t(card.index())];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new NextCardTileAccessible(view(), card));
        return QAccessible::accessibleInterface(id);
    }

    mutable std::array<QAccessible::Id, CARD_NB> mIds{};
};

// Qt offers its installed factories objects of other classes too; null leaves those to someone
// else.
QAccessibleInterface* nextCardViewAccessible(const QString&, QObject* object)
{
    auto* view = qobject_cast<NextCardView*>(object);
    return view ? new NextCardViewAccessible(view) : nullptr;
}

QFont rowFont(double ws, std::optional<QFont::Weight> weight = std::nullopt)
{
    return TypeStyle::row.font(ws, weight, true);
}

QFont smallFont(double ws)
{
    return TypeStyle::caption.font(ws, std::nullopt, true);
}

QFont columnFont(double ws)
{
    return TypeStyle::eyebrow.font(ws, QFont::Normal);
}

QString nowText(const NextCard::Grid& grid)
{
    return u"now "_s + grid.now;
}

NextCardLegend::Counts legendCounts(const NextCard::Grid& grid)
{
    return {grid.worse, grid.better, grid.same};
}

double advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

// The readout's surface and text, floated in the page's window so its shadow spreads past the
// page and the block around it. It follows the page through every move of the page or of a
// widget it sits in, and takes no input.
class NextCardView::ReadoutLayer : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF& surface)>;

    ReadoutLayer(NextCardView* view, Paint paint) : QWidget(view->window()), mView(view), mPaint(std::move(paint))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        // A widget gets no move event when one of its ancestors moves, so the filter goes on the
        // page and on each widget between it and the window. The window itself is left out: the
        // layer's position is relative to it, so its own moves change nothing.
        for (QWidget* widget = view; widget && widget != parentWidget(); widget = widget->parentWidget())
            widget->installEventFilter(this);
    }

    // Shows the readout where the page has it now, or hides it.
    void follow()
    {
        const std::optional<QRectF> surface = mView ? mView->readoutRect() : std::nullopt;
        if (!surface || !mView->isVisible()) {
            hide();
            return;
        }
        // Works in the window's coordinates. The area is the surface grown by the shadow's reach
        // and rounded outward to whole pixels, and mSurface keeps the exact place within it: with
        // a reach of 20, an origin at x 10.5 gives an area starting at -10 and a surface at 20.5,
        // so the fraction is not lost.
        const QPointF origin = QPointF(mView->mapTo(parentWidget(), QPoint(0, 0))) + surface->topLeft();
        const QRect area = QRectF(origin, surface->size()).marginsAdded(reach()).toAlignedRect();
        mSurface = QRectF(origin - QPointF(area.topLeft()), surface->size());
        setGeometry(area);
        setAccessibleName(mView->readout() ? mView->readout()->title : QString());
        show();
        // Brings the layer above siblings that were added to the window after it.
        raise();
        update();
    }

    QRectF surface() const { return mSurface; }

protected:
    // Runs before the watched widget handles the event, and returns false so that the widget still
    // gets it. When the page's width changes, its own resizeEvent lays out afterwards and calls
    // follow again with the new geometry.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: follow(); break;
        default: break;
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        mPaint(painter, mSurface);
    }

private:
    // A widget cannot paint outside its own rectangle, so the layer has to be larger than the
    // surface by the shadow's margins, with one more on each side.
    static QMarginsF reach()
    {
        const QMarginsF drop = LiftedSurface::margins(Shadow::floating());
        return drop + QMarginsF(1, 1, 1, 1);
    }

    // The layer is a child of the window and not of the page, so the page is held through a
    // guarded pointer; follow hides the layer when the page is gone.
    QPointer<NextCardView> mView;
    Paint mPaint;
    QRectF mSurface;
};

// showsPicker compares the body's note with this text, so the wording is part of the logic: a note
// that differs by one character, even a straight apostrophe for the curly one, would leave the
// picker hidden.
const QString NextCardView::blockedNote = u"Next Card shows when Equity has a number for Hero’s hand."_s;

NextCardView::NextCardView(Inputs inputs, const Theme& theme, const AppSettings* settings, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mSettings(settings), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(nextCardViewAccessible);
    setAccessibleName(u"Next Card"_s);
    // Without tracking, Qt sends move events only while a button is held, and hovering would never
    // point at a tile.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The cells grow with the width and the stack's height follows from the scale and contents, so
    // a parent layout has to ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&mInputs.live, &EquityLiveModel::resultChanged, this, &NextCardView::rebuild);
    connect(&mInputs.live, &EquityLiveModel::nextCardVillainChanged, this, &NextCardView::rebuild);
    // A new scale changes sizes but not contents, so laying out again is enough and the model need
    // not be made anew.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { place(); });
    if (mSettings)
        connect(mSettings, &AppSettings::cardColorModeChanged, this, qOverload<>(&QWidget::update));
    rebuild();
}

NextCardView::~NextCardView()
{
    // The layer's parent is the window, so it would outlive the page, and its paint callback holds
    // a pointer to the page.
    delete mReadoutLayer.data();
}

// Equal names return early. Changed ones need a full rebuild, since the villains' labels feed both
// the model and the picker's choices.
void NextCardView::setNames(EquityHeadline::Names names)
{
    if (names == mInputs.names)
        return;
    mInputs.names = std::move(names);
    rebuild();
}

double NextCardView::cellWidth(double width, double ws)
{
    // Worked out in points before the scale. One gap stands before each of the 13 columns: if
    // labelColumn were 20 and gap 4, a width of 592 at scale 1 gives (592 - 20 - 52) / 13 = 40,
    // which is then clamped. A zero width at a zero scale gives NaN, which std::clamp would pass
    // through, so it is caught first.
    const double share = (width / ws - labelColumn - 13 * gap) / 13;
    return ws * (std::isnan(share) ? minCell : std::clamp(share, minCell, maxCell));
}

bool NextCardView::showsPicker() const
{
    // With no villains to choose from there is no picker, whatever the body holds. Otherwise it
    // goes with the grid and with the blocked note, and any other note stands without it.
    if (mModel.villainChoices.empty())
        return false;
    if (grid())
        return true;
    const auto* note = std::get_if<NextCard::Note>(&mModel.body);
    return note && note->text == blockedNote;
}

// The picker and the note are synced before place, because the layout asks both for their size
// hints. mPointed is left alone: if its card is no longer live, readout() answers none and place
// hides the layer; if the card is live again after a later rebuild, the readout returns.
void NextCardView::rebuild()
{
    std::vector<NextCard::Villain> villains;
    for (const EquityHeadline::Villain& villain : mInputs.names.villains)
        villains.push_back({villain.slot, villain.label});
    const EquityLiveModel& live = mInputs.live;
    const NextCard::LiveState state{live.inputs(), live.resultInputs(), live.result(), live.nextCardVillain()};
    mModel = NextCard::make(state, villains, {});
    syncPicker();
    syncNote();
    place();
}

void NextCardView::syncPicker()
{
    if (!showsPicker()) {
        mPickerChoices.clear();
        if (mPicker)
            mPicker->deleteLater();
        mPicker = nullptr;
        return;
    }
    // The same choices keep the same button, which only has to read the chosen slot again through
    // its binding.
    if (mPicker && mPickerChoices == mModel.villainChoices) {
        mPicker->refresh();
        return;
    }
    // The choices are fixed when the button is made: new seats make a new one. It may be the
    // one whose menu is running, so the old one goes later.
    if (mPicker)
        mPicker->deleteLater();
    mPickerChoices = mModel.villainChoices;
    std::vector<PopUpButton::Choice<int>> choices;
    for (const NextCard::Choice& choice : mPickerChoices)
        choices.push_back({choice.slot, choice.label, mInputs.villainColor(choice.slot)});
    // The getter reads mModel at each call, so a new slot shows without a new button. Without a
    // slot in the model the first choice stands in, or slot 1 if there are no choices. The setter
    // stores nothing here: it only reports the pick, and the shown choice changes when the model's
    // does.
    Binding<int> chosen{[this] {
                            if (mModel.villainSlot)
                                return *mModel.villainSlot;
                            return mPickerChoices.empty() ? 1 : mPickerChoices.front().slot;
                        },
                        [this](const int& slot) {
                            if (mInputs.onPickVillain)
                                mInputs.onPickVillain(slot);
                        }};
    mPicker = new PopUpButton(
        std::move(choices), std::move(chosen),
        {u"Villain"_s, MacControlSize::small, false, true, std::nullopt, u"Next Card against one villain"_s},
        mEnv.theme(), this);
    // A child made after its parent is already on screen stays hidden until it is shown
    // explicitly.
    mPicker->show();
}

void NextCardView::syncNote()
{
    const auto* note = std::get_if<NextCard::Note>(&mModel.body);
    // A note whose text is unchanged is kept. One with another text, or with no note left in the
    // model, is deleted first, and the step below then makes a fresh one where the model has one.
    if (mNote && (!note || mNote->spec().text != note->text)) {
        delete mNote.data();
        mNote = nullptr;
    }
    if (note && !mNote) {
        mNote = new Note({note->text, true}, std::nullopt, {}, u"Dismiss"_s, mEnv.theme(), this);
        mNote->show();
    }
}

// Changes nothing on the page: place calls it with the current width, heightForWidth with whatever
// width a layout is trying out. The blocks it leaves unset are the ones not shown.
NextCardView::Layout NextCardView::layoutAt(double width) const
{
    const double ws = this->ws();
    const double spacing = stackSpacing * ws;
    Layout at;
    at.cell = cellWidth(width, ws);
    double y = 0;
    bool first = true;
    // Stacks the blocks from the top and returns where each starts, with spacing between blocks
    // but none before the first or after the last. With a spacing of 8, heights of 20 and 100 give
    // tops of 0 and 28, and y ends at 128.
    const auto next = [&](double height) {
        if (!first)
            y += spacing;
        first = false;
        const double top = y;
        y += height;
        return top;
    };
    const NextCard::Grid* shown = grid();
    if (showsPicker()) {
        const QFont label = TypeStyle::control.font(ws);
        const QSizeF button = mPicker ? QSizeF(mPicker->sizeHint()) : QSizeF();
        // The row is as tall as its tallest part; the button and the "now" text are then centred
        // in it by half the difference in height.
        const double height = std::max(
            {TypeStyle::control.lineHeightAt(ws), button.height(), shown ? TypeStyle::caption.lineHeightAt(ws) : 0.0});
        const double top = next(height);
        at.against = QRectF(0, top, advance(label, u"Against"_s), height);
        const double buttonLeft = at.against->right() + rowSpacing * ws;
        at.picker = QRectF(buttonLeft, top + (height - button.height()) / 2, button.width(), button.height());
        if (shown) {
            const double nowHeight = TypeStyle::caption.lineHeightAt(ws);
            at.now = QRectF(at.picker->right() + rowSpacing * ws, top + (height - nowHeight) / 2,
                            advance(smallFont(ws), nowText(*shown)), nowHeight);
        }
    }
    if (shown) {
        // Without a picker row there is no "now" text, and the subtitle takes a line of its own
        // above the grid.
        if (!showsPicker()) {
            const double height = TypeStyle::caption.lineHeightAt(ws);
            at.subtitle = QRectF(0, next(height), advance(smallFont(ws), shown->subtitle), height);
        }
        const double header = TypeStyle::eyebrow.lineHeightAt(ws);
        const double rows = double(shown->rows.size());
        // A gap precedes each row of tiles, which matches tilesOrigin and tileRect: with a header
        // of 12, a gap of 4, a tile height of 30 and four rows at scale 1 this is 12 + 4 * 34 =
        // 148. The width undoes the sum in cellWidth, so the grid fills the page exactly unless
        // the cell was clamped.
        const double gridHeight = header + rows * (gap + tileHeight) * ws;
        const double gridWidth = (labelColumn + 13 * gap) * ws + 13 * at.cell;
        at.grid = QRectF(0, next(gridHeight), gridWidth, gridHeight);
        const QSizeF legend = NextCardLegend::layout(legendCounts(*shown), ws).size;
        at.legend = QRectF(QPointF(0, next(legend.height())), legend);
        const double line = TypeStyle::row.lineHeightAt(ws);
        double lineWidth = 0;
        for (const RowPiece& piece : extremesPieces())
            lineWidth += advance(piece.font, piece.text);
        at.extremes = QRectF(0, next(line), lineWidth, line);
    } else if (mNote) {
        // The note takes its preferred width but no more than the page has. A negative width
        // counts as zero.
        const double noteWidth = std::min(double(mNote->sizeHint().width()), std::max(0.0, width));
        const double height = mNote->heightForWidth(int(noteWidth));
        at.note = QRectF(0, next(height), noteWidth, height);
    }
    at.height = y;
    return at;
}

// Takes the width last seen by resizeEvent. The layout must be stored before the rest: the child
// widgets are set from it, and syncReadout places the readout under its grid.
void NextCardView::place()
{
    mLayout = layoutAt(mWidth);
    const Layout& at = mLayout;
    if (mPicker && at.picker)
        mPicker->setGeometry(at.picker->toAlignedRect());
    if (mNote && at.note)
        mNote->setGeometry(at.note->toAlignedRect());
    // The height for the same width may have changed, for instance from a note to a grid, so the
    // parent layout has to ask again.
    updateGeometry();
    update();
    syncReadout();
}

void NextCardView::syncReadout()
{
    // The layer is made only once there is something to show, and afterwards is hidden and used
    // again.
    if (!readoutRect()) {
        if (mReadoutLayer)
            mReadoutLayer->hide();
        return;
    }
    // A page moved into another window takes its readout along.
    if (mReadoutLayer && mReadoutLayer->parentWidget() != window()) {
        delete mReadoutLayer.data();
        mReadoutLayer = nullptr;
    }
    if (!mReadoutLayer) {
        mReadoutLayer = new ReadoutLayer(
            this, [this](QPainter& painter, const QRectF& surface) { paintReadout(painter, surface); });
        // The layer is a widget of its own, so an update of the page does not repaint it. It is
        // also the context of these connections, which therefore end when it is deleted.
        connect(&mEnv.theme(), &Theme::appearanceChanged, mReadoutLayer, qOverload<>(&QWidget::update));
        if (mSettings)
            connect(mSettings, &AppSettings::cardColorModeChanged, mReadoutLayer, qOverload<>(&QWidget::update));
    }
    mReadoutLayer->follow();
}

std::optional<QRectF> NextCardView::readoutLayerSurface() const
{
    if (!mReadoutLayer || !mReadoutLayer->isVisible())
        return std::nullopt;
    // The surface is kept relative to the layer; adding the layer's position gives it in the
    // window's coordinates.
    return mReadoutLayer->surface().translated(mReadoutLayer->pos());
}

void NextCardView::paintReadout(QPainter& painter, const QRectF& surface) const
{
    const double ws = this->ws();
    const Appearance appearance = mEnv.appearance();
    const double radius = readoutRadius * ws;
    QPainterPath shape;
    shape.addRoundedRect(surface, radius, radius);
    LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), Shadow::floating(), appearance);
    // Only the left padding is taken off. paintRow runs rightward from there and centres the text
    // vertically, and readoutRect already counted the right padding in the surface's width.
    paintRow(painter, readoutPieces(), surface.adjusted(readoutPadX * ws, 0, 0, 0), rowSpacing * ws);
}

QPointF NextCardView::tilesOrigin() const
{
    const double ws = this->ws();
    const double top = mLayout.grid ? mLayout.grid->top() : 0;
    // Past the suit column and one gap across, past the line of rank letters and one gap down.
    // Without a grid in the layout the top counts as 0.
    return {(labelColumn + gap) * ws, top + TypeStyle::eyebrow.lineHeightAt(ws) + gap * ws};
}

QRectF NextCardView::tileRect(Card card) const
{
    const double ws = this->ws();
    const QPointF origin = tilesOrigin();
    // Goes by the card alone, so dead tiles have a place too. The row and column must agree with
    // the order of allSuits and ranksDesc, from which liveTileAt goes back to a card. At scale 1,
    // with cells of 40, tiles 30 high and gaps of 4, row 1 and column 2 lie 88 across and 34 down
    // from the origin.
    const int row = rawValue(card.suit());
    const int column = gridPosition(card.rank());
    return {origin.x() + column * (mLayout.cell + gap * ws), origin.y() + row * (tileHeight + gap) * ws, mLayout.cell,
            tileHeight * ws};
}

std::optional<Card> NextCardView::liveTileAt(const QPointF& position) const
{
    const double ws = this->ws();
    const QPointF from = position - tilesOrigin();
    const double column = std::floor(from.x() / (mLayout.cell + gap * ws));
    const double row = std::floor(from.y() / ((tileHeight + gap) * ws));
    // The range test is negated so that a NaN, which a zero scale can give, is refused as well,
    // before the casts to an index.
    if (!grid() || !(column >= 0 && column < 13 && row >= 0 && row < 4))
        return std::nullopt;
    const Card card(ranksDesc[std::size_t(column)], allSuits[std::size_t(row)]);
    // The gaps between tiles belong to no tile.
    if (!isLive(card) || !tileRect(card).contains(position))
        return std::nullopt;
    return card;
}

// Row by row, in the model's order. The accessible child numbers rest on this order, and its front
// is where the keyboard starts.
std::vector<Card> NextCardView::liveCards() const
{
    std::vector<Card> live;
    if (const NextCard::Grid* shown = grid())
        for (const auto& row : shown->rows)
            for (const NextCard::Cell& cell : row)
                if (cell.live)
                    live.push_back(cell.card);
    return live;
}

bool NextCardView::isLive(Card card) const
{
    const NextCard::Grid* shown = grid();
    // The count of rows is checked before the lookup, so cell() is not asked of a grid that lacks
    // its four suits. A true answer also tells callers that grid() is not null.
    return shown && shown->rows.size() == 4 && shown->cell(card).live.has_value();
}

void NextCardView::pointerEntered(Card card)
{
    if (!isLive(card) || mPointed == card)
        return;
    // The old card is kept for updatePointed, which has to repaint the tile that loses the ring as
    // well as the one that gains it.
    const std::optional<Card> before = std::exchange(mPointed, card);
    updatePointed(before);
}

void NextCardView::pointerLeft(Card card)
{
    // A leave for a card that is no longer the pointed one does nothing. mouseMoveEvent relies on
    // this, since it enters the new tile before it leaves the old.
    if (mPointed != card)
        return;
    const std::optional<Card> before = std::exchange(mPointed, std::nullopt);
    updatePointed(before);
}

std::optional<NextCardView::Readout> NextCardView::readout() const
{
    const NextCard::Grid* shown = grid();
    // isLive is true only with a grid, so shown can be used below without a check of its own.
    if (!mPointed || !isLive(*mPointed))
        return std::nullopt;
    const std::optional<NextCard::Tooltip> tip = NextCard::tooltip(*shown, *mPointed);
    if (!tip)
        return std::nullopt;
    return Readout{equityCardText(*mPointed), tip->title, tip->line};
}

std::vector<NextCardView::RowPiece> NextCardView::readoutPieces() const
{
    const std::optional<Readout> shown = readout();
    if (!shown)
        return {};
    const double ws = this->ws();
    return {{shown->card, rowFont(ws, QFont::DemiBold), suitInk(mPointed->suit())},
            {shown->title, rowFont(ws), Palette::textPrimary},
            {shown->line, rowFont(ws), Palette::textSecondary}};
}

std::optional<QRectF> NextCardView::readoutRect() const
{
    const std::vector<RowPiece> pieces = readoutPieces();
    const std::optional<QRectF> block = mLayout.grid;
    if (pieces.empty() || !block)
        return std::nullopt;
    const double ws = this->ws();
    // In the page's coordinates: padding on both sides, a spacing between neighbouring pieces, and
    // the texts. With a padding of 10, a spacing of 6 and texts 20, 60 and 50 wide, the width is
    // 20 + 12 + 130 = 162.
    double width = 2 * readoutPadX * ws + rowSpacing * ws * double(pieces.size() - 1);
    for (const RowPiece& piece : pieces)
        width += advance(piece.font, piece.text);
    return QRectF(block->left(), block->bottom() + readoutDrop * ws, width,
                  TypeStyle::row.lineHeightAt(ws) + 2 * readoutPadY * ws);
}

std::vector<NextCardView::RowPiece> NextCardView::extremesPieces() const
{
    const NextCard::Grid* shown = grid();
    if (!shown)
        return {};
    const double ws = this->ws();
    std::vector<RowPiece> pieces;
    // The pieces carry their own spaces because this line is painted with no spacing. That keeps
    // the painted line, the width summed in layoutAt and the joined extremesText in step. An
    // extreme without a card becomes a single plain piece.
    const auto part = [&](const NextCard::Extreme& extreme) {
        if (!extreme.card) {
            pieces.push_back({NextCard::extremeLine(extreme.word, extreme), rowFont(ws), Palette::textPrimary});
            return;
        }
        pieces.push_back({extreme.word + u' ', rowFont(ws), Palette::textPrimary});
        pieces.push_back({equityCardText(*extreme.card), rowFont(ws, QFont::DemiBold), suitInk(extreme.card->suit())});
        pieces.push_back({u' ' + extreme.equity, rowFont(ws), Palette::textPrimary});
    };
    part(shown->worst);
    pieces.push_back({u" · "_s, rowFont(ws), Palette::textSecondary});
    part(shown->best);
    return pieces;
}

QString NextCardView::extremesText() const
{
    QString line;
    for (const RowPiece& piece : extremesPieces())
        line += piece.text;
    return line;
}

QString NextCardView::tileName(Card card)
{
    return u"Deal "_s + equityCardText(card);
}

QString NextCardView::tileValue(Card card) const
{
    const NextCard::Grid* shown = grid();
    if (!isLive(card))
        return {};
    const std::optional<NextCard::Tooltip> tip = NextCard::tooltip(*shown, card);
    return tip ? tip->title : QString();
}

void NextCardView::deal(Card card)
{
    if (!isLive(card))
        return;
    // The ring and the readout are taken down before the callback, which comes last because it may
    // change the model and rebuild the page. mUnder keeps its tile, so a small move of the mouse
    // within that tile does not bring the readout back.
    if (mPointed) {
        const std::optional<Card> before = std::exchange(mPointed, std::nullopt);
        updatePointed(before);
    }
    if (mInputs.onDeal)
        mInputs.onDeal(card);
}

const NamedColor& NextCardView::suitInk(Suit suit) const
{
    // Without settings the suits are inked in the two-colour mode.
    return PlayingCard::suitInk(suit, mSettings ? mSettings->cardColorMode() : CardColorMode::twoColor);
}

// Called once mPointed holds its new value. Only the old and the new tile are repainted, each
// grown by the ring's reach, since the ring is drawn outside the tile and would otherwise leave
// traces in the gaps.
void NextCardView::updatePointed(std::optional<Card> before)
{
    const double ws = this->ws();
    const double ring = (NextCardCellFace::ringOutset + NextCardCellFace::ringWidth) * ws;
    for (const std::optional<Card>& card : {before, mPointed})
        if (card)
            update(tileRect(*card).adjusted(-ring, -ring, ring, ring).toAlignedRect());
    syncReadout();
}

QSize NextCardView::sizeHint() const
{
    const double ws = this->ws();
    // Prefers the width at which the cells are at their narrowest; any extra width goes into the
    // cells up to their limit.
    const double width = (labelColumn + 13 * (gap + minCell)) * ws;
    return {int(std::ceil(width)), heightForWidth(int(std::ceil(width)))};
}

QSize NextCardView::minimumSizeHint() const
{
    // The width may shrink to nothing, but at the present width the page asks for its full height.
    return {0, heightForWidth(width())};
}

int NextCardView::heightForWidth(int width) const
{
    return int(std::ceil(layoutAt(width).height));
}

void NextCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout depends on the width alone. place calls updateGeometry, which can lead the parent
    // to resize the page again; stopping at an unchanged width keeps that from going round.
    if (width() == mWidth)
        return;
    mWidth = width();
    place();
}

void NextCardView::paintRow(QPainter& painter, const std::vector<RowPiece>& pieces, const QRectF& line,
                            double spacing) const
{
    const Appearance appearance = mEnv.appearance();
    double x = line.left();
    for (const RowPiece& piece : pieces) {
        painter.setFont(piece.font);
        painter.setPen(piece.color.resolve(appearance));
        const QFontMetricsF metrics(piece.font);
        painter.drawText(QPointF(x, centredBaseline(line, metrics)), piece.text);
        x += metrics.horizontalAdvance(piece.text) + spacing;
    }
}

void NextCardView::paintGrid(QPainter& painter, const Layout& at) const
{
    // Needs a grid in both the model and the layout; paintEvent calls it only after checking the
    // model.
    const NextCard::Grid& shown = *grid();
    const double ws = this->ws();
    const Appearance appearance = mEnv.appearance();
    const QRectF block = *at.grid;

    // Column letters over the first row's cards.
    const QRectF header(block.left(), block.top(), block.width(), TypeStyle::eyebrow.lineHeightAt(ws));
    painter.setFont(columnFont(ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    if (!shown.rows.empty())
        for (const NextCard::Cell& cell : shown.rows.front()) {
            const QRectF tile = tileRect(cell.card);
            painter.drawText(QRectF(tile.left(), header.top(), tile.width(), header.height()), Qt::AlignCenter,
                             QString(QChar::fromLatin1(letter(cell.card.rank()))));
        }

    QPen dashed(Palette::textTertiary.resolve(appearance), 1);
    // Qt measures dashes in pen widths. With a pen of width 1 the scaled values are plain lengths.
    dashed.setDashPattern({dashOn * ws, dashOff * ws});
    std::optional<NextCardCellFace> pointedFace;
    QPointF pointedAt;
    for (const auto& row : shown.rows) {
        // front() below needs at least one cell.
        if (row.empty())
            continue;
        const Suit suit = row.front().card.suit();
        const QRectF first = tileRect(row.front().card);
        painter.setFont(smallFont(ws));
        painter.setPen(suitInk(suit).resolve(appearance));
        painter.drawText(QRectF(block.left(), first.top(), labelColumn * ws, first.height()), Qt::AlignCenter,
                         QString::fromUtf8(symbol(suit).data(), qsizetype(symbol(suit).size())));
        for (const NextCard::Cell& cell : row) {
            const QRectF tile = tileRect(cell.card);
            if (!cell.live) {
                QPainterPath outline;
                // A line of width 1 is centred on its path, so the half inset keeps it inside the
                // tile, and the radius shrinks by the same half to keep the corners parallel to
                // the tile's.
                outline.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), tileRadius * ws - 0.5,
                                       tileRadius * ws - 0.5);
                painter.strokePath(outline, dashed);
                continue;
            }
            const NextCardCellFace face{NextCardCellFace::tintColor(cell.live->tint, appearance), mPointed == cell.card,
                                        tile.size()};
            // The pointed ring reaches into the gaps: it goes on after its neighbours.
            if (face.isPointed) {
                pointedFace = face;
                pointedAt = tile.topLeft();
                continue;
            }
            face.paint(painter, tile.topLeft(), ws, appearance);
        }
    }
    if (pointedFace)
        pointedFace->paint(painter, pointedAt, ws, appearance);
    // The page has a single focus stop, so the ring goes around the pointed tile and not around
    // the page. It is painted last and set outside the pointed ring.
    if (hasFocus() && pointedFace) {
        FocusRing ring = FocusRing::standard();
        ring.cornerRadius = tileRadius * ws;
        ring.paint(painter, QRectF(pointedAt, pointedFace->size), appearance,
                   (NextCardCellFace::ringOutset + NextCardCellFace::ringWidth) * ws);
    }
}

void NextCardView::keyPressEvent(QKeyEvent* event)
{
    const std::vector<Card> live = liveCards();
    // The keypad flag is ignored because macOS sets it on the arrow keys. Other modifiers, or a
    // page without live tiles, leave the key to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || live.empty())
        return QWidget::keyPressEvent(event);
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys are taken even when no tile is pointed at; they then do nothing.
        if (mPointed)
            deal(*mPointed);
        return;
    case Qt::Key_Left: step = {-1, 0}; break;
    case Qt::Key_Right: step = {1, 0}; break;
    case Qt::Key_Up: step = {0, -1}; break;
    case Qt::Key_Down: step = {0, 1}; break;
    default: return QWidget::keyPressEvent(event);
    }
    // The first arrow press only picks a starting tile, whichever arrow it is.
    if (!mPointed) {
        pointerEntered(live.front());
        return;
    }
    // The nearest live tile that way, no more than half as far across the line as along it, a
    // step across costing thrice one along: a dead tile on the way is passed over.
    const QPointF from = tileRect(*mPointed).center();
    std::optional<Card> nearest;
    double nearestCost = 0;
    for (const Card card : live) {
        const QPointF d = tileRect(card).center() - from;
        const double along = d.x() * step.x() + d.y() * step.y();
        // step lies on one axis, so just one of the two terms counts. With tiles 44 apart across
        // and 34 down, moving right: the tile one across and one down has along 44 and across 34,
        // more than 22, and is refused. Two across and one down passes at a cost of 88 + 102 =
        // 190, yet loses to a tile three along in the same row at 132.
        const double across = std::abs(d.x() * step.y() + d.y() * step.x());
        // The least distance along drops the tile itself and those behind or beside it.
        if (along < 0.5 || across > along / 2)
            continue;
        const double cost = along + 3 * across;
        // On equal costs the tile earlier in liveCards order stays.
        if (!nearest || cost < nearestCost) {
            nearest = card;
            nearestCost = cost;
        }
    }
    // At the edge the pointed tile stays and the key still counts as handled.
    if (!nearest)
        return;
    pointerEntered(*nearest);
    // The widget focus does not move when the pointed tile does, so Qt sends nothing by itself and
    // assistive technology is told here. The number must fit the order in childCount: with 49
    // children, 47 of them tiles, the sixth live tile is 49 - 47 + 5 = 7.
    if (QAccessibleInterface* page = QAccessible::isActive() ? QAccessible::queryAccessibleInterface(this) : nullptr) {
        // The tiles are the page's last children.
        const auto index = std::find(live.begin(), live.end(), *nearest) - live.begin();
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(page->childCount() - int(live.size()) + int(index));
        QAccessible::updateAccessibility(&focus);
    }
}

void NextCardView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Gives the keys a tile to start from when the focus arrives. A tile already pointed at, such
    // as the one under the mouse, is kept.
    if (const std::vector<Card> live = liveCards(); !mPointed && !live.empty())
        pointerEntered(live.front());
}

void NextCardView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A tile pointed at by the keys lets go with the focus; one that is also under the mouse stays
    // pointed.
    if (mPointed && mPointed != mUnder)
        pointerLeft(*mPointed);
}

void NextCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Layout& at = mLayout;
    const double ws = this->ws();
    const Appearance appearance = mEnv.appearance();
    const NextCard::Grid* shown = grid();
    if (at.against)
        paintRow(painter, {{u"Against"_s, TypeStyle::control.font(ws), Palette::textSecondary}}, *at.against, 0);
    if (at.now && shown)
        paintRow(painter, {{nowText(*shown), smallFont(ws), Palette::textSecondary}}, *at.now, 0);
    // The picker and the note are child widgets and paint themselves, so without a grid only the
    // "Against" label is drawn here.
    if (!shown)
        return;
    if (at.subtitle)
        paintRow(painter, {{shown->subtitle, smallFont(ws), Palette::textSecondary}}, *at.subtitle, 0);
    // layoutAt sets the grid, the legend and the extremes together whenever there is a grid, and
    // rebuild ends in place, so these can be read without a check once shown is not null.
    NextCardLegend::paint(painter, at.legend->topLeft(), legendCounts(*shown), ws, appearance);
    paintRow(painter, extremesPieces(), *at.extremes, 0);
    paintGrid(painter, at);
}

void NextCardView::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<Card> under = liveTileAt(event->position());
    // The new tile is entered before the old one is left, so from tile to tile mPointed changes
    // once and the readout does not vanish in between; pointerLeft then finds another card and
    // does nothing. Moving into a gap runs only the leave. A tile chosen by the keys meanwhile is
    // not cleared by leaving a different one.
    if (under != mUnder) {
        const std::optional<Card> left = std::exchange(mUnder, under);
        if (under)
            pointerEntered(*under);
        if (left)
            pointerLeft(*left);
    }
    QWidget::mouseMoveEvent(event);
}

void NextCardView::leaveEvent(QEvent* event)
{
    // Clears mUnder first, so that coming back onto the same tile counts as a new entry.
    if (const std::optional<Card> left = std::exchange(mUnder, std::nullopt))
        pointerLeft(*left);
    QWidget::leaveEvent(event);
}

void NextCardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mPressed = liveTileAt(event->position());
    // A press that starts on a live tile is kept; others go on to the base class.
    if (mPressed)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void NextCardView::mouseReleaseEvent(QMouseEvent* event)
{
    // Taken at any release, so a press cannot carry over to a later click. The tile is looked up
    // again on release: sliding off it, or its card going dead in the meantime, means nothing is
    // dealt.
    const std::optional<Card> pressed = std::exchange(mPressed, std::nullopt);
    // A click: pressed and released on the same live tile.
    if (event->button() == Qt::LeftButton && pressed && pressed == liveTileAt(event->position()))
        deal(*pressed);
    else
        QWidget::mouseReleaseEvent(event);
}

} // namespace corvane
