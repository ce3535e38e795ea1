/*
 * Lays out and paints one spot entry, either as a list row through an item delegate or as a small
 * card widget. Both forms share the same static steps: layout() turns an entry, a rectangle and a
 * scale into frames, look() picks the colours, and paint() draws from the two. The delegate builds
 * a row's entry anew from the page when it paints, while a card keeps the entry it was constructed
 * with. Both draw through a HomeEntryPixmaps object, whose pictures go stale on a change of font
 * or style and must then be cleared. A card's clicks, keys and screen reader press all end in the
 * page's handleEntryClick().
 */
#include "Corvane/views/home/HomeSpotEntry.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/MiniBoardRow.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/views/home/HomeFittedName.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Shares of the accent colour's own alpha, applied through withAlpha(): the first two for a click
// selection, the last for a mark in selection mode.
constexpr double selectedWash = 0.07;
constexpr double selectedBorder = 0.9;
constexpr double markedBorder = 0.55;

// Scales the alpha the colour already has instead of replacing it, so a half-transparent accent at
// 0.9 ends at 0.45. An alpha of 0 makes the colour invisible, which paint() tests to skip the wash
// and the border.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Seats 1 to 3 have their own colours; seat 0 and any other number fall back to the accent. Seats
// {0, 2} thus give an accent dot followed by a villain2 dot.
const NamedColor& seatColor(int seat)
{
    switch (seat) {
    case 1: return Palette::villain1;
    case 2: return Palette::villain2;
    case 3: return Palette::villain3;
    default: return Palette::accent;
    }
}

QPainterPath cardShape(const QRectF& rect, double radius)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    return shape;
}

StoreDate now()
{
    return std::chrono::system_clock::now();
}

} // namespace

QString HomeSpotEntry::markText(bool isSelected)
{
    return isSelected ? u"●"_s : u"○"_s;
}

const NamedColor& HomeSpotEntry::markColor(bool isSelected)
{
    return isSelected ? Palette::accent : Palette::textTertiary;
}

HomeNameLine::Content HomeSpotEntry::nameContent(const HomeEntryContent& entry)
{
    return {entry.name, entry.isUntitled, entry.showsDraftBadge, entry.chips};
}

QFont HomeSpotEntry::dateFont(double ws)
{
    return TypeStyle::row.font(ws, std::nullopt, true);
}

// The largest of three heights wins: the fixed minimum, the two text lines with their gap, and the
// mini board. At a scale of 1.25 the minimum alone is 58 × 1.25 = 72.5, and a taller text block or
// board pushes the entry beyond it.
double HomeSpotEntry::height(const HomeEntryContent& entry, double ws)
{
    // The name line is as tall as its tallest chip; the width does not change that.
    const double nameLine = HomeNameLine::layout(nameContent(entry), 0, ws).height;
    const double text = nameLine + lineSpacing * ws + TypeStyle::row.lineHeightAt(ws);
    return std::max({minimumHeight * ws, text, MiniBoardRow::size(ws).height()});
}

double HomeSpotEntry::listRowHeight(double ws)
{
    // The column asks once per row at each layout; the scale rarely changes.
    static double measuredAt = 0;
    // Holds the result for one scale only; another ws measures again and overwrites it. The pair
    // is shared by all callers without a lock, so calls belong on one thread.
    static double measured = 0;
    if (ws == measuredAt)
        return measured;
    HomeEntryContent tallest;
    tallest.isListRow = true;
    tallest.showsDraftBadge = true;
    tallest.chips = {{u"tag"_s, false}, {u"auto"_s, true}};
    // The entry has no name or board, which is enough here because height() takes only the name
    // line, the date line and the fixed board size into account.
    measured = height(tallest, ws);
    measuredAt = ws;
    return measured;
}

// A mark in selection mode is tested first, so it decides the colours even if the entry is
// selected as well. Dimming is independent of both and is set before the early return.
HomeSpotEntry::Look HomeSpotEntry::look(const HomeEntryContent& entry, Appearance appearance)
{
    const QColor accent = Palette::accent.resolve(appearance);
    Look look;
    look.opacity = entry.dimmed ? dimmedOpacity : 1;
    if (entry.isMarkedInMode) {
        look.fill = Palette::accentSoft.resolve(appearance);
        look.wash = Qt::transparent;
        look.border = withAlpha(accent, markedBorder);
        // Thinner than the 1.5 that Look starts with, which the other branch keeps.
        look.borderWidth = 1;
        return look;
    }
    look.fill = Palette::surface.resolve(appearance);
    // An unselected entry gets the accent at alpha 0, so paint() draws neither wash nor border for
    // it.
    look.wash = withAlpha(accent, entry.isSelected ? selectedWash : 0);
    look.border = withAlpha(accent, entry.isSelected ? selectedBorder : 0);
    return look;
}

// Works inwards from both ends: the leading control and the board from the left, the dots from the
// right, and the text lines get what remains between them. Every part is centred on the card's
// middle line. The frames are in the coordinates of the given card, so a picture drawn elsewhere
// needs a layout of its own.
HomeSpotEntry::Layout HomeSpotEntry::layout(const HomeEntryContent& entry, const QRectF& card, double ws)
{
    Layout parts;
    parts.card = card;
    const double middle = card.center().y();
    const QSizeF board = MiniBoardRow::size(ws);
    double start = card.left() + leading * ws;
    // A saved row leads with one control: the star, or the selection mark in selection mode.
    if (entry.hasLeadingControl) {
        const double glyph = TypeStyle::body.lineHeightAt(ws);
        parts.star = QRectF(start, middle - glyph / 2, starWidth * ws, glyph);
        if (entry.showsMark)
            parts.mark = parts.star;
        // The board moves right only when there is a leading control. At scale 1 on a card
        // starting at 0, the star spans 14 to 32 and the board starts at 46; without the control
        // the board starts at 14.
        start = parts.star.right() + spacing * ws;
    }
    parts.board = QRectF(QPointF(start, middle - board.height() / 2), board);

    double right = card.right() - trailing * ws;
    const double side = dotSide * ws;
    const auto count = double(entry.seats.size());
    if (count > 0) {
        // The dots end flush with the trailing edge. On a card 400 wide at scale 1 with three
        // seats, right is 384 and the dots take 3 × 8 + 2 × 5 = 34, so they start at 350, 363 and
        // 376, and the text must end at 336.
        double x = right - count * side - (count - 1) * dotSpacing * ws;
        const double textRight = x - spacing * ws;
        for (std::size_t i = 0; i < entry.seats.size(); ++i) {
            parts.dots.emplace_back(x, middle - side / 2, side, side);
            x += side + dotSpacing * ws;
        }
        right = textRight;
    }

    const double left = parts.board.right() + spacing * ws;
    // On a card too narrow for its parts the difference goes negative; the text then gets no width
    // instead of a reversed frame.
    const double width = std::max(0.0, right - left);
    parts.name = HomeNameLine::layout(nameContent(entry), width, ws);
    const double dateHeight = TypeStyle::row.lineHeightAt(ws);
    // The name line, the gap and the date line are centred as one block, so a taller chip moves
    // the name up and the date down by the same amount.
    const double top = middle - (parts.name.height + lineSpacing * ws + dateHeight) / 2;
    parts.nameLine = QPointF(left, top);
    parts.date = QRectF(left, top + parts.name.height + lineSpacing * ws, width, dateHeight);
    return parts;
}

bool HomeSpotEntry::isRestyle(const QEvent& event)
{
    const QEvent::Type type = event.type();
    return type == QEvent::FontChange || type == QEvent::ApplicationFontChange || type == QEvent::StyleChange;
}

QMarginsF HomeSpotEntry::shadowRoom()
{
    return LiftedSurface::margins(Shadow::card());
}

// The layout must come from the same entry, since the dots are matched to the seats by index.
// Without a value in only, the shadow and the face are both drawn, shadow first so that the
// surface covers it. The painter's state is saved at the start and restored on each way out.
void HomeSpotEntry::paint(QPainter& painter, const HomeEntryContent& entry, const Layout& layout, double ws,
                          Appearance appearance, bool withName, bool withDate,
                          std::optional<HomeEntryPixmaps::Part> only)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Look colours = look(entry, appearance);
    // Multiplied into the opacity the painter came with, so an outer fade still applies to a
    // dimmed entry.
    painter.setOpacity(painter.opacity() * colours.opacity);

    const QPainterPath shape = cardShape(layout.card, radius * ws);
    if (only != HomeEntryPixmaps::Part::face)
        LiftedSurface::paintDrops(painter, shape, Shadow::card(), appearance);
    // The shadow part ends here, and this early return needs its own restore to balance the save
    // above.
    if (only == HomeEntryPixmaps::Part::drops) {
        painter.restore();
        return;
    }
    LiftedSurface::paintFace(painter, shape, colours.fill, Shadow::card(), appearance);
    if (colours.wash.alpha() > 0)
        painter.fillPath(shape, colours.wash);
    if (colours.border.alpha() > 0) {
        // Inset by half the line so it lies inside the card.
        const double width = colours.borderWidth;
        // A stroke straddles its path. With a width of 1.5 the path moves in by 0.75, and at scale
        // 1 its radius drops from 12 to 11.25, so the line's outer edge follows the card's rounded
        // corners.
        const QRectF inner = layout.card.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.setPen(QPen(colours.border, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(cardShape(inner, radius * ws - width / 2));
    }

    // The mark in selection mode, else the star; the hollow star keeps its room while hidden,
    // so the row does not shift when it shows.
    if (layout.mark) {
        painter.setFont(TypeStyle::body.font(ws));
        painter.setPen(markColor(entry.isSelected).resolve(appearance));
        painter.drawText(*layout.mark, Qt::AlignCenter | Qt::TextSingleLine, markText(entry.isSelected));
    } else if (entry.showsStar && (entry.isStarred || entry.hovering)) {
        painter.setFont(TypeStyle::body.font(ws));
        painter.setPen((entry.isStarred ? Palette::warning : Palette::textTertiary).resolve(appearance));
        painter.drawText(layout.star, Qt::AlignCenter, entry.isStarred ? u"★"_s : u"☆"_s);
    }
    MiniBoardRow::paint(painter, layout.board.topLeft(), entry.boardSlots, ws, appearance, entry.deck);
    if (withName)
        HomeNameLine::paint(painter, layout.nameLine, nameContent(entry), layout.name, ws, appearance);
    if (withDate) {
        const QFont date = dateFont(ws);
        painter.setFont(date);
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(layout.date, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(date).elidedText(entry.dateLine, Qt::ElideRight, layout.date.width()));
    }

    // The border and text steps leave a pen behind, which would outline the dots.
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < layout.dots.size(); ++i) {
        painter.setBrush(seatColor(entry.seats[i]).resolve(appearance));
        painter.drawEllipse(layout.dots[i]);
    }
    painter.restore();
}

// The star is asked first, then the name line, and the entry's general help fills in where neither
// answers. An entry without a leading control has an empty star frame, which contains no point.
QString HomeSpotEntry::toolTipAt(const HomeEntryContent& entry, const Layout& layout, const QPointF& point)
{
    if (entry.showsStar && layout.star.contains(point))
        return HomeEntryContent::starToolTip(entry.isStarred);
    // The name's layout is relative to the start of its line, so the point is shifted before it is
    // tested.
    const QPointF inLine = point - layout.nameLine;
    return HomeNameLine::toolTipAt(nameContent(entry), layout.name, inLine).value_or(HomeEntryContent::toolTip());
}

// Follows the order of the eye: name, draft badge, chips, date line, board. The badge and chips
// are left out when the entry has none, so no empty items are read between the commas.
QString HomeSpotEntry::accessibleName(const HomeEntryContent& entry)
{
    QStringList parts{entry.name};
    if (entry.showsDraftBadge)
        parts << HomeNameLine::badgeText();
    for (const HomeTagsRow::Chip& chip : entry.chips)
        parts << chip.text;
    parts << entry.dateLine << MiniBoardRow::accessibleName(entry.boardSlots);
    return parts.join(u", "_s);
}

// The delegate of the list rows.

HomeSpotEntry::HomeSpotEntry(const Theme& theme, StartPageController& page, QAbstractItemView& view)
    : QStyledItemDelegate(&view), mTheme(theme), mPage(page), mView(view), mPictures(shadowRoom())
{
}

double HomeSpotEntry::ws() const
{
    return WorkspaceContext::scaleOf(&mView);
}

// A row without a spot ID, or whose spot can no longer be built, gives no value, so callers must
// check before painting or showing help.
std::optional<HomeEntryContent> HomeSpotEntry::entryAt(const QModelIndex& index) const
{
    const QVariant id = index.data(HomeBlocksListModel::spotIDRole);
    if (!id.isValid())
        return std::nullopt;
    const auto kind = HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt());
    // Only these two kinds count as list rows; a row of another kind that carries a spot ID is
    // built with isListRow false.
    const bool isListRow = kind == HomeBlock::Kind::folderSpot || kind == HomeBlock::Kind::looseSpot;
    return HomeEntryContent::build(mPage, id.value<Uuid>(), isListRow, false, now());
}

std::optional<HomeEntryContent> HomeSpotEntry::entry(const Uuid& spotID, bool isListRow, bool inStarred,
                                                     bool hovering) const
{
    auto made = HomeEntryContent::build(mPage, spotID, isListRow, inStarred, now());
    if (made)
        made->hovering = hovering;
    return made;
}

// Decides what the view's editing field replaces. During a rename the name is left out; the date
// line goes too, but only once the rename has failed and a reason needs its place.
HomeEntryPixmaps::Look HomeSpotEntry::pictureLook(HomeEntryContent entry) const
{
    // The rename field stands over the name line of the spot being renamed, its reason over the
    // date line.
    const bool renaming = mPage.isRenaming(entry.key);
    const bool withDate = !renaming || !mPage.state().renameFailed;
    return {std::move(entry), !renaming, withDate};
}

// The layout is computed from the rectangle handed to the callback, not from card, so the parts
// land correctly wherever the picture is being drawn. The picture store is mutable because this
// const painting path may change it.
void HomeSpotEntry::paintEntry(QPainter& painter, const HomeEntryPixmaps::Look& look, const QRectF& card) const
{
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    mPictures.paint(painter, look, card, scale, appearance,
                    [&](QPainter& into, const QRectF& at, HomeEntryPixmaps::Part part) {
                        paint(into, look.entry, layout(look.entry, at, scale), scale, appearance, look.withName,
                              look.withDate, part);
                    });
}

// The event's position and the card must both be in viewport coordinates, as they are compared
// directly. Qt hides the tip once the pointer leaves area.
void HomeSpotEntry::showToolTip(const QHelpEvent& event, const HomeEntryContent& entry, const QRectF& card,
                                const QRect& area) const
{
    const QString tip = toolTipAt(entry, layout(entry, card, ws()), event.pos());
    QToolTip::showText(event.globalPos(), plainToolTip(tip), mView.viewport(), area);
}

// Ignores the index: the same height serves every row, so measuring a long list never touches the
// page's data.
QSize HomeSpotEntry::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {mView.viewport()->width(), int(std::lround(listRowHeight(ws())))};
}

void HomeSpotEntry::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto entry = entryAt(index);
    if (!entry)
        return;
    // Hover comes from the point set by setHoverPoint(), not from the option's state flags, so
    // that point must be kept up to date for the hollow star to appear.
    entry->hovering = isHovered(option.rect);
    paintEntry(*painter, pictureLook(std::move(*entry)), QRectF(option.rect));
}

// Other help events, and rows without an entry, go to the base class. Returning true tells the
// view that the tooltip has been handled.
bool HomeSpotEntry::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    const auto entry = entryAt(index);
    if (!entry || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    showToolTip(*event, *entry, QRectF(option.rect), option.rect);
    return true;
}

// The card form.

namespace {

// A card reads as a button that opens its spot.
class HomeSpotCardAccessible final : public QAccessibleWidget {
public:
    explicit HomeSpotCardAccessible(HomeSpotCard* card) : QAccessibleWidget(card, QAccessible::Button) {}

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    // Goes through press(), so a screen reader's action behaves as a click without modifiers. The
    // cast holds because the constructor accepts nothing but a HomeSpotCard.
    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::pressAction())
            static_cast<HomeSpotCard*>(widget())->press();
    }
};

} // namespace

HomeSpotCard::HomeSpotCard(HomeEntryContent entry, const Theme& theme, StartPageController& page, QWidget* parent)
    : QWidget(parent), mEntry(std::move(entry)), mTheme(theme), mEnv(this, theme), mPage(page),
      mPicture(HomeSpotEntry::shadowRoom())
{
    // Qt ignores a factory it already has, so repeating this for each card adds nothing.
    QAccessible::installFactory(accessibleThrough<HomeSpotCard, HomeSpotCardAccessible>);
    setAccessibleName(HomeSpotEntry::accessibleName(mEntry));
    setPlainToolTip(*this, HomeEntryContent::toolTip());
    // A label takes no clicks, so they reach the card; while cut its tooltip wins over the card's.
    mName = new HomeFittedName(mEntry.name, this);
    mName->setAccessibleName(mEntry.name);
    // The rename field stands over the name line of the card it was chosen on.
    followRename();
    setFocusPolicy(Qt::TabFocus);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeSpotCard::restyle);
    connect(&mTheme, &Theme::appearanceChanged, this, &HomeSpotCard::restyle);
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &HomeSpotCard::updateRing);
    // Comes last because it needs the name label and sets its font, colour and frame, which
    // nothing above has done.
    restyle();
}

// Runs on focus changes and again from restyle(), because the ring's radius depends on the scale.
void HomeSpotCard::updateRing()
{
    if (!mEnv.hasKeyboardFocus()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    // Around the surface, not the room its shadow keeps.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, HomeSpotEntry::radius * mEnv.ws()},
                 LiftedSurface::margins(Shadow::card()));
}

// Call it whenever the page's rename state changes; it reads the state from the page and keeps
// only what was last shown. The pair goes from {false, false} to {true, false} when a rename
// starts and to {true, true} when it is refused.
void HomeSpotCard::followRename()
{
    const bool renaming = mPage.isRenaming(mEntry.key);
    const std::pair<bool, bool> shown{renaming, renaming && mPage.state().renameFailed};
    mName->setVisible(!renaming);
    // Stores the new state and compares the old one in a single step, so a call that changes
    // nothing costs no repaint.
    if (std::exchange(mRenameShown, shown) != shown)
        update();
}

void HomeSpotCard::press()
{
    mPage.handleEntryClick(mEntry.key.spotID, mEntry.selectable, Qt::NoModifier);
}

void HomeSpotCard::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        press();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The counterpart of sizeHint(), which adds this same room. Both have to use the same margins, or
// the surface would no longer get the height measured for it.
QRectF HomeSpotCard::cardRect() const
{
    const QMarginsF room = LiftedSurface::margins(Shadow::card());
    return QRectF(rect()).marginsRemoved(room);
}

QSize HomeSpotCard::sizeHint() const
{
    const QMarginsF room = LiftedSurface::margins(Shadow::card());
    const double scale = mEnv.ws();
    // The shadow's room is added before rounding, so the whole widget is rounded once. At scale 1
    // the surface itself is 260 wide.
    return QSize(int(std::lround(260 * scale + room.left() + room.right())),
                 int(std::lround(HomeSpotEntry::height(mEntry, scale) + room.top() + room.bottom())));
}

// Puts the label where the delegate would paint the name. The date's frame supplies the width
// because both lines share one column, and rounding outwards keeps the label from being smaller
// than the computed frame.
void HomeSpotCard::place()
{
    const HomeSpotEntry::Layout parts = HomeSpotEntry::layout(mEntry, cardRect(), mEnv.ws());
    mName->setGeometry(QRectF(parts.nameLine, QSizeF(parts.date.width(), parts.name.height)).toAlignedRect());
}

void HomeSpotCard::resizeEvent(QResizeEvent*)
{
    place();
}

void HomeSpotCard::restyle()
{
    const double scale = mEnv.ws();
    mName->setFont(HomeNameLine::nameFont(scale));
    QPalette colours = mName->palette();
    colours.setColor(QPalette::WindowText,
                     (mEntry.isUntitled ? Palette::textSecondary : Palette::textPrimary).resolve(mTheme.appearance()));
    mName->setPalette(colours);
    updateGeometry();
    // Needed even though the geometry was just invalidated: if the card's size stays the same, no
    // resize event arrives to place the label at the new scale.
    place();
    updateRing();
    update();
}

void HomeSpotCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double scale = mEnv.ws();
    const Appearance appearance = mTheme.appearance();
    // The name is the label's; the rename field's reason stands over the date line.
    const HomeEntryPixmaps::Look look{mEntry, false, !mPage.isRenaming(mEntry.key) || !mPage.state().renameFailed};
    // The name is left out of the picture because the label draws it; painting it here as well
    // would show it twice.
    mPicture.paint(painter, look, cardRect(), scale, appearance,
                   [&](QPainter& into, const QRectF& card, HomeEntryPixmaps::Part part) {
                       HomeSpotEntry::paint(into, mEntry, HomeSpotEntry::layout(mEntry, card, scale), scale, appearance,
                                            look.withName, look.withDate, part);
                   });
}

// The picture is cleared before the base class handles the event, so whatever repaint follows
// draws with the new font or style.
bool HomeSpotCard::event(QEvent* event)
{
    // The picture holds the glyphs of the fonts and the look of the style it was drawn with.
    if (HomeSpotEntry::isRestyle(*event))
        mPicture.clear();
    return QWidget::event(event);
}

// Accepted so that the request does not travel on to the parent widget and ask for a second menu.
void HomeSpotCard::contextMenuEvent(QContextMenuEvent* event)
{
    mPage.requestEntryMenu({mEntry.key.spotID, false, false}, event->globalPos());
    event->accept();
}

// Acts on release, so dragging off the card before letting go calls the click off. Unlike press(),
// it passes the held modifiers on to the page.
void HomeSpotCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    mPage.handleEntryClick(mEntry.key.spotID, mEntry.selectable, event->modifiers());
}

} // namespace corvane
