/*
 * Draws the quick switcher palette: a search row, the grouped matches in a QListView and a footer
 * of key hints. Text typed in the field goes to the QuickSwitcherModel as its query. The model's
 * listChanged then rebuilds the flat entries and lets the view size itself again. The delegate
 * reads rows, the search text and the lit row back from that same model at each paint, so neither
 * it nor the list keeps a copy. Keys arrive through the panel's handler and clicks through an
 * event filter, and both end in a call on the model, which may close the palette.
 */
#include "Corvane/views/home/QuickSwitcherView.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/poker/MiniBoardRow.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/ranges/RangePicture.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using QuickSwitcher::Row;
using QuickSwitcher::Section;

// These sizes are unscaled. The code multiplies them by the workspace scale, or hands them to
// scaledPixels together with it.
constexpr double rowInset = 6;
constexpr double rowRadius = 8;
constexpr double rowPadding = 12;
constexpr double switcherRowSpacing = 12;
constexpr double searchSpacing = 10;
constexpr double keycapPadding = 6;
constexpr double keycapRadius = 5;
constexpr double switcherFooterSpacing = 16;
constexpr double notePaddingTop = 22;
constexpr double notePaddingBottom = 20;
// The rules stay one pixel whatever the scale.
constexpr int ruleWidth = 1;

// Text is measured and drawn through the same style names, so the rectangles from rowParts fit
// what paintRow later draws in them.
const TypeStyle& switcherNameStyle = TypeStyle::body;
const TypeStyle& detailStyle = TypeStyle::row;
const TypeStyle& smallStyle = TypeStyle::caption;
const TypeStyle& headerStyle = TypeStyle::eyebrow;

const QString ellipsis = u"\u2026"_s;

// A symbol drawn at the size of text in the name style.
double symbolSide(double ws)
{
    return switcherNameStyle.pixelSize(ws);
}

bool isRangeKind(QuickSwitcherItem::Kind kind)
{
    return kind == QuickSwitcherItem::Kind::range || kind == QuickSwitcherItem::Kind::preset;
}

// Joins what the row shows, in reading order: name, detail if there is one, then the picture. A
// range or preset without weights has no picture to announce, just as paintRow draws none for it.
QString rowAccessibleText(const Row& row)
{
    QStringList parts{row.name};
    if (!row.detail.isEmpty())
        parts << row.detail;
    if (row.item.kind == QuickSwitcherItem::Kind::spot)
        parts << MiniBoardRow::accessibleName(row.boardSlots);
    else if (isRangeKind(row.item.kind) && row.weights)
        parts << RangePicture::accessibleName();
    return parts.join(u", "_s);
}

const std::vector<QString>& footerHints()
{
    // Built on the first call and shared by later ones, so painting does not put the strings
    // together again.
    static const std::vector<QString> hints{u"\u2191\u2193 Move"_s, u"\u21A9 Open"_s, u"Ctrl+\u21A9 Open in New Tab"_s};
    return hints;
}

const QString closeHint = u"esc Close"_s;

} // namespace

// The flattened list.

QuickSwitcherListModel::QuickSwitcherListModel(const QuickSwitcherModel& model, QObject* parent)
    : QAbstractListModel(parent), mModel(model)
{
    // The first fill needs no reset signals, because no view can be attached while the constructor
    // runs.
    rebuild();
    connect(&model, &QuickSwitcherModel::listChanged, this, [this] {
        // The entries may change only between these two calls: the reset makes attached views drop
        // indexes and layout that belong to the old list.
        beginResetModel();
        rebuild();
        endResetModel();
    });
}

// Row numbers run on across groups instead of starting again in each. Groups of 2 and 3 rows give
// header, 0, 1, header, 2, 3, 4: seven entries for five rows.
void QuickSwitcherListModel::rebuild()
{
    mEntries.clear();
    std::size_t row = 0;
    for (const QuickSwitcher::Group& group : mModel.list().groups) {
        mEntries.push_back({group.section, std::nullopt});
        for (std::size_t index = 0; index < group.rows.size(); ++index)
            mEntries.push_back({group.section, row++});
    }
}

int QuickSwitcherListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be an entry, has no children.
    return parent.isValid() ? 0 : int(mEntries.size());
}

// Returns null outside the list, including the -1 that an invalid QModelIndex has as its row. The
// sign is tested before the cast, which would turn -1 into a huge index. The pointer goes into
// mEntries and lasts only until the next rebuild.
const QuickSwitcherListModel::Entry* QuickSwitcherListModel::entry(int index) const
{
    return index >= 0 && std::size_t(index) < mEntries.size() ? &mEntries[std::size_t(index)] : nullptr;
}

// Null for a header as well as for an index outside the list; hovering, clicking and painting rely
// on that to tell rows from headers.
const Row* QuickSwitcherListModel::row(int index) const
{
    const Entry* shown = entry(index);
    return shown && shown->row ? mModel.list().row(*shown->row) : nullptr;
}

// The reverse of the numbering in rebuild. With groups of 2 and 3 rows, row 3 is not below 2, so
// the second group is tried: 3 is below 5, two headers are counted, and the entry is 5. The row's
// own header counts too, which is why headers grows before the test.
std::optional<int> QuickSwitcherListModel::entryOfRow(std::size_t row) const
{
    // Every group before the row adds its header.
    std::size_t headers = 0;
    std::size_t rowsBefore = 0;
    for (const QuickSwitcher::Group& group : mModel.list().groups) {
        ++headers;
        if (row < rowsBefore + group.rows.size())
            return int(row + headers);
        rowsBefore += group.rows.size();
    }
    // Reached when the list is empty or the row lies past its last one.
    return std::nullopt;
}

QVariant QuickSwitcherListModel::data(const QModelIndex& index, int role) const
{
    const Entry* shown = entry(index.row());
    if (!shown)
        return {};
    // From here on a null row means a header, and the text roles fall back to the section's title.
    const Row* switcherRow = shown->row ? mModel.list().row(*shown->row) : nullptr;
    switch (role) {
    case Qt::DisplayRole: return switcherRow ? switcherRow->name : title(shown->section);
    case Qt::AccessibleTextRole: return switcherRow ? rowAccessibleText(*switcherRow) : title(shown->section);
    case isHeaderRole: return !shown->row.has_value();
    default: return {};
    }
}

Qt::ItemFlags QuickSwitcherListModel::flags(const QModelIndex& index) const
{
    // Entries are enabled but not selectable: the highlighted row is the model's lit row, not a
    // selection kept by the view.
    return entry(index.row()) ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QString QuickSwitcherListModel::title(Section section)
{
    switch (section) {
    case Section::recentSpots: return u"Recent spots"_s;
    case Section::spots: return u"Spots"_s;
    case Section::ranges: return u"Ranges"_s;
    case Section::folders: return u"Folders"_s;
    // Leaves the switch for the return below it, so the function has a result on every path. With
    // no default label, a compiler can still warn when a new section is not handled.
    case Section::handHistories: break;
    }
    return u"Hand Histories"_s;
}

// The delegate.

QuickSwitcherDelegate::QuickSwitcherDelegate(const QuickSwitcherModel& model, const QuickSwitcherListModel& entries,
                                             QString editing, const Theme& theme, QListView& view,
                                             const Preferences* defaults)
    : QStyledItemDelegate(&view), mModel(model), mEntries(entries), mEditing(std::move(editing)), mTheme(theme),
      mView(view), mDefaults(defaults)
{
}

double QuickSwitcherDelegate::ws() const
{
    // Asked of the view each time instead of stored, so the delegate has nothing to update when
    // the scale changes.
    return WorkspaceContext::scaleOf(&mView);
}

QFont QuickSwitcherDelegate::nameFont() const
{
    return switcherNameStyle.font(ws());
}

QSize QuickSwitcherDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Heights use the same two constants as QuickSwitcherView::listHeight. Change them there, not
    // here, or the list's frame will no longer fit its entries.
    const bool header = index.data(QuickSwitcherListModel::isHeaderRole).toBool();
    // The width is the view's: entries span it.
    return {1, scaledPixels(header ? QuickSwitcherView::headerHeight : QuickSwitcherView::rowHeight, ws())};
}

void QuickSwitcherDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QuickSwitcherListModel::Entry* entry = mEntries.entry(index.row());
    if (!entry)
        return;
    // The view uses one painter for all entries, so pen, brush, font and render hints must be put
    // back before the next one is drawn.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (const Row* row = mEntries.row(index.row())) {
        // Rows are compared by value. When no row is lit the pointer is null and the row is
        // painted plain.
        const Row* lit = mModel.litRow();
        paintRow(*painter, option.rect, *row, lit && *lit == *row);
    } else {
        paintHeader(*painter, option.rect, entry->section);
    }
    painter->restore();
}

void QuickSwitcherDelegate::paintHeader(QPainter& painter, const QRectF& rect, Section section) const
{
    const double scale = ws();
    const double padding = QuickSwitcherView::sidePadding * scale;
    painter.setFont(headerStyle.font(scale));
    painter.setPen(Palette::textSecondary.resolve(mTheme.appearance()));
    // Capitals are for the eye only: data() hands out the title in its normal case. Aligning to
    // the bottom sets the header close to the rows it introduces.
    painter.drawText(rect.adjusted(padding, 0, -padding, 0), Qt::AlignLeft | Qt::AlignBottom,
                     QuickSwitcherListModel::title(section).toUpper());
}

// Shares out the row from both ends. The icon column is fixed on the left, the hint and then the
// detail move the right limit inwards, and the name gets what remains. Painting and tests use the
// same result, so a change here moves both.
QuickSwitcherDelegate::RowParts QuickSwitcherDelegate::rowParts(const QRectF& rect, const Row& row, bool lit) const
{
    const double scale = ws();
    RowParts parts;
    // In a 640 wide rectangle at scale 1 the background runs from 6 to 634 and the content from 18
    // to 622. Inset 6 plus padding 12 equals sidePadding, which lines the icons up with the
    // headers and the search symbol.
    parts.background = QRectF(rect.left() + rowInset * scale, rect.top(), rect.width() - 2 * rowInset * scale,
                              QuickSwitcherView::rowHeight * scale);
    const double left = parts.background.left() + rowPadding * scale;
    double right = parts.background.right() - rowPadding * scale;
    const double middle = parts.background.center().y();
    const double spacing = switcherRowSpacing * scale;

    const double iconWidth = QuickSwitcherView::iconColumnWidth(scale);
    parts.icon = QRectF(left, parts.background.top(), iconWidth, parts.background.height());

    // Only the lit row gives up space for the hint, so a long name can be cut shorter while its
    // row is lit.
    if (lit) {
        const double width =
            QFontMetricsF(smallStyle.font(scale)).horizontalAdvance(QuickSwitcherView::hint(row.item, mEditing));
        const double height = smallStyle.lineHeightAt(scale);
        parts.hint = QRectF(right - width, middle - height / 2, width, height);
        right = parts.hint->left() - spacing;
    }
    const double nameLeft = left + iconWidth + spacing;
    if (!row.detail.isEmpty()) {
        // The font arguments must match those paintRow uses for the detail, or the measured width
        // will not be the drawn one.
        const double width = QFontMetricsF(detailStyle.font(scale, std::nullopt, true)).horizontalAdvance(row.detail);
        const double height = detailStyle.lineHeightAt(scale);
        // The detail follows the name, at its full width; only the name gives way.
        QTextLayout layout;
        // Lays the name out as it will be cut, to learn where it ends. With nameLeft 130, right
        // 622, spacing 12 and a detail 100 wide, the name has 380 of room. If it needs 200, the
        // detail starts at 342 and the name's rectangle is 200 wide. A detail that fills the row
        // leaves a room of 0, never a negative one.
        layOutName(layout, nameRuns(row, std::max(0.0, right - width - spacing - nameLeft)), nameFont());
        const double nameWidth = layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
        parts.detail = QRectF(nameLeft + nameWidth + spacing, middle - height / 2, width, height);
        right = parts.detail->left() - spacing;
    }
    const double nameHeight = switcherNameStyle.lineHeightAt(scale);
    // Clamped because hint and detail together can push the right limit past the start of the
    // name.
    parts.name = QRectF(nameLeft, middle - nameHeight / 2, std::max(0.0, right - nameLeft), nameHeight);
    return parts;
}

// Joins the runs into one string and marks the bold ones as format ranges, so that measuring,
// cutting and drawing all see the same glyph widths.
void QuickSwitcherDelegate::layOutName(QTextLayout& layout, const std::vector<QuickSwitcher::Run>& runs,
                                       const QFont& font)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const QuickSwitcher::Run& run : runs) {
        if (run.bold) {
            QTextLayout::FormatRange range;
            // Taken before the run's text is added, so it is the position where this run will
            // begin.
            range.start = int(text.size());
            range.length = int(run.text.size());
            range.format.setFontWeight(QFont::Bold);
            formats.push_back(range);
        }
        text += run.text;
    }
    layout.setText(text);
    layout.setFont(font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // With wrapping off and a width far beyond a real name, the text stays on one line and
    // naturalTextWidth reports its full length. Lines may only be created between beginLayout and
    // endLayout.
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(std::numeric_limits<float>::max() / 4);
    layout.endLayout();
}

// Returns the name's runs untouched when they fit the room, otherwise a cut copy ending in an
// ellipsis. The cut position counts characters of row.name, so the runs joined together must spell
// that name exactly.
std::vector<QuickSwitcher::Run> QuickSwitcherDelegate::nameRuns(const Row& row, double room) const
{
    std::vector<QuickSwitcher::Run> runs = QuickSwitcher::runs(row.name, mModel.searchText());
    const QFont font = nameFont();
    QTextLayout layout;
    layOutName(layout, runs, font);
    if (layout.lineCount() == 0 || layout.lineAt(0).naturalTextWidth() <= room)
        return runs;
    // Cut at the last character after which the ellipsis still fits.
    const QTextLine line = layout.lineAt(0);
    const double ellipsisWidth = QFontMetricsF(font).horizontalAdvance(ellipsis);
    // Stays 0 when not even one character fits beside the ellipsis, which is then shown alone.
    // With room 100 and an ellipsis 12 wide, characters are kept as long as they end at 88 or
    // before.
    int kept = 0;
    for (int index = 1; index <= int(row.name.size()); ++index) {
        if (line.cursorToX(index) + ellipsisWidth > room)
            break;
        kept = index;
    }
    std::vector<QuickSwitcher::Run> cut;
    // Spends the kept characters run by run, so bold survives the cut. For a bold run of 2 and a
    // plain run of 6 with 5 kept, the first stays whole and the second keeps 3.
    int left = kept;
    for (QuickSwitcher::Run& run : runs) {
        if (left <= 0)
            break;
        const int taken = std::min(left, int(run.text.size()));
        cut.push_back({run.text.left(taken), run.bold});
        left -= taken;
    }
    // Must not be bold, because its width was measured in the plain font.
    cut.push_back({ellipsis, false});
    return cut;
}

QString QuickSwitcherDelegate::shownName(const Row& row, double room) const
{
    QString text;
    // Goes through the same nameRuns as paintName, so the text matches what is drawn for that
    // room.
    for (const QuickSwitcher::Run& run : nameRuns(row, room))
        text += run.text;
    return text;
}

void QuickSwitcherDelegate::paintName(QPainter& painter, const QRectF& rect, const Row& row) const
{
    QTextLayout layout;
    // Cuts the name to the rectangle from rowParts, so the text keeps clear of the detail and the
    // hint.
    layOutName(layout, nameRuns(row, rect.width()), nameFont());
    if (layout.lineCount() == 0)
        return;
    // Centres by the height of the line as laid out, since QTextLayout draws from the line's top
    // and not from its baseline.
    const double top = rect.center().y() - layout.lineAt(0).height() / 2;
    painter.setPen(Palette::textPrimary.resolve(mTheme.appearance()));
    layout.draw(&painter, QPointF(rect.left(), top));
}

void QuickSwitcherDelegate::paintRow(QPainter& painter, const QRectF& rect, const Row& row, bool lit) const
{
    const double scale = ws();
    const Appearance appearance = mTheme.appearance();
    const RowParts parts = rowParts(rect, row, lit);
    // Painted first, so that the icon and texts lie on top of it.
    if (lit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::accentSoft.resolve(appearance));
        painter.drawRoundedRect(parts.background, rowRadius * scale, rowRadius * scale);
    }

    const QColor secondary = Palette::textSecondary.resolve(appearance);
    const double middle = parts.icon.center().y();
    switch (row.item.kind) {
    case QuickSwitcherItem::Kind::spot: {
        const QSizeF size = MiniBoardRow::size(scale);
        MiniBoardRow::paint(painter, QPointF(parts.icon.left(), middle - size.height() / 2), row.boardSlots, scale,
                            appearance, mDefaults ? storedCardColorMode(*mDefaults) : CardColorMode::twoColor);
        break;
    }
    case QuickSwitcherItem::Kind::range:
    case QuickSwitcherItem::Kind::preset:
        // Without weights the icon column stays blank, but the name keeps its place because
        // rowParts reserves the column for every kind.
        if (row.weights) {
            const double cell = QuickSwitcherView::rangeCell * scale;
            RangePicture::paint(painter, QPointF(parts.icon.left(), middle - RangePicture::size(cell).height() / 2),
                                *row.weights, cell, appearance);
        }
        break;
    case QuickSwitcherItem::Kind::folder:
    case QuickSwitcherItem::Kind::handHistories: {
        const double side = symbolSide(scale);
        paintSymbol(painter, row.item.kind == QuickSwitcherItem::Kind::folder ? Symbol::folder : Symbol::rectangleStack,
                    QRectF(parts.icon.left(), middle - side / 2, side, side), secondary);
        break;
    }
    }

    paintName(painter, parts.name, row);
    // Has to follow paintName, which leaves the pen in the primary text colour.
    painter.setPen(secondary);
    if (parts.detail) {
        painter.setFont(detailStyle.font(scale, std::nullopt, true));
        painter.drawText(*parts.detail, Qt::AlignLeft | Qt::AlignVCenter, row.detail);
    }
    if (parts.hint) {
        painter.setFont(smallStyle.font(scale));
        painter.drawText(*parts.hint, Qt::AlignLeft | Qt::AlignVCenter, QuickSwitcherView::hint(row.item, mEditing));
    }
}

// The palette.

QuickSwitcherView::QuickSwitcherView(QuickSwitcherModel* model, QString editing, const Theme& theme,
                                     const Preferences* defaults, QWidget* parent)
    : QWidget(parent), mModel(model), mEditing(std::move(editing)), mEnv(this, theme)
{
    // The view becomes the model's parent and deletes it, so the caller must pass a heap object
    // and not delete it as well.
    mModel->setParent(this);
    setAccessibleName(u"Open"_s);
    new OpensOnFieldModifier(this);

    const QString label = u"Open a spot, range or folder"_s;
    // The field reads and writes the query through these two functions. A change that starts in
    // the model reaches it by the queryChanged connection to refresh.
    mField = new MacTextField(
        {[this] { return mModel->query(); }, [this](const QString& query) { mModel->setQuery(query); }},
        {.label = label, .prompt = label}, theme, this);

    mList = new QListView(this);
    mList->setAccessibleName(u"Matches"_s);
    mList->setFrameShape(QFrame::NoFrame);
    // Focus stays in the search field while the pointer works in the list, so typing is not
    // interrupted by a click on a row.
    mList->setFocusPolicy(Qt::NoFocus);
    mList->setSelectionMode(QAbstractItemView::NoSelection);
    mList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    mList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, the view would report entered only while a mouse button is held, and
    // hovering would not light rows.
    mList->setMouseTracking(true);
    // The panel draws the surface behind the palette.
    mList->viewport()->setAutoFillBackground(false);
    mList->setAutoFillBackground(false);
    // Must be created before the view connects its own listChanged below. Qt calls slots in the
    // order they were connected, so the entries are already rebuilt when the view shows and places
    // the list.
    mEntries = new QuickSwitcherListModel(*mModel, this);
    mList->setModel(mEntries);
    mDelegate = new QuickSwitcherDelegate(*mModel, *mEntries, mEditing, theme, *mList, defaults);
    mList->setItemDelegate(mDelegate);
    mListViewport = mList->viewport();
    mList->viewport()->installEventFilter(this);
    connect(mList, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        // A header has no row, so moving the pointer over one leaves the lit row as it was.
        if (const Row* row = mEntries->row(index.row()))
            mModel->light(row->item);
    });

    connect(mModel, &QuickSwitcherModel::listChanged, this, &QuickSwitcherView::listChanged);
    connect(mModel, &QuickSwitcherModel::litChanged, this, &QuickSwitcherView::litChanged);
    connect(mModel, &QuickSwitcherModel::queryChanged, mField, &MacTextField::refresh);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        // The list remembers the entry heights it has laid out, so it must be told to ask sizeHint
        // again at the new scale.
        emit mDelegate->sizeHintChanged(QModelIndex());
        place();
    });
    // Colours are resolved at each paint and no size depends on them, so a repaint is enough.
    connect(&theme, &Theme::appearanceChanged, mList->viewport(), qOverload<>(&QWidget::update));
    // A change of deck in the settings window redraws the boards at once.
    if (defaults)
        connect(defaults, &Preferences::changed, mList->viewport(), qOverload<>(&QWidget::update));
    // The model may have had its list before the connections existed, so the note, the visibility
    // and the first size are set up by a direct call.
    listChanged();
}

QuickSwitcherView::~QuickSwitcherView() = default;

// Two groups with 5 rows need 52 + 200 + 2 = 254. Three groups with 9 rows would need 440, so the
// result stops at 392 and the list scrolls.
double QuickSwitcherView::listHeight(std::size_t groups, std::size_t rows)
{
    return std::min(headerHeight * double(groups) + rowHeight * double(rows) + 2, maxListHeight);
}

double QuickSwitcherView::iconColumnWidth(double ws)
{
    // A spot's board is wider than the column: the column grows to it, so names never run over a
    // board and stay in line from group to group.
    return std::max(iconColumn * ws, MiniBoardRow::size(ws).width());
}

QString QuickSwitcherView::hint(const QuickSwitcher::Item& item, const QString& editing)
{
    return isRangeKind(item.kind) ? u"\u21A9 Load into "_s + editing : u"\u21A9 Open"_s;
}

QString QuickSwitcherView::keycapText()
{
    return displayText(KeyboardShortcut{U'o', Qt::ControlModifier});
}

// Modifiers must match exactly: Ctrl+Return opens in a new tab, but Ctrl+Shift+Return gives none,
// as does an arrow with Shift. Releases give none too, so one press counts once.
std::optional<QuickSwitcherModel::Key> QuickSwitcherView::keyCommand(const KeyEvent& key)
{
    if (key.type != KeyEvent::Type::keyDown)
        return std::nullopt;
    // Only Shift, Ctrl, Alt and Meta count: Caps Lock and the keypad never change the key.
    const std::uint32_t modifiers = key.modifierFlags & KeyEvent::shortcutFlagsMask;
    switch (key.keyCode) {
    case KeyEvent::downArrowKeyCode:
        if (modifiers == 0)
            return QuickSwitcherModel::Key::down;
        break;
    case KeyEvent::upArrowKeyCode:
        if (modifiers == 0)
            return QuickSwitcherModel::Key::up;
        break;
    case KeyEvent::returnKeyCode:
    case KeyEvent::enterKeyCode:
        if (modifiers == 0)
            return QuickSwitcherModel::Key::open;
        if (modifiers == KeyEvent::ctrlFlag)
            return QuickSwitcherModel::Key::openInNewTab;
        break;
    default: break;
    }
    return std::nullopt;
}

void QuickSwitcherView::listChanged()
{
    const QuickSwitcher::List& list = mModel->list();
    const std::optional<QString> line = list.groups.empty() ? list.noMatchLine : std::nullopt;
    // The note is kept while its text stays the same and replaced when it differs. With no line to
    // show it is removed; deleting a null note does nothing.
    if (!line || !mNote || mNote->spec().text != *line) {
        delete mNote;
        mNote = line ? new Note({*line, false}, std::nullopt, {}, {}, mEnv.theme(), this) : nullptr;
        if (mNote)
            mNote->show();
    }
    mList->setVisible(!list.groups.empty());
    // Comes last because the palette's height depends on the note and groups just settled.
    place();
}

void QuickSwitcherView::litChanged()
{
    // Repaints all visible rows, since the row that lost the light changes along with the one that
    // gained it.
    mList->viewport()->update();
    const Row* lit = mModel->litRow();
    if (!lit)
        return;
    // lit() is cast to unsigned only after litRow has shown that there is a lit row. The entry
    // differs from the row number by the headers above it, and EnsureVisible leaves the list still
    // when the entry is already in full view.
    if (const std::optional<int> entry = mEntries->entryOfRow(std::size_t(mModel->lit())))
        mList->scrollTo(mEntries->index(*entry), QAbstractItemView::EnsureVisible);
}

// The height between search row and footer: the list if there are groups, else the padded note,
// else 0. The note's height depends on its width, so the width here, 640 - 36 = 604 at scale 1,
// must be the one place gives it.
int QuickSwitcherView::middleHeight() const
{
    const double scale = ws();
    const QuickSwitcher::List& list = mModel->list();
    if (!list.groups.empty())
        return scaledPixels(listHeight(list.groups.size(), list.rowCount()), scale);
    if (mNote)
        return scaledPixels(notePaddingTop, scale) +
               mNote->heightForWidth(scaledPixels(paletteWidth, scale) - 2 * scaledPixels(sidePadding, scale)) +
               scaledPixels(notePaddingBottom, scale);
    return 0;
}

QSize QuickSwitcherView::sizeHint() const
{
    const double scale = ws();
    // Each part is rounded on its own, as in place and footerRect, so the pieces meet without
    // gaps. At scale 1 the fixed parts make 54 + 1 + 8 + 36 = 99, and a list of 254 brings the
    // palette to 353.
    return {scaledPixels(paletteWidth, scale), scaledPixels(searchRowHeight, scale) + ruleWidth + middleHeight() +
                                                   scaledPixels(footerGap, scale) + scaledPixels(footerHeight, scale)};
}

QRectF QuickSwitcherView::keycapRect() const
{
    const double scale = ws();
    const double width =
        QFontMetricsF(smallStyle.font(scale)).horizontalAdvance(keycapText()) + 2 * keycapPadding * scale;
    const double height = smallStyle.lineHeightAt(scale) + 2 * scale;
    // This local hides the class constant of the same name: here it is the search row's height, 54
    // at scale 1, not a list row's 40. The same holds in place and paintEvent.
    const double rowHeight = scaledPixels(searchRowHeight, scale);
    return {scaledPixels(paletteWidth, scale) - sidePadding * scale - width, (rowHeight - height) / 2, width, height};
}

QRectF QuickSwitcherView::footerRect() const
{
    const double scale = ws();
    // The same sum as in sizeHint without the footer itself, so the footer ends at the palette's
    // lower edge. A part added to one must be added to the other.
    const int top = scaledPixels(searchRowHeight, scale) + ruleWidth + middleHeight() + scaledPixels(footerGap, scale);
    return {0, double(top), double(scaledPixels(paletteWidth, scale)), double(scaledPixels(footerHeight, scale))};
}

// Fixes the palette's size and lays out its children. Call it after anything that changes the
// scale, the list or the note.
void QuickSwitcherView::place()
{
    const double scale = ws();
    const QSize size = sizeHint();
    setFixedSize(size);
    const int rowHeight = scaledPixels(searchRowHeight, scale);
    const QRectF keycap = keycapRect();
    const int fieldLeft = int(std::lround((sidePadding + searchSpacing) * scale + symbolSide(scale)));
    // Rounded down to keep the field clear of the keycap; the width below is clamped at 0 in case
    // the two sides cross.
    const int fieldRight = int(std::floor(keycap.left() - searchSpacing * scale));
    const int fieldHeight = mField->sizeHint().height();
    mField->setGeometry(fieldLeft, (rowHeight - fieldHeight) / 2, std::max(0, fieldRight - fieldLeft), fieldHeight);

    const int middleTop = rowHeight + ruleWidth;
    mList->setGeometry(0, middleTop, size.width(), middleHeight());
    if (mNote) {
        const int side = scaledPixels(sidePadding, scale);
        const int width = size.width() - 2 * side;
        mNote->setGeometry(side, middleTop + scaledPixels(notePaddingTop, scale), width, mNote->heightForWidth(width));
    }
    // The symbol, keycap, rules and footer are painted and not widgets, so they move only with a
    // repaint.
    update();
}

void QuickSwitcherView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Puts the size back when something else has set it. The comparison also ends the recursion,
    // since place resizes the view and leads here again with the sizes equal.
    if (size() != sizeHint())
        place();
}

void QuickSwitcherView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Installed only while the palette is shown. The handler can outlive the view, hence the
    // QPointer. It returns true only if the key is a command and the model's press accepts it, so
    // ordinary typing gives false.
    InWindowPanelKeys::of(this).set([self = QPointer(this)](const KeyEvent& key) {
        if (!self)
            return false;
        const std::optional<QuickSwitcherModel::Key> command = keyCommand(key);
        return command && self->mModel->press(*command);
    });
}

void QuickSwitcherView::hideEvent(QHideEvent* event)
{
    // An empty handler takes the place of the one set in showEvent, so a hidden palette no longer
    // acts on keys.
    InWindowPanelKeys::of(this).set({});
    QWidget::hideEvent(event);
}

bool QuickSwitcherView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mListViewport && event->type() == QEvent::MouseButtonRelease) {
        // Rows are chosen on release. A handled release is swallowed, so the list does not go on
        // processing it after the choice may have closed the palette; a click that hits no row
        // passes through.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && click(mouse->position().toPoint(), mouse->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool QuickSwitcherView::click(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    // Empty space below the entries yields an invalid index with row -1, and a header yields no
    // row, so both count as not handled.
    const Row* row = mEntries->row(mList->indexAt(point).row());
    if (!row)
        return false;
    // Perform may close the palette and end this view, so nothing is read after it.
    mModel->perform(QuickSwitcherAction::choosing(row->item, modifiers.testFlag(Qt::ControlModifier)));
    return true;
}

// Paints the search row and the footer only; the field, list and note in between are child widgets
// that draw themselves.
void QuickSwitcherView::paintEvent(QPaintEvent*)
{
    const double scale = ws();
    const Appearance appearance = mEnv.appearance();
    const QColor secondary = Palette::textSecondary.resolve(appearance);
    const QColor rule = Palette::divider.resolve(appearance);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int rowHeight = scaledPixels(searchRowHeight, scale);
    const double side = symbolSide(scale);
    paintSymbol(painter, Symbol::magnifyingGlass, QRectF(sidePadding * scale, (rowHeight - side) / 2, side, side),
                secondary);

    const QRectF keycap = keycapRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceSunken.resolve(appearance));
    painter.drawRoundedRect(keycap, keycapRadius * scale, keycapRadius * scale);
    const QFont small = smallStyle.font(scale);
    painter.setFont(small);
    painter.setPen(secondary);
    painter.drawText(keycap, Qt::AlignCenter, keycapText());

    painter.fillRect(QRect(0, rowHeight, width(), ruleWidth), rule);

    const QRectF footer = footerRect();
    painter.fillRect(QRectF(footer.left(), footer.top(), footer.width(), ruleWidth), rule);
    const QFontMetricsF metrics(small);
    // Starts one rule's width lower, so the hints are centred in the space beneath the line.
    const QRectF content = footer.adjusted(sidePadding * scale, ruleWidth, -sidePadding * scale, 0);
    painter.setPen(secondary);
    double x = content.left();
    for (const QString& text : footerHints()) {
        const double width = metrics.horizontalAdvance(text);
        // The extra pixel keeps rounding from clipping the last glyph. It is not added to x, so
        // the hints stay exactly one footer spacing apart.
        painter.drawText(QRectF(x, content.top(), width + 1, content.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width + switcherFooterSpacing * scale;
    }
    painter.drawText(content, Qt::AlignRight | Qt::AlignVCenter, closeHint);
}

} // namespace corvane
