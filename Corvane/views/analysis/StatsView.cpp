/*
 * Paints the analysis tree as sections and rows, and turns mouse, keyboard, menu and screen-reader
 * input into filter, fold and highlight changes. The static layout() computes the rectangles from
 * the tree and a snapshot of marks; painting, hit testing, tooltips and accessibility then share
 * the stored result. Input handlers do not edit that result: they change models or preferences,
 * whose signals lead to relayout(), which replaces it as a whole. Row and header indices and
 * accessible ids therefore hold for one layout only.
 */
#include "Corvane/views/analysis/StatsView.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/AccessibleFactory.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PaintedPartAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/AnalysisSectionChrome.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Serves as the key in Preferences and, converted to a std::string, as the key of the spot's
// override.
const QString barsKey = u"analysisPercentageBars"_s;

// Nothing at or below this many combinations is drawn.
constexpr double emptyCount = 1e-9;

// The Analysis settings reader resolves the spot's bars setting like every other one.
bool showsBars(SpotSession& session, Preferences& defaults)
{
    // A setting that was never stored counts as on. The stored value is also the fallback for text
    // that is neither of the two exact words: with false stored, "true" gives true, while "yes"
    // gives false.
    const bool stored = defaults.boolean(barsKey).value_or(true);
    const std::string raw = SpotOverrideLayer::value(barsKey.toStdString(), &session, stored ? "true" : "false");
    if (raw == "true")
        return true;
    if (raw == "false")
        return false;
    return stored;
}

// Rows and section figures as screen readers meet them, in drawing order: each row, then each
// header's figures.
class StatsViewItemAccessible : public PaintedPartAccessible<StatsView>, public QAccessibleActionInterface {
public:
    StatsViewItemAccessible(StatsView* view, std::size_t index) : PaintedPartAccessible(view), mIndex(index) {}

    // row() and header() call this first, so it must not call them. It compares the index with a
    // count read straight from the layout.
    bool isValid() const override { return mHost && mIndex < itemCount(); }
    QAccessible::Role role() const override { return row() ? QAccessible::TreeItem : QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (const StatsView::Row* r = row()) {
            switch (t) {
            case QAccessible::Name: return StatsView::accessibleName(r->spec);
            case QAccessible::Description: return r->help;
            default: return {};
            }
        }
        if (const StatsView::Header* h = header()) {
            switch (t) {
            case QAccessible::Name: return headerLabel(*h);
            case QAccessible::Description: return h->help;
            default: return {};
            }
        }
        return {};
    }

    QRect rect() const override
    {
        // The figures can be dereferenced unchecked, because header() returns just those headers
        // that have them. An invalid item leaves the rectangle null and reports an empty one.
        QRectF local;
        if (const StatsView::Row* r = row())
            local = r->rect;
        else if (const StatsView::Header* h = header())
            local = *h->figures;
        if (!mHost || local.isNull())
            return {};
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
        if (const StatsView::Row* r = row()) {
            state.expandable = r->spec.fold != AnalysisRow::Fold::none;
            state.expanded = r->spec.fold == AnalysisRow::Fold::open;
            state.collapsed = r->spec.fold == AnalysisRow::Fold::folded;
            state.selected = r->outlined;
            state.focusable = true;
            state.focused = mHost->hasFocus() && mHost->currentRow() == mIndex;
        }
        state.invisible = !mHost->isVisible();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the actions through this cast; without it the names below would never be
        // asked for.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A row offers a press if it has a filter key and a toggle if it can fold, so it may offer
        // both, one or none.
        if (const StatsView::Row* r = row()) {
            if (r->click.key)
                names << pressAction();
            if (r->click.foldID)
                names << toggleAction();
        } else if (header()) {
            names << pressAction();
        }
        return names;
    }

    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        const QRectF target = row() ? row()->rect : *header()->figures;
        // The same path a click takes, with no modifier held.
        QPointF at = target.center();
        // A toggle must land on the chevron, because hitAt() tells folding from selecting by
        // position alone. The chevron's centre is relative to the row and is moved by the row's
        // corner. Any name other than the two known actions does nothing.
        if (const StatsView::Row* r = row(); r && name == toggleAction()) {
            const AnalysisRow::Layout rowLayout = AnalysisRow::layout(r->spec, r->rect.width(), mHost->ws());
            if (!rowLayout.chevron)
                return;
            at = r->rect.topLeft() + rowLayout.chevron->center();
        } else if (name != pressAction()) {
            return;
        }
        QMouseEvent press(QEvent::MouseButtonPress, at, mHost->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, mHost->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(mHost, &press);
        // The release can change a filter or a fold and so lead to relayout(), which deletes this
        // very interface. No member may be touched after this call.
        QCoreApplication::sendEvent(mHost, &release);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::size_t itemCount() const
    {
        if (!mHost)
            return 0;
        std::size_t count = mHost->currentLayout().rows.size();
        for (const StatsView::Header& h : mHost->currentLayout().headers)
            count += h.figures ? 1 : 0;
        return count;
    }
    const StatsView::Row* row() const
    {
        if (!isValid())
            return nullptr;
        const auto& rows = mHost->currentLayout().rows;
        return mIndex < rows.size() ? &rows[mIndex] : nullptr;
    }
    // Figures are numbered after the rows, skipping headers without any. With 12 rows and figures
    // on the first and third header, index 12 is the first header and 13 the third. The
    // short-circuit in the loop advances the counter for headers with figures alone.
    const StatsView::Header* header() const
    {
        if (!isValid())
            return nullptr;
        std::size_t at = mHost->currentLayout().rows.size();
        for (const StatsView::Header& h : mHost->currentLayout().headers)
            if (h.figures && at++ == mIndex)
                return &h;
        return nullptr;
    }
    QString headerLabel(const StatsView::Header& h) const { return mHost->figuresLabel(h); }

    std::size_t mIndex;
};

} // namespace

// The tree as one element whose children are its rows and figures; the children's interfaces
// are made when first asked for and dropped at every new layout.
class StatsViewAccessible : public QAccessibleWidget {
public:
    explicit StatsViewAccessible(StatsView* view) : QAccessibleWidget(view, QAccessible::Tree) {}

    // Has to count exactly as itemCount() of the item class does, since an index accepted here is
    // checked there again for validity.
    int childCount() const override
    {
        int count = int(view()->mLayout.rows.size());
        for (const StatsView::Header& h : view()->mLayout.headers)
            count += h.figures ? 1 : 0;
        return count;
    }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto& ids = view()->mAccessibleIDs;
        // The list grows to the highest index asked for, and 0 marks a child whose interface has
        // not been made yet.
        if (ids.size() <= std::size_t(index))
            ids.resize(std::size_t(index) + 1, 0);
        QAccessible::Id& id = ids[std::size_t(index)];
        // Registering hands the interface to Qt's cache, which keeps it until it is deleted by id.
        // relayout() and the view's destructor do that.
        if (!id)
            id = QAccessible::registerAccessibleInterface(new StatsViewItemAccessible(view(), std::size_t(index)));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Finds just the children that child() has already made; an interface unknown to the list
        // gives -1.
        const auto& ids = view()->mAccessibleIDs;
        for (std::size_t index = 0; index < ids.size(); ++index)
            if (ids[index] && QAccessible::accessibleInterface(ids[index]) == child)
                return int(index);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPointF at = view()->mapFromGlobal(QPoint(x, y));
        const auto& rows = view()->mLayout.rows;
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (rows[index].rect.contains(at))
                return child(int(index));
        return nullptr;
    }

private:
    StatsView* view() const { return static_cast<StatsView*>(widget()); }
};

StatsView::StatsView(Services services, QWidget* parent)
    : QWidget(parent), mServices(std::move(services)), mEnv(this, mServices.theme)
{
    // Qt keeps a given factory once, so installing it again with another view changes nothing.
    QAccessible::installFactory(accessibleThrough<StatsView, StatsViewAccessible>);
    setAccessibleName(u"Analysis"_s);
    // Without tracking, move events arrive only while a button is held, and rows would not react
    // to hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    SpotSession& session = mServices.session;
    Preferences& defaults = mServices.defaults;
    mTree = std::make_unique<SpotAnalysisTree>(session, defaults);
    connect(mTree.get(), &SpotAnalysisTree::changed, this, &StatsView::relayout);
    // The open folds live in Preferences, so a toggle comes back to the view through this signal.
    // Other keys do not affect the layout.
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (key == AnalysisFolding::openedKey || key == barsKey)
            relayout();
    });
    connect(&session, &SpotSession::analysisOverridesChanged, this, &StatsView::relayout);
    // The active filter can be a different object after the cast changes, so its signals are
    // connected anew before the rows are laid out from it.
    connect(&session, &SpotSession::activeCastChanged, this, [this] {
        watchFilter();
        relayout();
    });
    connect(&session.highlight(), &HighlightModel::stickyKeysChanged, this, &StatsView::relayout);
    // Appearance affects colours, not sizes, so the stored layout stays valid and a repaint will
    // do.
    connect(&mServices.theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &StatsView::relayout);
    watchFilter();
    relayout();
}

StatsView::~StatsView()
{
    for (QAccessible::Id id : mAccessibleIDs)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

const AnalysisTree& StatsView::tree() const
{
    return mTree->tree();
}

const std::vector<std::string>& StatsView::foldIDs() const
{
    return mTree->foldIDs();
}

FilterModel& StatsView::filter() const
{
    return mServices.session.activeFilters();
}

void StatsView::watchFilter()
{
    // The stored handles cut the previous filter off without needing a pointer to it, and
    // disconnecting one whose sender is already gone is harmless. Left connected, a filter no
    // longer active would keep causing layouts.
    for (const QMetaObject::Connection& connection : mFilterConnections)
        disconnect(connection);
    mFilterConnections.clear();
    FilterModel& active = filter();
    mFilterConnections.push_back(connect(&active, &FilterModel::modesChanged, this, &StatsView::relayout));
    mFilterConnections.push_back(connect(&active, &FilterModel::filterAvailableChanged, this, &StatsView::relayout));
}

QString StatsView::rowHelp(bool marked, bool muted)
{
    // Muted wins over marked: a row that is both gets this text without the pinned prefix,
    // although its bar is still painted.
    if (muted)
        return u"Hands counted here that sit in none of the rows above"_s;
    return (marked ? u"Pinned to this spot · "_s : QString()) +
           u"Click: cycle filter · Alt-click: delete · Ctrl-click: multi-highlight · Right-click: options"_s;
}

QString StatsView::headerHelp(const std::string& sectionKey)
{
    // The overlap sentence is left out for the one key "sec.made" and added for the others.
    return u"This section's hands · "_s +
           (sectionKey == "sec.made" ? QString() : u"Rows can overlap: one hand can be two things at once · "_s) +
           u"Click: cycle filter (keep → delete → clear)"_s;
}

QRectF StatsView::pinBar(const QRectF& line, double ws)
{
    return {line.left() - pinOffset * ws, line.top(), pinWidth * ws, line.height()};
}

// Gathers what layout() needs besides the tree, so that function can stay static. The mode and
// note callbacks hold references to the active filter and the theme, so the result is meant for
// immediate use and is not stored.
StatsView::Marks StatsView::marks() const
{
    SpotSession& session = mServices.session;
    const FilterModel& active = filter();
    return {
        AnalysisFolding::openIDs(mServices.defaults),
        active.filterAvailable(),
        [&active](const std::string& key) { return active.mode(key); },
        session.highlight().stickyKeys(),
        showsBars(session, mServices.defaults),
        AnalysisTotals(session).stats.totalCombos,
        [&theme = mServices.theme](const QString& text, double width) {
            // A temporary note without a parent, built with the same arguments as in placeNotes(),
            // so the height measured here is the height the real note will need.
            const Note probe({text, false}, 1.0, {}, u"Dismiss"_s, theme);
            return double(probe.heightForWidth(int(width)));
        },
    };
}

namespace {

// Stacks the rows of one section from top to bottom. y is the running lower edge: it starts below
// the header and ends at the bottom of the last row, where layout() reads it to size the panel.
// Indentation does not narrow the rectangles; it travels as the level in the row's spec.
struct LayoutBuilder {
    const StatsView::Marks& marks;
    double ws;
    double x;
    double width;
    double y = 0;
    StatsView::Layout& out;

    void node(const StatNode& node, const std::optional<AnalysisRowHue>& hue, int level)
    {
        // Written as a negated comparison, so a count that is not a number is skipped too.
        // Children of a skipped node are not visited.
        if (!(node.n > emptyCount))
            return;
        // Folding needs children and an id. A node with children but no id gets no chevron, and
        // its children are not drawn.
        const bool parent = !node.children.empty() && node.id.has_value();
        const bool open = parent && marks.open.contains(*node.id);
        StatsView::Row row;
        // The share is a percentage of all combinations: 12 of 300 gives 4. A total of zero gives
        // 0 instead of a division by zero. A hue passed in by the parent wins over the node's own,
        // so a whole branch takes the colour of its top row.
        row.spec = {
            .name = node.label,
            .share = marks.total > 0 ? node.n / marks.total * 100 : 0,
            .combos = node.n,
            .hue = hue.value_or(node.hue),
            .level = level,
            .filter = node.key && marks.filterAvailable ? marks.mode(*node.key) : StatFilterMode::none,
            .fold = parent ? (open ? AnalysisRow::Fold::open : AnalysisRow::Fold::folded) : AnalysisRow::Fold::none,
            .muted = node.muted,
            .showsBar = marks.showsBars,
            .foldHint = StatsView::foldHint,
        };
        y += StatsView::lineSpacing * ws;
        row.rect = QRectF(x, y, width, AnalysisRow::height(row.spec, ws));
        y += row.rect.height();
        row.help = StatsView::rowHelp(node.marked, node.muted);
        row.click = {node.key, node.children.empty() ? std::nullopt : node.id, AnalysisTree::foldIDs(node)};
        row.marked = node.marked;
        row.outlined = node.key && marks.filterAvailable && marks.sticky.contains(*node.key);
        // Copied out because the row is moved into the layout before its children need the colour.
        // The drawn line is also recorded before that move.
        const AnalysisRowHue rowHue = row.spec.hue;
        out.drawn.add({AnalysisDrawnLine::Row{node.label, AnalysisRow::shareText(row.spec),
                                              AnalysisRow::countText(row.spec), level, node.muted}});
        out.rows.push_back(std::move(row));
        // Children follow directly after their parent, so the order in the vector is the order on
        // screen, which the arrow keys and the accessible indices rely on.
        if (open)
            for (const StatNode& child : node.children)
                this->node(child, rowHue, level + 1);
    }
};

} // namespace

// Depends on its arguments alone and touches no widget, so heightForWidth() can try other widths
// without disturbing what is on show. y runs down the view; the count line, an optional note and
// the sections move it on in turn.
StatsView::Layout StatsView::layout(const AnalysisTree& tree, const Marks& marks, double width, double ws)
{
    Layout out;
    const AnalysisCountLine::Layout count = AnalysisCountLine::layout(tree.countLine, ws);
    out.countLine = QRectF(QPointF(0, 0), count.size);
    double y = out.countLine.bottom() + countLineGap * ws;
    if (tree.note) {
        y += 2 * ws;
        // Without a measuring callback the note takes no height, though it is still listed.
        const double height = marks.noteHeight ? marks.noteHeight(*tree.note, width) : 0;
        out.notes.emplace_back(QRectF(0, y, width, height), *tree.note);
        out.drawn.add({AnalysisDrawnLine::Note{*tree.note}});
        y += height + stackSpacing * ws;
    }
    const QFont captionFont = AnalysisQuietText::style().font(ws);
    const double captionHeight = AnalysisQuietText::style().lineHeightAt(ws);
    for (std::size_t index = 0; index < tree.sections.size(); ++index) {
        const AnalysisTreeSection& section = tree.sections[index];
        Header header;
        header.section = index;
        header.headerKey = section.headerKey;
        header.filterKey = section.filterKey;
        header.filterMode = section.filterKey ? marks.mode(*section.filterKey) : StatFilterMode::none;
        header.help = section.headerKey ? headerHelp(*section.headerKey) : QString();
        header.panel = QRectF(0, y, width, 0);
        const QRectF inside = AnalysisSectionPanel::content(QRectF(0, y, width, 1e6), ws);
        const QRectF line = AnalysisSectionLine::content(inside, ws);
        const bool figures = section.headerKey && section.figures;
        // A caption sits at the end of the title line when the section has no header key.
        // Otherwise it gets a line of its own below, since that end is kept for the figures.
        const bool trailingCaption = !section.headerKey && section.caption;
        const QSizeF trailing =
            figures           ? AnalysisSectionFigures::size(*section.figures, ws)
            : trailingCaption ? QSizeF(QFontMetricsF(captionFont).horizontalAdvance(*section.caption), captionHeight)
                              : QSizeF();
        header.title = AnalysisSectionTitleLine::layout(section.title, header.filterMode, trailing, line.width(), ws);
        header.rect = QRectF(line.left(), inside.top(), line.width(), header.title.background.height());
        // The title's layout starts at its own origin, so the trailing part is moved to where the
        // header lies in the view.
        const QRectF trailingRect = header.title.trailing.translated(header.rect.topLeft());
        if (figures)
            header.figures = trailingRect;
        double cy = header.rect.bottom();
        if (trailingCaption) {
            header.caption = trailingRect;
        } else if (section.caption) {
            cy += lineSpacing * ws;
            header.caption = QRectF(line.left(), cy, line.width(), captionHeight);
            cy += captionHeight;
        }
        out.drawn.add({AnalysisDrawnLine::Title{section.title, section.headerKey ? section.figures : std::nullopt,
                                                section.caption}});
        LayoutBuilder rows{marks, ws, line.left(), line.width(), cy, out};
        for (const StatNode& node : section.rows)
            rows.node(node, std::nullopt, 0);
        // The height of the content is the last row's bottom minus the inner top, for example 190
        // - 110 = 80. If no row is drawn, it covers the header and its caption.
        header.panel.setHeight(AnalysisSectionPanel::height(rows.y - inside.top(), ws));
        y = header.panel.bottom() + stackSpacing * ws;
        out.headers.push_back(std::move(header));
    }
    // Takes back the gap added after the last block: with a spacing of 8 and a last panel ending
    // at 300, y is 308 and the height 300. The maximum keeps the count line inside the view when
    // there are no sections.
    out.height = std::max(out.countLine.bottom(), y - stackSpacing * ws);
    return out;
}

void StatsView::relayout()
{
    // The children's interfaces know their item by index, and after the new layout the same index
    // can mean another row. They go first, so that none describes the wrong item.
    for (QAccessible::Id id : mAccessibleIDs)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    mAccessibleIDs.clear();
    mLayout = layout(tree(), marks(), width(), ws());
    if (mServices.foldScope)
        mServices.foldScope->setIDs({foldIDs()});
    placeNotes();
    // The layout may have moved the rows away from under a resting pointer, which sends no move
    // event, so the pointer's position is asked for here.
    if (mHovered && !hitAt(mapFromGlobal(QCursor::pos())))
        mHovered.reset();
    // The height may have changed, so the surrounding layout has to ask for it again.
    updateGeometry();
    update();
}

void StatsView::placeNotes()
{
    // Keeps mNotes[i] matched to the layout's note i. Surplus widgets go from the back, so the
    // remaining indices stay right.
    while (mNotes.size() > mLayout.notes.size()) {
        delete mNotes.back();
        mNotes.pop_back();
    }
    for (std::size_t index = 0; index < mLayout.notes.size(); ++index) {
        const auto& [rect, text] = mLayout.notes[index];
        if (index == mNotes.size()) {
            mNotes.push_back(new Note({text, false}, 1.0, {}, u"Dismiss"_s, mServices.theme, this));
            // A child created after its parent became visible stays hidden until it is shown
            // explicitly.
            mNotes.back()->show();
        } else if (mNotes[index]->spec().text != text) {
            // A note is replaced when its text changed and otherwise kept, so a plain relayout
            // just moves it.
            delete mNotes[index];
            mNotes[index] = new Note({text, false}, 1.0, {}, u"Dismiss"_s, mServices.theme, this);
            mNotes[index]->show();
        }
        mNotes[index]->setGeometry(rect.toAlignedRect());
    }
}

QString StatsView::figuresLabel(const Header& header) const
{
    // header.section indexes the tree's sections, not the layout's headers. The label stays empty
    // until the totals have landed, and also for a section without a total.
    const AnalysisTreeSection& section = tree().sections[header.section];
    const AnalysisTotals totals(mServices.session);
    return totals.landed && section.total ? totals.figureText(*section.total) : QString();
}

const StatsView::Row* StatsView::row(const QString& label) const
{
    // Returns the topmost row if several share the label. The pointer refers into the current
    // layout and is void after the next relayout().
    const auto found = std::ranges::find(mLayout.rows, label, [](const Row& r) { return r.spec.name; });
    return found == mLayout.rows.end() ? nullptr : &*found;
}

QSize StatsView::sizeHint() const
{
    return {int(std::ceil(320 * ws())), heightForWidth(int(std::ceil(320 * ws())))};
}

QSize StatsView::minimumSizeHint() const
{
    return {int(std::ceil(200 * ws())), 0};
}

int StatsView::heightForWidth(int width) const
{
    // The current width is answered from the stored layout. Any other width runs a complete layout
    // whose result is thrown away after its height is read.
    if (width == this->width())
        return int(std::ceil(mLayout.height));
    return int(std::ceil(layout(tree(), marks(), width, ws()).height));
}

void StatsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void StatsView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mServices.theme.appearance();
    const double scale = ws();
    const AnalysisTree& current = tree();
    AnalysisCountLine::paint(painter, AnalysisCountLine::layout(current.countLine, scale), scale, appearance);
    const QRectF dirty = event->rect();
    for (const Header& header : mLayout.headers) {
        if (!header.panel.intersects(dirty))
            continue;
        const AnalysisTreeSection& section = current.sections[header.section];
        AnalysisSectionPanel::paint(painter, header.panel, scale, appearance);
        painter.save();
        // The title's layout is relative to the header, so the painter is moved for it. Figures
        // and caption are already stored in view coordinates and are painted after the restore.
        painter.translate(header.rect.topLeft());
        AnalysisSectionTitleLine::paint(painter, header.filterMode, header.title, scale, appearance);
        painter.restore();
        if (header.figures && section.figures)
            AnalysisSectionFigures::paint(painter, *section.figures,
                                          AnalysisSectionFigures::layout(*section.figures, *header.figures, scale),
                                          scale, appearance);
        if (header.caption && section.caption) {
            // A trailing caption was given exactly its measured width. Rounding that up, say 57.3
            // to 58, keeps it from being shortened by a lost fraction.
            painter.setFont(AnalysisQuietText::style().font(scale));
            painter.setPen(AnalysisQuietText::color().resolve(appearance));
            painter.drawText(*header.caption, int(Qt::AlignVCenter | Qt::AlignLeft),
                             painter.fontMetrics().elidedText(*section.caption, Qt::ElideRight,
                                                              int(std::ceil(header.caption->width()))));
        }
        if (section.pinned) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accent.resolve(appearance));
            painter.drawRoundedRect(pinBar(header.rect, scale), scale, scale);
        }
    }
    for (const Row& row : mLayout.rows) {
        if (!row.rect.intersects(dirty))
            continue;
        painter.save();
        painter.translate(row.rect.topLeft());
        AnalysisRow::paint(painter, row.spec, AnalysisRow::layout(row.spec, row.rect.width(), scale), scale,
                           appearance);
        painter.restore();
        if (row.outlined) {
            QColor ink = Palette::accent.resolve(appearance);
            ink.setAlphaF(0.8f);
            painter.setPen(QPen(ink, 1));
            painter.setBrush(Qt::NoBrush);
            const double radius = AnalysisRow::cornerRadius * scale;
            // The inset of half a pixel keeps the one-pixel line fully inside the row.
            painter.drawRoundedRect(row.rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        }
        // Folding can leave mCurrentRow past the end, and the last row then takes the ring: index
        // 9 with 6 rows gives 5. The subtraction cannot wrap below zero, because this loop body
        // runs only if there is a row.
        if (hasFocus() && &row == &mLayout.rows[std::min(mCurrentRow, mLayout.rows.size() - 1)]) {
            FocusRing ring = FocusRing::standard();
            ring.cornerRadius = std::max(0.0, AnalysisRow::cornerRadius * scale - ring.width);
            ring.paint(painter, row.rect.adjusted(ring.width, ring.width, -ring.width, -ring.width), appearance);
        }
        if (row.marked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::accent.resolve(appearance));
            painter.drawRoundedRect(pinBar(row.rect, scale), scale, scale);
        }
    }
}

// Rows are tried before figures, and within a row the chevron before the rest, in coordinates
// relative to the row. The index counts rows for the row and chevron zones but headers for the
// figures zone, so it must be read together with its zone.
std::optional<StatsView::Hit> StatsView::hitAt(const QPointF& point) const
{
    for (std::size_t index = 0; index < mLayout.rows.size(); ++index) {
        const Row& row = mLayout.rows[index];
        if (!row.rect.contains(point))
            continue;
        const AnalysisRow::Layout rowLayout = AnalysisRow::layout(row.spec, row.rect.width(), ws());
        if (rowLayout.chevron && rowLayout.chevron->contains(point - row.rect.topLeft()))
            return Hit{Hit::Zone::chevron, index};
        return Hit{Hit::Zone::row, index};
    }
    for (std::size_t index = 0; index < mLayout.headers.size(); ++index) {
        const Header& header = mLayout.headers[index];
        if (header.figures && header.figures->contains(point))
            return Hit{Hit::Zone::figures, index};
    }
    return std::nullopt;
}

std::optional<std::string> StatsView::hoverKeyOf(const Hit& hit) const
{
    // Hovering uses the section's filter key, whereas a click on the figures uses its header key.
    if (hit.zone == Hit::Zone::figures)
        return mLayout.headers[hit.index].filterKey;
    return mLayout.rows[hit.index].click.key;
}

std::optional<QString> StatsView::helpAt(const QPointF& point) const
{
    if (const std::optional<Hit> hit = hitAt(point)) {
        if (hit->zone == Hit::Zone::figures)
            return mLayout.headers[hit->index].help;
        const Row& row = mLayout.rows[hit->index];
        if (hit->zone == Hit::Zone::chevron)
            return AnalysisRow::chevronToolTip(row.spec);
        return row.help;
    }
    // Reached when the point is on no row and no figures, so this help belongs to the rest of a
    // pinned section's title line.
    for (const Header& header : mLayout.headers)
        if (header.rect.contains(point) && tree().sections[header.section].pinned)
            return pinnedHeaderHelp;
    return std::nullopt;
}

bool StatsView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        showToolTipAt(*this, *help, helpAt(help->pos()));
        // Counts as handled even where there is no help, so the default tooltip handling of
        // QWidget never runs.
        return true;
    }
    return QWidget::event(event);
}

AnalysisModifiers StatsView::modifiersNow() const
{
    // Reads the keyboard at this moment instead of the modifiers kept in the mouse event. A
    // function supplied by the services replaces that query.
    return AnalysisModifiers::from(mServices.modifiers ? mServices.modifiers()
                                                       : QGuiApplication::queryKeyboardModifiers());
}

void StatsView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Nothing happens on the press itself; the release acts if it lands on the same target. A
    // press beside all targets stores nothing, so its release is ignored.
    mPressed = hitAt(event->position());
    event->accept();
}

void StatsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The stored press is cleared before it is used, so one press leads to one action at most.
    // Pressing a row and releasing on empty space does nothing.
    const std::optional<Hit> pressed = std::exchange(mPressed, std::nullopt);
    if (!pressed || hitAt(event->position()) != pressed)
        return;
    SpotSession& session = mServices.session;
    switch (pressed->zone) {
    case Hit::Zone::figures:
        if (const auto& key = mLayout.headers[pressed->index].headerKey)
            AnalysisGestures::cycleSection(*key, filter());
        break;
    case Hit::Zone::chevron: {
        // Copied, not referenced: toggling writes a preference, and the signal for it can replace
        // mLayout while the call is still running.
        const AnalysisRowClick click = mLayout.rows[pressed->index].click;
        AnalysisFolding::toggleFold(click, modifiersNow(), mServices.defaults);
        break;
    }
    case Hit::Zone::row: {
        const AnalysisRowClick click = mLayout.rows[pressed->index].click;
        AnalysisGestures::select(click, modifiersNow(), filter(), session.highlight(), mServices.tour);
        break;
    }
    }
}

QString StatsView::accessibleName(const AnalysisRow::Spec& spec)
{
    // Filter states other than keep and delete add nothing to the name. The outline is not spoken
    // here; it is reported through the selected state.
    QString name = spec.name + u", "_s + AnalysisRow::shareText(spec) + u", "_s + countNoun(u"combo", spec.combos);
    if (spec.filter == StatFilterMode::keep)
        name += u", kept"_s;
    else if (spec.filter == StatFilterMode::delete_)
        name += u", deleted"_s;
    return name;
}

void StatsView::keyPressEvent(QKeyEvent* event)
{
    // Arrows on the numeric keypad carry their own modifier, which is masked out so they work like
    // the others. Any further modifier, or a view without rows, leaves the key to QWidget.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier || mLayout.rows.empty())
        return QWidget::keyPressEvent(event);
    const std::size_t current = std::min(mCurrentRow, mLayout.rows.size() - 1);
    const Row& row = mLayout.rows[current];
    switch (event->key()) {
    // Movement stops at both ends and does not wrap: Up on row 0 stays at 0, and Down on the last
    // row stays there.
    case Qt::Key_Up: moveCurrent(current == 0 ? 0 : current - 1); return;
    case Qt::Key_Down: moveCurrent(std::min(current + 1, mLayout.rows.size() - 1)); return;
    case Qt::Key_Space:
        AnalysisGestures::select(row.click, AnalysisModifiers{}, filter(), mServices.session.highlight(),
                                 mServices.tour);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left acts on an open row and Right on a folded one, so neither key can undo itself when
        // pressed twice. A row that cannot fold matches neither, yet the key still counts as used.
        const AnalysisRow::Fold wanted =
            event->key() == Qt::Key_Left ? AnalysisRow::Fold::open : AnalysisRow::Fold::folded;
        if (row.spec.fold == wanted)
            AnalysisFolding::toggleFold(row.click, AnalysisModifiers{}, mServices.defaults);
        return;
    }
    default: return QWidget::keyPressEvent(event);
    }
}

// Repaints just the row losing the focus ring and the one gaining it. The new index must lie
// within the rows; the old one may have fallen out of range after a relayout and is checked.
void StatsView::moveCurrent(std::size_t row)
{
    if (row == mCurrentRow)
        return;
    if (mCurrentRow < mLayout.rows.size())
        update(mLayout.rows[mCurrentRow].rect.toAlignedRect());
    mCurrentRow = row;
    update(mLayout.rows[row].rect.toAlignedRect());
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        // Rows come first among the accessible children, so a row's index is also its child index.
        focus.setChild(int(row));
        QAccessible::updateAccessibility(&focus);
    }
}

void StatsView::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(hitAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void StatsView::setHovered(std::optional<Hit> hit)
{
    // The exact hit is stored at each move, but the models hear of it only when the key changes.
    // Moving from a row's chevron to its text keeps the key and sends nothing.
    mHovered = hit;
    const std::optional<std::string> key = hit ? hoverKeyOf(*hit) : std::nullopt;
    if (key == mHoveredKey)
        return;
    SpotSession& session = mServices.session;
    // Leaving first: a late leave of the old row never clears the new one.
    if (mHoveredKey)
        AnalysisGestures::hover(*mHoveredKey, false, filter(), session.highlight());
    mHoveredKey = key;
    if (key)
        AnalysisGestures::hover(*key, true, filter(), session.highlight());
}

void StatsView::leaveEvent(QEvent* event)
{
    setHovered(std::nullopt);
    // Clears the highlight's hover even when no key was recorded and setHovered() had nothing to
    // end.
    AnalysisGestures::clearHover(mServices.session.highlight());
    QWidget::leaveEvent(event);
}

void StatsView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<Hit> hit = hitAt(event->pos());
    if (!hit || hit->zone == Hit::Zone::figures)
        return;
    // Copied because the choice is made after this handler has returned, when the rows may have
    // been laid out again. A row without a key gets no menu.
    const std::optional<std::string> key = mLayout.rows[hit->index].click.key;
    const std::vector<AnalysisMenuItem> items = AnalysisGestures::menu(key, filter());
    if (items.empty() || !key)
        return;
    // A menu left from an earlier click is removed first, so there is one at most. Later the menu
    // deletes itself when it closes.
    delete mMenu;
    mMenu = new QMenu(this);
    mMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (const AnalysisMenuItem& item : items) {
        // An item with an empty title stands for a separator.
        if (item.title.isEmpty()) {
            mMenu->addSeparator();
            continue;
        }
        QAction* action = mMenu->addAction(item.title);
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
        // Title and key are captured by value, while filter() is called when the item is chosen,
        // so the choice applies to the filter active at that time.
        connect(action, &QAction::triggered, this, [this, title = item.title, key = *key](bool checked) {
            AnalysisGestures::chooseFromMenu(title, checked, key, filter(), mServices.tour);
        });
    }
    // popup() returns at once and does not wait for a choice, so nothing local to this handler may
    // be referenced by the actions.
    mMenu->popup(event->globalPos());
    event->accept();
}

} // namespace corvane
