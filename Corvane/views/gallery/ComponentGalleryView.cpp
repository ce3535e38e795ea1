/*
 * Builds the scrolling page that shows the catalogue as cards and fills their cells with stages
 * bit by bit. A cell starts with just its caption. Showing, scrolling or resizing the view, or a
 * resize of the canvas, schedules one pass on the next turn of the event loop, and that pass makes
 * the stage of each cell that overlaps the viewport. A new stage sends its growth up through grid,
 * card and page, which can resize the canvas and so schedule another pass. Canvas, cards and view
 * hold the theme by reference, so it has to outlive them.
 */
#include "Corvane/views/gallery/ComponentGalleryView.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/ThemedText.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/ProcessEnvironment.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr double pagePadding = 24;
constexpr double groupSpacing = 24;
constexpr double sectionSpacing = 12;
constexpr double cardPadding = 16;
constexpr double cardSpacing = 8;
constexpr double cardRadius = 12;
constexpr double captionSpacing = 4;

// One state: its caption, then its stage once the cell was first drawn. The stage keeps its
// own width where the cell has room and is as tall as it asks for at the width it gets, so a
// stage that wraps is measured where it lies, not at the cell's width.
class GalleryCell final : public QWidget {
public:
    GalleryCell(QString entryName, QString state, const Theme& theme, GalleryStageMaker stages, QWidget* parent)
        : QWidget(parent), mEntryName(std::move(entryName)), mState(std::move(state)), mStages(std::move(stages))
    {
        setObjectName(u"galleryCell"_s);
        mCaption = themedText(mState, TypeStyle::caption, Palette::textTertiary, theme, this);
    }

    bool hasStage() const { return mStage; }
    const QString& state() const { return mState; }

    // Makes the stage once; later calls keep it.
    void makeStage()
    {
        if (mMade)
            return;
        // Set before the maker runs, so a maker that gives no stage is not asked again each time
        // the cell comes into view.
        mMade = true;
        mStage = mStages ? mStages(mEntryName, mState, this) : nullptr;
        if (!mStage)
            return;
        mStage->setParent(this);
        place();
        // A child added to a parent already on screen stays hidden until it is shown. It is placed
        // first, so it appears at its final position.
        mStage->show();
        grown();
    }

    QSize sizeHint() const override
    {
        const int width = std::max(mCaption->sizeHint().width(), mStage ? stageHint().width() : 0);
        return {width, heightForWidth(width)};
    }
    // As narrow as the stage allows; the caption may be cut.
    QSize minimumSizeHint() const override
    {
        // The grid reads this width through the item's minimumSize, so once a stage exists its
        // need can widen the section's columns. Until then it is 0 and the cell has no say.
        return {mStage ? mStage->minimumSizeHint().expandedTo(mStage->minimumSize()).width() : 0,
                heightForWidth(width())};
    }
    bool hasHeightForWidth() const override { return true; }
    // A caption 14 high over a stage 22 high gives 14 + 4 + 22 = 40; without a stage the gap is
    // left out too and the answer is 14.
    int heightForWidth(int width) const override
    {
        const int caption = mCaption->sizeHint().height();
        return mStage ? caption + int(captionSpacing) + stageHeight(stageWidth(width)) : caption;
    }

protected:
    bool event(QEvent* event) override
    {
        // The stage asks for another size, as when a block folds.
        if (event->type() == QEvent::LayoutRequest) {
            // The cell has no layout of its own, so Qt delivers the stage's updateGeometry here as
            // a LayoutRequest. The stage first gets its new size at the current width, then the
            // ancestors are asked for the room.
            place();
            grown();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    QSize stageHint() const
    {
        return mStage->sizeHint().expandedTo(mStage->minimumSize()).boundedTo(mStage->maximumSize());
    }
    // Its own width, or as much of the cell's as it may take when it expands, but never less
    // than it needs: a stage wider than a narrow window's cell is cut at the cell's trailing
    // edge rather than squeezed.
    int stageWidth(int width) const
    {
        // In a cell 200 wide, a stage with a hint of 150 that does not expand gets 150. In a cell
        // 120 wide the same stage, needing at least 140, gets 140 and overhangs by 20.
        const bool expands = mStage->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        const int wanted = std::min(width, expands ? mStage->maximumWidth() : stageHint().width());
        const int least = mStage->minimumSizeHint().expandedTo(mStage->minimumSize()).width();
        return std::min(std::max(wanted, least), mStage->maximumWidth());
    }
    int stageHeight(int width) const
    {
        // heightForWidth may answer -1 for no preference, and then the hint's height stands in.
        // The clamp keeps a fixed or limited height whichever source was used.
        const int height = mStage->hasHeightForWidth() ? mStage->heightForWidth(width) : -1;
        return std::clamp(height >= 0 ? height : stageHint().height(), mStage->minimumHeight(),
                          mStage->maximumHeight());
    }
    void place()
    {
        const int caption = mCaption->sizeHint().height();
        mCaption->setGeometry(0, 0, width(), caption);
        if (!mStage)
            return;
        const int stageWide = stageWidth(width());
        mStage->setGeometry(0, caption + int(captionSpacing), stageWide, stageHeight(stageWide));
    }
    // The cell's size changed: its row, its card and the page are laid out again.
    void grown()
    {
        // updateGeometry tells just the parent's layout, so each ancestor is told in turn. The
        // scroll area ends the walk: a taller page scrolls there instead of asking for more room
        // outside.
        for (QWidget* grown = this; grown; grown = grown->parentWidget()) {
            grown->updateGeometry();
            if (qobject_cast<QScrollArea*>(grown))
                break;
        }
    }

    QString mEntryName;
    QString mState;
    GalleryStageMaker mStages;
    QLabel* mCaption = nullptr;
    QWidget* mStage = nullptr;
    bool mMade = false;
};

// The scrolled page: the canvas behind the groups.
class GalleryCanvas final : public QWidget {
public:
    GalleryCanvas(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
    {
        connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::canvas.resolve(mTheme.appearance()));
    }

private:
    const Theme& mTheme;
};

} // namespace

// Entry names are matched as exact text. A stage that needs more than its width here makes arrange
// widen the columns once the stage exists, so the cells would shift while the user scrolls.
double galleryColumnWidth(const QString& entryName)
{
    if (entryName == u"Block"_s)
        return 340;
    if (entryName == u"Banner"_s)
        return 360;
    if (entryName == u"Coach mark"_s)
        return 332;
    if (entryName == u"AnalysisRow"_s || entryName == u"EquityResult"_s)
        return 240;
    if (entryName == u"SegmentedControl"_s || entryName == u"Confirmation"_s || entryName == u"Slider"_s)
        return 200;
    return 160;
}

GalleryGridLayout::GalleryGridLayout(double minimumColumn, QWidget* parent)
    : QLayout(parent), mMinimumColumn(minimumColumn)
{
    setContentsMargins(0, 0, 0, 0);
}

GalleryGridLayout::~GalleryGridLayout()
{
    // The layout owns its items but not the widgets in them, which belong to the parent widget.
    // takeAt shortens the list, so index 0 is taken until it gives null.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

// n columns need n widths and n - 1 gaps; one gap added to the width makes that n equal steps. At
// 700 wide with a minimum of 160, 716 / 176 is 4.07, so 4 columns fit. The lower limit of one also
// serves arrange, which divides by the result and steps its loop by it.
int GalleryGridLayout::columns(double width, double minimumColumn)
{
    return std::max(1, int(std::floor((width + spacingPoints) / (minimumColumn + spacingPoints))));
}

void GalleryGridLayout::addItem(QLayoutItem* item)
{
    mItems.append(item);
}

QLayoutItem* GalleryGridLayout::itemAt(int index) const
{
    return index >= 0 && index < mItems.size() ? mItems[index] : nullptr;
}

// The item leaves the list and belongs to the caller from then on. An index out of range gives
// null, which loops over a QLayout rely on to end.
QLayoutItem* GalleryGridLayout::takeAt(int index)
{
    return index >= 0 && index < mItems.size() ? mItems.takeAt(index) : nullptr;
}

QSize GalleryGridLayout::sizeHint() const
{
    const int width = int(std::ceil(mMinimumColumn));
    return {width, heightForWidth(width)};
}

QSize GalleryGridLayout::minimumSize() const
{
    return {0, 0};
}

int GalleryGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void GalleryGridLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Measuring and placing share this code, so heightForWidth and setGeometry agree about the rows.
// With apply false nothing moves and just the height comes back.
int GalleryGridLayout::arrange(const QRect& rect, bool apply) const
{
    // A column is never narrower than the widest stage needs, so no stage is cut at its side.
    double minimum = mMinimumColumn;
    for (const QLayoutItem* item : mItems)
        minimum = std::max(minimum, double(item->minimumSize().width()));
    const int n = columns(rect.width(), minimum);
    const double column = (rect.width() - (n - 1) * spacingPoints) / n;
    double y = rect.top();
    for (int first = 0; first < mItems.size(); first += n) {
        int rowHeight = 0;
        for (int i = first; i < std::min<int>(first + n, int(mItems.size())); ++i) {
            QLayoutItem* item = mItems[i];
            const int w = int(std::floor(column));
            rowHeight =
                std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
        }
        // Positions are rounded from the exact value, not summed from rounded ones, so errors do
        // not build up. At 501 wide, 2 columns of 242.5 put the second cell at 258.5, rounded to
        // 259; with its width cut to 242 it ends exactly at 501.
        if (apply)
            for (int i = first; i < std::min<int>(first + n, int(mItems.size())); ++i)
                mItems[i]->setGeometry(QRect(int(std::lround(rect.left() + (i - first) * (column + spacingPoints))),
                                             int(std::lround(y)), int(std::floor(column)), rowHeight));
        y += rowHeight + spacingPoints;
    }
    // y has gone one gap past the last row, and that gap is taken off again: rows of 40 and 60
    // give 40 + 16 + 60 = 116.
    return mItems.isEmpty() ? 0 : int(std::lround(y - spacingPoints - rect.top()));
}

ComponentGallerySection::ComponentGallerySection(ComponentCatalogue::Entry entry, const Theme& theme,
                                                 GalleryStageMaker stages, QWidget* parent)
    : QWidget(parent), mEntry(std::move(entry)), mTheme(theme)
{
    setObjectName(mEntry.name);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(cardPadding), int(cardPadding), int(cardPadding), int(cardPadding));
    column->setSpacing(int(cardSpacing));
    column->addWidget(themedText(mEntry.name, TypeStyle::bodyStrong, Palette::textPrimary, theme, this));
    if (!mEntry.built) {
        column->addWidget(themedText(u"Not built yet."_s, TypeStyle::caption, Palette::textSecondary, theme, this));
        column->addWidget(themedText(u"Its states: "_s + mEntry.states.join(u" · "_s), TypeStyle::caption,
                                     Palette::textTertiary, theme, this));
        // An unbuilt entry leaves mGrid null and mCells empty, so a caller of grid() has to allow
        // for null.
        return;
    }
    auto* cells = new QWidget(this);
    mGrid = new GalleryGridLayout(galleryColumnWidth(mEntry.name), cells);
    for (const QString& state : std::as_const(mEntry.states)) {
        auto* cell = new GalleryCell(mEntry.name, state, theme, stages, cells);
        mGrid->addWidget(cell);
        // makeStagesInView and stagesMade cast these pointers back to GalleryCell without a check,
        // so no other kind of widget may go into the list.
        mCells.append(cell);
    }
    column->addWidget(cells);
}

void ComponentGallerySection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cardRadius, cardRadius);
    painter.fillPath(card, Palette::surface.resolve(mTheme.appearance()));
}

ComponentGalleryView::ComponentGalleryView(const Theme& theme, GalleryStageMaker stages, Environment environment,
                                           QWidget* parent)
    : QScrollArea(parent), mTheme(theme),
      mEnvironment(environment ? std::move(environment) : Environment(&processEnvironment))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always there, a page that grows past the viewport does not lose width to a bar
    // that appears, which could change the number of columns.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* canvas = new GalleryCanvas(theme, this);
    auto* page = new QVBoxLayout(canvas);
    page->setContentsMargins(int(pagePadding), int(pagePadding), int(pagePadding), int(pagePadding));
    page->setSpacing(int(groupSpacing));
    for (const ComponentCatalogue::Group group : ComponentCatalogue::allGroups) {
        auto* block = new QVBoxLayout;
        block->setSpacing(int(sectionSpacing));
        block->addWidget(themedText(ComponentCatalogue::rawValue(group), TypeStyle::sectionCaps, Palette::textSecondary,
                                    theme, canvas));
        for (const ComponentCatalogue::Entry& entry : ComponentCatalogue::entries(group))
            block->addWidget(new ComponentGallerySection(entry, theme, stages, canvas));
        page->addLayout(block);
    }
    page->addStretch();
    setWidget(canvas);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ComponentGalleryView::scheduleStages);
    // A page that changed its height (a block folded, stages came) may bring other cells into view.
    canvas->installEventFilter(this);
}

void ComponentGalleryView::scheduleStages()
{
    if (mStagesScheduled)
        return;
    mStagesScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, because stages made in it can resize the page, and that resize
        // must be able to schedule the next pass.
        mStagesScheduled = false;
        makeStagesInView();
    });
}

void ComponentGalleryView::makeStagesInView()
{
    if (!isVisible())
        return;
    const QRect shown = viewport()->rect();
    for (ComponentGallerySection* section : sections())
        for (QWidget* cell : section->cells()) {
            const QRect frame(cell->mapTo(viewport(), QPoint(0, 0)), cell->size());
            // Any overlap counts: in a viewport 400 high, a cell at y 390 gets its stage and one
            // at y 400 has to wait for a scroll.
            if (frame.intersects(shown))
                static_cast<GalleryCell*>(cell)->makeStage();
        }
}

bool ComponentGalleryView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::Resize)
        scheduleStages();
    // The base class has to see the event as well, since QScrollArea uses the same filter to keep
    // its scroll bars in step with the page.
    return QScrollArea::eventFilter(watched, event);
}

void ComponentGalleryView::resizeEvent(QResizeEvent* event)
{
    // The base goes first so that the canvas has its new width before cells are looked up.
    QScrollArea::resizeEvent(event);
    scheduleStages();
}

bool ComponentGalleryView::staysOpen(const QString& value, bool present)
{
    // The match is exact: a value such as "true" or "01" does not keep the window open.
    return present && value == u"1"_s;
}

QList<ComponentGallerySection*> ComponentGalleryView::sections() const
{
    return widget()->findChildren<ComponentGallerySection*>();
}

int ComponentGalleryView::stagesMade() const
{
    int made = 0;
    for (const ComponentGallerySection* section : sections())
        for (const QWidget* cell : section->cells())
            made += static_cast<const GalleryCell*>(cell)->hasStage();
    return made;
}

void ComponentGalleryView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    scheduleStages();
    const QProcessEnvironment& environment = mEnvironment();
    const QString name = u"CORVANE_GALLERY"_s;
    if (staysOpen(environment.value(name), environment.contains(name)))
        return;
    // Never inside the event: the window closes on the next turn.
    QTimer::singleShot(0, this, [view = QPointer<ComponentGalleryView>(this)] {
        if (view && view->window())
            view->window()->close();
    });
}

} // namespace corvane
