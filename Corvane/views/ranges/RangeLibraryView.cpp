/*
 * Shows a searchable library of ranges as cards in a scrolling list, where rows can be opened, and
 * saved ones renamed or deleted. The sheet holds the state (query, rename, pending delete) and the
 * model turns it into entries, each a header, a line or a row. The list paints cards and the
 * delegate draws entries over them, while the rename field, delete buttons and no-match note are
 * real widgets laid over the viewport. Sheet and model signals lead to sheetChanged and
 * listChanged, which resync those widgets, and placeControls moves them whenever the layout or
 * scroll position changes.
 */
#include "Corvane/views/ranges/RangeLibraryView.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/menu/MenuShortcut.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/ranges/RangePicture.h"
#include "CorvanePersistence/library/RangeModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Kind = RangeLibraryListModel::Kind;

// The list's measures, in points.
constexpr int listSide = 18;     // between the list's edges and the cards
constexpr int cardInset = 14;    // between a card's edges and its contents
constexpr int headerHeight = 30; // a group's title band, its text at the bottom
constexpr int headerGap = 6;     // between the title band and the card
constexpr int rowPadding = 7;    // above and below a row's content
constexpr int rowMinimum = 40;   // a row's least height, divider aside
constexpr int linePadding = 12;  // above and below a group's line
constexpr int rowSpacing = 12;   // between a row's picture, texts and delete button
constexpr int deleteSide = 22;   // the delete button's frame
constexpr double cardRadius = 12;
constexpr int nameDetailGap = 1;
constexpr int shadowReach = 40; // past the card's blur and offset

// These style functions build their value on the first call and hand out the same object
// afterwards, so callers may keep the reference. They are read at scale 1 throughout, which
// matches the plain-point measures above.
const TypeStyle& libraryTitleStyle()
{
    static const TypeStyle style{.size = 13, .lineHeight = 18, .weight = QFont::Bold};
    return style;
}
const TypeStyle& libraryHeaderStyle()
{
    static const TypeStyle style{.size = 10, .lineHeight = 12, .weight = QFont::DemiBold, .trackingEm = 0.12};
    return style;
}
const TypeStyle& libraryLineStyle()
{
    static const TypeStyle style{.size = 11, .lineHeight = 14};
    return style;
}
const TypeStyle& libraryNameStyle()
{
    static const TypeStyle style{.size = 13, .lineHeight = 18};
    return style;
}
const TypeStyle& libraryDetailStyle()
{
    static const TypeStyle style{.size = 11.5, .lineHeight = 16, .monospacedDigit = true};
    return style;
}
// No text is set in this style. SymbolButton::side derives the magnifier's side from it in
// applyColors, as it does for the trash symbol from the style below.
const TypeStyle& librarySearchMarkStyle()
{
    static const TypeStyle style{.size = 12, .lineHeight = 16};
    return style;
}
const TypeStyle& libraryTrashStyle()
{
    static const TypeStyle style{.size = 13, .lineHeight = 18};
    return style;
}

// The tracking goes into the font as absolute letter spacing, so the delegate's drawText spaces
// the letters without any work of its own.
QFont headerFont()
{
    QFont font = libraryHeaderStyle().font(1);
    font.setLetterSpacing(QFont::AbsoluteSpacing, libraryHeaderStyle().tracking(1));
    return font;
}

// Never negative: a viewport narrower than the two 18-point margins gives 0. A viewport of 400
// gives 400 - 36 = 364.
int cardWidth(int viewportWidth)
{
    return std::max(0, viewportWidth - 2 * listSide);
}

// Wraps with the same font, line height and inset as the delegate's paint does; if the two differ,
// text is cut off or leaves a hole. With a viewport of 400 the text wraps at 364 - 28 = 336, and a
// wrapped height of 28 makes the entry 24 + 28 = 52 high. The height is rounded up so that a
// fraction never clips the last line.
int lineEntryHeight(const QString& text, int viewportWidth)
{
    const WrappedText wrapped(text, libraryLineStyle().font(1), libraryLineStyle().lineHeight);
    return 2 * linePadding + int(std::ceil(wrapped.height(double(cardWidth(viewportWidth) - 2 * cardInset))));
}

// Includes the padding above and below but not the divider, which sizeHint adds. A plain name of
// 18 gives texts of 18 + 1 + 16 = 35 and so a row of 49, unless the picture is taller. While a row
// is being renamed the height of the field takes the place of the 18, so the row can grow.
int rowContentHeight(int nameHeight)
{
    const int texts = nameHeight + nameDetailGap + int(libraryDetailStyle().lineHeight);
    const int picture = int(std::ceil(RangePicture::size(RangeLibraryView::pictureCell).height()));
    return std::max(rowMinimum, 2 * rowPadding + std::max(picture, texts));
}

// Tells the ranges a user can rename and delete from the rest, which can only be opened. The
// delete button, the room kept for it and the meaning of a double click all hang on this test.
bool isSaved(const RangeLibraryList::Row& row)
{
    return row.item.kind == QuickSwitcherItem::Kind::range;
}

// Draws headers, lines and rows; the cards behind them are the list's.
class RangeLibraryDelegate final : public QStyledItemDelegate {
public:
    // The list becomes the delegate's parent and so deletes it. List, model and theme are held by
    // reference and have to outlive it.
    RangeLibraryDelegate(RangeLibraryListView& list, RangeLibraryListModel& model, const Theme& theme)
        : QStyledItemDelegate(&list), mList(list), mModel(model), mTheme(theme)
    {
    }

    // Depends on the viewport's width and on which row is being renamed, so the list must be laid
    // out again when either changes. sheetChanged does that through relayout.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = mList.viewport()->width();
        const RangeLibraryListModel::Entry& entry = mModel.entry(index.row());
        switch (entry.kind) {
        case Kind::header: return {width, headerHeight + headerGap};
        case Kind::line: return {width, lineEntryHeight(entry.text, width)};
        case Kind::row: break;
        }
        // A row that does not open its card carries one extra point on top for the divider: 49 for
        // the first row of a card, 50 for the next one with the same content.
        return {width, (entry.firstInCard ? 0 : 1) + rowContentHeight(mList.nameHeight(index.row()))};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Appearance appearance = mTheme.appearance();
        const RangeLibraryListModel::Entry& entry = mModel.entry(index.row());
        const QRect& rect = option.rect;
        painter->save();
        switch (entry.kind) {
        case Kind::header: {
            painter->setFont(headerFont());
            painter->setPen(Palette::textSecondary.resolve(appearance));
            // The text band sits at the bottom of the title band: 30 - 12 = 18 below the entry's
            // top, ending at 30. The remaining 6 points of the entry are the gap before the card.
            // The text is inset 2 from the card's edge on either side.
            const QRectF band(rect.left() + listSide + 2, rect.top() + headerHeight - libraryHeaderStyle().lineHeight,
                              cardWidth(rect.width()) - 4, libraryHeaderStyle().lineHeight);
            painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entry.text.toUpper());
            break;
        }
        case Kind::line: {
            const WrappedText wrapped(entry.text, libraryLineStyle().font(1), libraryLineStyle().lineHeight);
            wrapped.paint(*painter, QPointF(rect.left() + listSide + cardInset, rect.top() + linePadding),
                          double(cardWidth(rect.width()) - 2 * cardInset), Palette::textSecondary.resolve(appearance));
            break;
        }
        case Kind::row: paintRow(*painter, index.row(), entry, appearance); break;
        }
        painter->restore();
    }

private:
    void paintRow(QPainter& painter, int index, const RangeLibraryListModel::Entry& entry, Appearance appearance) const
    {
        const RangeLibraryList::Row* shown = mModel.row(index);
        if (!shown)
            return;
        const QRect content = mList.contentRect(index);
        // The divider fills the extra point sizeHint added. For an entry starting at 100 the
        // content starts at 100 + 1 + 7 = 108, and the line lands at 108 - 7 - 1 = 100.
        if (!entry.firstInCard) {
            const int left = listSide + cardInset;
            painter.fillRect(
                QRect(left, content.top() - rowPadding - 1, cardWidth(mList.viewport()->width()) - 2 * cardInset, 1),
                Palette::divider.resolve(appearance));
        }
        const QSizeF picture = RangePicture::size(RangeLibraryView::pictureCell);
        // QRect's center is a whole number that falls short of the true middle, hence the 0.5.
        // Content from 8 with a height of 35 has its center at 25, while its middle lies at 25.5.
        RangePicture::paint(painter, QPointF(content.left(), content.center().y() + 0.5 - picture.height() / 2),
                            shown->weights, RangeLibraryView::pictureCell, appearance);
        const QRect name = mList.nameRect(index);
        // The rename field lies over this spot while it is shown, so the name is not drawn beneath
        // it. The detail is still drawn, placed under the name rect and therefore moved down by a
        // taller field.
        if (!mList.showsRenameField(index)) {
            painter.setFont(libraryNameStyle().font(1));
            painter.setPen(Palette::textPrimary.resolve(appearance));
            const QString elided = painter.fontMetrics().elidedText(shown->name, Qt::ElideRight, name.width());
            painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
        }
        const QRect detail(name.left(), name.bottom() + 1 + nameDetailGap, name.width(),
                           int(libraryDetailStyle().lineHeight));
        painter.setFont(libraryDetailStyle().font(1, std::nullopt, true));
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(shown->detail, Qt::ElideRight, detail.width()));
    }

    RangeLibraryListView& mList;
    RangeLibraryListModel& mModel;
    const Theme& mTheme;
};

} // namespace

// The model is not owned here; its parent is the surrounding view. Selection, editing and focus
// are switched off because clicks leave as signals, renaming uses its own field, and the keyboard
// should stay with the text fields. Adjust lays the entries out again on a resize, which the
// wrapped lines need, and the viewport paints no background so that the cards stand on the panel
// behind.
RangeLibraryListView::RangeLibraryListView(RangeLibraryView& owner, RangeLibraryListModel& model, const Theme& theme,
                                           QWidget* parent)
    : QListView(parent), mOwner(owner), mModel(model), mTheme(theme)
{
    setModel(&model);
    setItemDelegate(new RangeLibraryDelegate(*this, model, theme));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setResizeMode(QListView::Adjust);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(u"Ranges"_s);
}

// In viewport coordinates, already scrolled, and without the divider and the padding. The
// delegate, the hit test and the placed controls all start from this rect, so they move together
// when it changes. With a viewport of 400 the content runs from 18 + 14 = 32 to 18 + 364 - 14 =
// 368, a width of 336.
QRect RangeLibraryListView::contentRect(int entry) const
{
    const QRect rect = visualRect(mModel.index(entry));
    const bool divided = !mModel.entry(entry).firstInCard;
    const int left = listSide + cardInset;
    const int right = listSide + cardWidth(viewport()->width()) - cardInset;
    return {left, rect.top() + (divided ? 1 : 0) + rowPadding, right - left,
            rect.height() - (divided ? 1 : 0) - 2 * rowPadding};
}

// Asks for the field itself as well as the sheet's state, because the sheet can already be
// renaming before syncRenameField has created the field. nameHeight relies on this when it
// dereferences the field.
bool RangeLibraryListView::showsRenameField(int entry) const
{
    const RangeLibraryList::Row* shown = mModel.row(entry);
    return shown && mOwner.renameField() && mOwner.sheet().renaming() == shown->item;
}

int RangeLibraryListView::nameHeight(int entry) const
{
    return showsRenameField(entry) ? mOwner.renameField()->sizeHint().height() : int(libraryNameStyle().lineHeight);
}

// Lies between the picture and, for saved ranges, the 22 + 12 = 34 points kept for the delete
// button. Name and detail are centered as one block: texts of 35 in a content height of 45 start 5
// below its top. The width is held at 0 or more when there is no room. The rename field gets
// exactly this rect.
QRect RangeLibraryListView::nameRect(int entry) const
{
    const QRect content = contentRect(entry);
    const RangeLibraryList::Row* shown = mModel.row(entry);
    const int left = content.left() + int(RangePicture::size(RangeLibraryView::pictureCell).width()) + rowSpacing;
    const int right = content.right() + 1 - (shown && isSaved(*shown) ? deleteSide + rowSpacing : 0);
    const int name = nameHeight(entry);
    const int texts = name + nameDetailGap + int(libraryDetailStyle().lineHeight);
    return {left, content.top() + (content.height() - texts) / 2, std::max(0, right - left), name};
}

// Joins the entries from one marked firstInCard to the next marked lastInCard into one rect; a
// card of one entry carries both marks. QRect's bottom is its last point, hence the + 1: rows of
// 49 and 50 starting at 100 end at 198, and 198 + 1 - 100 gives the full 99.
std::vector<QRect> RangeLibraryListView::cardRects() const
{
    std::vector<QRect> cards;
    int top = 0;
    for (int entry = 0; entry < mModel.rowCount(); ++entry) {
        const QRect rect = visualRect(mModel.index(entry));
        if (mModel.entry(entry).firstInCard)
            top = rect.top();
        if (mModel.entry(entry).lastInCard)
            cards.emplace_back(listSide, top, cardWidth(viewport()->width()), rect.bottom() + 1 - top);
    }
    return cards;
}

void RangeLibraryListView::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own on the same
        // viewport, since a widget takes one active painter at a time. The cards have to come
        // first, as the base call draws the entries over them.
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const Appearance appearance = mTheme.appearance();
        // A card longer than the list is drawn only where it shows, its cut edges beyond the
        // reach of the shadow, and at the origin, so that scrolling reuses its blurred shadow.
        const QRect reach = viewport()->rect().adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach);
        for (const QRect& card : cardRects()) {
            const QRect shown = card.intersected(reach);
            // The dirty area is widened as well, because a repaint beside a card can still touch
            // its shadow.
            if (shown.isEmpty() ||
                !shown.intersects(event->rect().adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach)))
                continue;
            QPainterPath shape;
            shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(shown.size())), cardRadius, cardRadius);
            painter.save();
            painter.translate(shown.topLeft());
            LiftedSurface::paint(painter, shape, Palette::surface.resolve(appearance), corvane::Shadow::card(),
                                 appearance);
            painter.restore();
        }
    }
    QListView::paintEvent(event);
}

// Gives none for headers and lines, and for the margins beside the cards. The content rect is
// widened back to the card's edges, so the padding counts as part of the row, but the divider
// above it does not.
std::optional<int> RangeLibraryListView::rowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid() || !mModel.row(index.row()))
        return std::nullopt;
    const QRect content = contentRect(index.row()).adjusted(-cardInset, -rowPadding, cardInset, rowPadding);
    return content.contains(point) ? std::optional(index.row()) : std::nullopt;
}

// Reports on the press, not the release. The base class is left out, so its selection and drag
// handling never starts, and the event is accepted to keep it from going on to the parent widget.
void RangeLibraryListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (const auto entry = rowAt(event->position().toPoint()))
            emit rowClicked(*entry);
    event->accept();
}

// Qt sends this in place of the second press, so the first press has already emitted rowClicked by
// now. The view holds that click back with a timer and drops it here.
void RangeLibraryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        if (const auto entry = rowAt(event->position().toPoint()))
            emit rowDoubleClicked(*entry);
    event->accept();
}

void RangeLibraryListView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void RangeLibraryListView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

// Emitted only after the base class has settled the scroll range and layout, so that listeners
// read current rects from visualRect. scrollContentsBy keeps the same order.
void RangeLibraryListView::updateGeometries()
{
    QListView::updateGeometries();
    emit placesChanged();
}

void RangeLibraryListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    emit placesChanged();
}

RangeLibraryView::RangeLibraryView(RangeLibrary& library, std::vector<SavedRange> openRaises,
                                   std::vector<SavedRange> defense, RangeLibrarySheet::Perform perform,
                                   const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme), mSheet(std::make_unique<RangeLibrarySheet>(
                                          library, std::move(openRaises), std::move(defense), std::move(perform)))
{
    setObjectName(u"rangeLibrary"_s);
    // Plain points whatever the window's workspace scale.
    new WorkspaceContext(this);
    setFixedWidth(windowWidth);
    mModel = new RangeLibraryListModel(*mSheet, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 16, 18, 12);
    header->setSpacing(12);
    mTitle = new QLabel(u"Range Library"_s, this);
    mTitle->setTextFormat(Qt::PlainText);
    mTitle->setFont(libraryTitleStyle().font(1));
    mTitle->setFixedHeight(int(libraryTitleStyle().lineHeight));
    header->addWidget(mTitle);
    auto* search = new QHBoxLayout;
    search->setSpacing(6);
    mMagnifier = new QLabel(this);
    search->addWidget(mMagnifier);
    mSearch = new MacTextField(
        {[this] { return mSheet->query(); }, [this](const QString& query) { mSheet->setQuery(query); }},
        {.label = u"Search ranges"_s, .prompt = u"Search ranges"_s, .ringsError = true}, theme, this);
    search->addWidget(mSearch, 1);
    header->addLayout(search, 1);
    mDone = new PushButton(
        {u"Done"_s, MacControlSize::regular, true, true, false, std::nullopt, std::nullopt, std::nullopt},
        [this] { InWindowPanelClose::of(this).action(); }, theme, this);
    header->addWidget(mDone);
    column->addLayout(header);

    mList = new RangeLibraryListView(*this, *mModel, theme, this);
    column->addWidget(mList);
    column->addSpacing(18);

    // An empty, hidden note stands in from the start, so listChanged can hide or replace it
    // without asking whether it exists.
    mNoMatch = new Note({}, 1.0, {}, u"Dismiss"_s, theme, mList->viewport());
    mNoMatch->hide();

    mAlert = new ConfirmationAlert(
        this, {[this] { return mSheet->asking(); }, [this](const bool& asking) { mSheet->setAsking(asking); }},
        [this](const Confirmation::Answer& answer) { deleteAnswered(answer); });

    // A click opens its row only after the double-click interval has passed, which leaves time for
    // a second click to turn it into a rename.
    mClickTimer.setSingleShot(true);
    mClickTimer.setInterval(QApplication::doubleClickInterval());
    connect(&mClickTimer, &QTimer::timeout, this, [this] {
        // Cleared before the sheet is called, so nothing that runs during open finds the click
        // still pending.
        if (const auto item = std::exchange(mPendingClick, std::nullopt))
            mSheet->open(*item);
    });
    connect(mList, &RangeLibraryListView::rowClicked, this, &RangeLibraryView::clicked);
    connect(mList, &RangeLibraryListView::rowDoubleClicked, this, &RangeLibraryView::doubleClicked);
    connect(mList, &RangeLibraryListView::placesChanged, this, &RangeLibraryView::placeControls);
    connect(mModel, &QAbstractItemModel::modelReset, this, &RangeLibraryView::listChanged);
    connect(mSheet.get(), &RangeLibrarySheet::changed, this, &RangeLibraryView::sheetChanged);
    connect(&theme, &Theme::appearanceChanged, this, &RangeLibraryView::applyColors);
    // These calls bring the controls in line with the sheet's starting state. They come last
    // because they use the title, the magnifier, the Done button, the list and the note.
    applyColors();
    listChanged();
}

RangeLibraryView::~RangeLibraryView()
{
    // The list's delegate reads the rename field and the sheet while the children go.
    mClickTimer.stop();
    // Left to QWidget's destructor, the list would go only after mSheet had been destroyed with
    // the other members. Deleting it here also takes the controls on its viewport along while the
    // sheet still lives.
    delete mList;
    mList = nullptr;
}

// The fixed height the list is given: 50 for the no-match note, 0 when there is nothing at all,
// otherwise 4 plus the height of the entries. Beyond maxListHeight the list scrolls.
int RangeLibraryView::listHeight() const
{
    const RangeLibraryList& list = mModel->list();
    if (list.groups.empty())
        return list.noMatchLine ? 50 : 0;
    // Uses the delegate's size hints, which measure against the viewport's width and the rename
    // field, so both have to be up to date first.
    int height = 4;
    for (int entry = 0; entry < mModel->rowCount(); ++entry)
        height += mList->sizeHintForIndex(mModel->index(entry)).height();
    return std::min(height, maxListHeight);
}

Confirmation RangeLibraryView::deleteQuestion(const QString& name)
{
    return {
        u"Delete \u201C"_s + name + u"\u201D?"_s,
        u"The range goes for good. Spots that used it keep their hands."_s,
        {{u"Delete"_s, Confirmation::Answer::Role::destructive}, {u"Cancel"_s, Confirmation::Answer::Role::cancel}}};
}

MacTextField* RangeLibraryView::renameField() const
{
    return mRename.data();
}

SymbolButton* RangeLibraryView::deleteButton(const Uuid& id) const
{
    const auto found = mDeleteButtons.find(id);
    return found == mDeleteButtons.end() ? nullptr : found->second.data();
}

// An id the sheet no longer knows asks nothing. The id is stored before asking is raised, so
// whoever reacts to the question already finds the range it concerns. A set mDeletePresenter takes
// the place of the built-in alert.
void RangeLibraryView::askDelete(const Uuid& id)
{
    const auto range = mSheet->model(QuickSwitcherItem::range(id));
    if (!range)
        return;
    mSheet->setDeleting(id);
    mSheet->setAsking(true);
    const Confirmation question = deleteQuestion(QString::fromStdString(range->name()));
    if (mDeletePresenter) {
        // The answer may arrive after the view is gone; the guarded pointer then drops it.
        const QPointer<RangeLibraryView> self(this);
        mDeletePresenter(question, [self](const std::optional<Confirmation::Answer>& answer) {
            if (self)
                self->deleteAnswered(answer);
        });
        return;
    }
    mAlert->setConfirmation(question);
    mAlert->refresh();
}

// No answer counts as cancel. An answer with a role other than cancel confirms, so a new button in
// deleteQuestion deletes unless it carries the cancel role.
void RangeLibraryView::deleteAnswered(const std::optional<Confirmation::Answer>& answer)
{
    if (answer && answer->role != Confirmation::Answer::Role::cancel) {
        mSheet->confirmDelete();
        return;
    }
    mSheet->setAsking(false);
    mSheet->setDeleting(std::nullopt);
}

void RangeLibraryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The search mark at the pixel ratio of the screen it is shown on.
    applyColors();
    const QPointer<RangeLibraryView> self(this);
    // Only Escape is offered to the sheet, and the result tells the panel whether the sheet used
    // it. The handler is taken out again in hideEvent, and the guarded pointer covers a view that
    // goes first.
    InWindowPanelKeys::of(this).set([self](const KeyEvent& key) {
        return self && key.keyCode == KeyEvent::escapeKeyCode && self->mSheet->handleKey(Qt::Key_Escape);
    });
}

void RangeLibraryView::hideEvent(QHideEvent* event)
{
    InWindowPanelKeys::of(this).set({});
    QWidget::hideEvent(event);
}

// Watches the rename field's editor. Return and Enter commit the name and end here, so neither the
// editor nor a default button acts on the same key. The field may be gone after the commit, and
// nothing touches it afterwards.
bool RangeLibraryView::eventFilter(QObject* watched, QEvent* event)
{
    if (mRename && watched == mRename->editor() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mSheet->commitRename();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The magnifier is an image with its color and pixel ratio baked in, so it is drawn anew whenever
// either may have changed. The delegate resolves its colors while painting, so the list only needs
// an update.
void RangeLibraryView::applyColors()
{
    const Appearance appearance = mTheme.appearance();
    QPalette palette = mTitle->palette();
    palette.setColor(QPalette::WindowText, Palette::textPrimary.resolve(appearance));
    mTitle->setPalette(palette);
    const double side = SymbolButton::side(librarySearchMarkStyle(), 1);
    mMagnifier->setFixedSize(int(std::ceil(side)), int(libraryTitleStyle().lineHeight));
    const double ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    mMagnifier->setPixmap(QPixmap::fromImage(symbolImage(corvane::Symbol::magnifyingGlass, QSize(int(side), int(side)),
                                                         ratio, Palette::textSecondary.resolve(appearance))));
    mMagnifier->setAlignment(Qt::AlignCenter);
    mList->viewport()->update();
}

// The order matters. The rename field is created or removed first because row heights depend on
// it, then the list is laid out, then its height is summed from the new hints, and the controls
// are placed last on the final rects. Done is the default button only while the sheet is idle, so
// Return does not close the panel in the middle of a rename.
void RangeLibraryView::sheetChanged()
{
    PushButton::Spec done = mDone->spec();
    done.isDefault = mSheet->isIdle();
    mDone->setSpec(done);
    syncRenameField();
    mList->relayout();
    mList->setFixedHeight(listHeight());
    placeControls();
}

void RangeLibraryView::listChanged()
{
    // The buttons have to match the new rows before sheetChanged places them.
    syncDeleteButtons();
    if (mModel->list().noMatchLine && mModel->list().groups.empty()) {
        // The note takes its text when it is built, so a new line means a new note. sheetChanged
        // below gives it its place.
        delete mNoMatch;
        mNoMatch = new Note({*mModel->list().noMatchLine, false}, 1.0, {}, u"Dismiss"_s, mTheme, mList->viewport());
        mNoMatch->show();
    } else {
        mNoMatch->hide();
    }
    sheetChanged();
}

// Matches buttons to saved rows by id, so a button survives filtering and reordering as long as
// its row is listed. New ones are not shown here; placeControls positions them and decides whether
// they are visible.
void RangeLibraryView::syncDeleteButtons()
{
    std::unordered_map<Uuid, QPointer<SymbolButton>> kept;
    for (int entry = 0; entry < mModel->rowCount(); ++entry) {
        const RangeLibraryList::Row* shown = mModel->row(entry);
        if (!shown || !isSaved(*shown))
            continue;
        const Uuid id = shown->item.id;
        QPointer<SymbolButton> button = deleteButton(id);
        if (!button) {
            const double side = SymbolButton::side(libraryTrashStyle(), 1);
            button = new SymbolButton({corvane::Symbol::trash, Palette::textTertiary, [side](double) { return side; },
                                       [](double) { return QSizeF(deleteSide, deleteSide); }},
                                      mTheme, mList->viewport());
            connect(button, &QAbstractButton::clicked, this, [this, id] { askDelete(id); });
        }
        // The name it carries as its help and accessible name, set again only when it changed.
        const QString help = u"Delete \u201C"_s + shown->name + u"\u201D\u2026"_s;
        if (button->accessibleName() != help)
            button->setHelp(help, help);
        kept.emplace(id, button);
    }
    // What is left in the old map has no row any more. deleteLater is used because this can run
    // inside the clicked signal of the very button being removed.
    for (auto& [id, button] : mDeleteButtons)
        if (button && !kept.contains(id))
            button->deleteLater();
    mDeleteButtons = std::move(kept);
}

// Brings the field in line with the sheet: one field while something is being renamed, none
// otherwise. It runs on every sheet change, so it must be harmless to repeat.
void RangeLibraryView::syncRenameField()
{
    const std::optional<QuickSwitcherItem>& renaming = mSheet->renaming();
    if (!renaming) {
        mRenameShown.reset();
        if (mRename) {
            const bool hadFocus = mRename->hasFieldFocus();
            // Focus moves to the search field before the rename field is hidden; otherwise Qt
            // would pick the next widget itself.
            if (hadFocus)
                mSearch->editor()->setFocus(Qt::OtherFocusReason);
            mRename->hide();
            // Deferred because a commit from the field's own key press can lead here. Clearing the
            // pointer at once makes renameField() report none, so the row falls back to its plain
            // height in the layout that follows.
            mRename->deleteLater();
            mRename = nullptr;
        }
        return;
    }
    const MacTextField::Spec spec{
        .label = u"Range name"_s, .size = MacControlSize::small, .error = mSheet->renameError(), .ringsError = true};
    if (!mRename) {
        mRename = new MacTextField(
            {[this] { return mSheet->renameDraft(); }, [this](const QString& draft) { mSheet->setRenameDraft(draft); }},
            spec, mTheme, mList->viewport());
        mRename->editor()->installEventFilter(this);
        mRename->show();
    } else {
        mRename->setSpec(spec);
    }
    mRename->refresh();
    // Focus is taken only when another item starts being renamed. Without this check each sheet
    // change would pull the focus back into the field.
    if (mRenameShown != renaming) {
        mRenameShown = renaming;
        mRename->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void RangeLibraryView::placeControls()
{
    // Null once the destructor has deleted the list.
    if (!mList)
        return;
    for (int entry = 0; entry < mModel->rowCount(); ++entry) {
        const RangeLibraryList::Row* shown = mModel->row(entry);
        if (!shown)
            continue;
        if (isSaved(*shown))
            if (SymbolButton* button = deleteButton(shown->item.id)) {
                const QRect content = mList->contentRect(entry);
                // Flush with the content's right edge: at a viewport of 400 that edge is 368 and
                // the button runs from 346. nameRect ends at 368 - 34 = 334, which leaves the 12
                // points of spacing.
                const QRect frame(content.right() + 1 - deleteSide, content.center().y() + 1 - deleteSide / 2,
                                  deleteSide, deleteSide);
                button->setGeometry(frame);
                // Buttons scrolled away are hidden, so a long library costs only the rows in view.
                button->setVisible(frame.intersects(mList->viewport()->rect()));
            }
        if (mRename && mSheet->renaming() == shown->item)
            mRename->setGeometry(mList->nameRect(entry));
    }
    if (mNoMatch && mNoMatch->isVisible()) {
        // The same 2-point inset as the group headers, with the height following from how the text
        // wraps at that width.
        const int noteWidth = cardWidth(mList->viewport()->width()) - 4;
        mNoMatch->setGeometry(listSide + 2, 12, noteWidth, mNoMatch->heightForWidth(noteWidth));
    }
}

// Keeps the item rather than the entry's number, since the list may change before the timer fires.
// Another click in the meantime replaces the item and starts the wait again.
void RangeLibraryView::clicked(int entry)
{
    if (const RangeLibraryList::Row* shown = mModel->row(entry)) {
        mPendingClick = shown->item;
        mClickTimer.start();
    }
}

// Drops the click that came first, so the row does not also open after the interval. Ranges that
// are not saved have no name to edit, so for them a double click opens at once.
void RangeLibraryView::doubleClicked(int entry)
{
    mClickTimer.stop();
    mPendingClick.reset();
    const RangeLibraryList::Row* shown = mModel->row(entry);
    if (!shown)
        return;
    if (isSaved(*shown))
        mSheet->beginRename(shown->item);
    else
        mSheet->open(shown->item);
}

} // namespace corvane
