#include "Corvane/views/main/BlockColumnsView.h"

#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/Note.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

std::vector<std::string> stdKeys(const QStringList& keys)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(keys.size()));
    for (const QString& key : keys)
        out.push_back(key.toStdString());
    return out;
}

int heightAt(const QWidget& widget, int width)
{
    return widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
}

QRect rounded(double x, double y, double width, double height)
{
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    return {left, top, std::max(0, int(std::lround(x + width)) - left),
            std::max(0, int(std::lround(y + height)) - top)};
}

} // namespace

// Lays the blocks out again whenever one of them asks for another size.
class BlockColumnsView::Canvas final : public QWidget {
public:
    explicit Canvas(BlockColumnsView& view) : mView(view) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            mView.layOut();
        return QWidget::event(event);
    }

private:
    BlockColumnsView& mView;
};

BlockColumnsView::BlockColumnsView(SpotColumnHeights& heights, MakeBlock make, FillBlock fill, const Theme& theme,
                                   QWidget* parent)
    : QScrollArea(parent), mHeights(heights), mMake(std::move(make)), mFill(std::move(fill)), mTheme(theme)
{
    setAccessibleName(u"Blocks"_s);
    // No Tab stop of its own: Tab goes to the blocks' controls, and the area scrolls to the one
    // that takes the focus.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    mCanvas = new Canvas(*this);
    setWidget(mCanvas);
    // The spot area paints behind the blocks; setWidget gave the canvas a background.
    mCanvas->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

QString BlockColumnsView::hiddenNoteText()
{
    return u"All blocks are hidden. Show one from ☰ or the View menu ("_s + Blocks::shortcutHint() + u")."_s;
}

void BlockColumnsView::setInputs(const Inputs& inputs)
{
    if (mHasInputs && inputs == mInputs)
        return;
    mInputs = inputs;
    mHasInputs = true;
    evaluate();
}

void BlockColumnsView::replan()
{
    ++mReplans;
    evaluate();
}

void BlockColumnsView::remake(const QString& key)
{
    const auto found = mBlocks.find(key);
    if (found == mBlocks.end())
        return;
    delete found.value().data();
    mBlocks.erase(found);
    mReported.erase(key.toStdString());
    syncBlocks();
    layOut();
}

const SpotColumn::Plan& BlockColumnsView::plan() const
{
    static const SpotColumn::Plan none;
    return mHeights.drawn ? *mHeights.drawn : none;
}

QWidget* BlockColumnsView::block(const QString& key) const
{
    return mBlocks.value(key).data();
}

QList<QWidget*> BlockColumnsView::blocks() const
{
    QList<QWidget*> shown;
    for (const QString& key : mInputs.visible)
        if (QWidget* widget = block(key))
            shown.push_back(widget);
    return shown;
}

void BlockColumnsView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (mHasInputs)
        evaluate();
}

double BlockColumnsView::available() const
{
    return height();
}

SpotColumn::Plan BlockColumnsView::planNow(const SpotColumn::Heights& heights) const
{
    const SpotColumn::Plan* previous = mHeights.liveResizing && mHeights.drawn ? &*mHeights.drawn : nullptr;
    return SpotColumn::plan(stdKeys(mInputs.visible), heights, mInputs.blockColumns, mInputs.boardShown, previous,
                            available(), mInputs.zoom);
}

void BlockColumnsView::evaluate()
{
    mHeights.drawn = planNow(mHeights.heights);
    syncBlocks();
    layOut();
}

// One widget per visible key: new keys get theirs, keys that left lose theirs.
void BlockColumnsView::syncBlocks()
{
    for (auto it = mBlocks.begin(); it != mBlocks.end();) {
        if (!mInputs.visible.contains(it.key()) || !it.value()) {
            delete it.value().data();
            mReported.erase(it.key().toStdString());
            it = mBlocks.erase(it);
        } else {
            ++it;
        }
    }
    for (const QString& key : std::as_const(mInputs.visible)) {
        if (mBlocks.contains(key))
            continue;
        if (QWidget* widget = mMake(key, mCanvas)) {
            widget->show();
            mBlocks.insert(key, widget);
        }
    }

    const bool allHidden = !mInputs.boardShown && mInputs.visible.isEmpty();
    if (allHidden && !mNote) {
        mNote = new Note(Note::Spec{hiddenNoteText(), false}, std::nullopt, {}, u"Dismiss"_s, mTheme, mCanvas);
        mNote->setAccessibleName(hiddenNoteText());
        mNote->show();
    } else if (!allHidden && mNote) {
        delete mNote.data();
    }
}

void BlockColumnsView::layOut()
{
    if (mLayingOut || !mHeights.drawn)
        return;
    mLayingOut = true;
    // Widths do not follow heights, so a few rounds settle every report.
    for (int round = 0; round < 4; ++round) {
        bool changed = false;
        for (const auto& [key, height] : place()) {
            const auto last = mReported.find(key);
            if (last != mReported.end() && last->second == height)
                continue;
            mReported[key] = height;
            changed =
                mHeights.record(key, height, [this](const SpotColumn::Heights& heights) { return planNow(heights); }) ||
                changed;
        }
        if (!changed)
            break;
        ++mReplans;
        mHeights.drawn = planNow(mHeights.heights);
    }
    mLayingOut = false;
}

void BlockColumnsView::tellFill(QWidget& notes, bool fills)
{
    if (!mFill || (mToldNotes == &notes && mToldFills == fills))
        return;
    mToldNotes = &notes;
    mToldFills = fills;
    mFill(notes, fills);
}

SpotColumn::Heights BlockColumnsView::place()
{
    // The bar takes its room only where the content is taller than the area at the area's full
    // width. Were it shown as needed, a block whose height follows its width would show and hide
    // it in turn for ever: narrower under the bar, so shorter, so no bar; wider, so taller again.
    const double full = contentsRect().width();
    // Both layouts ask the same blocks, most of them at the same widths; each height is asked once.
    HeightsAsked asked;
    const bool bar = stack(full, asked, nullptr) > contentsRect().height();
    setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const double width = bar ? full - verticalScrollBar()->sizeHint().width() : full;
    SpotColumn::Heights reported;
    mCanvas->resize(int(width), int(std::ceil(stack(width, asked, &reported))));
    return reported;
}

double BlockColumnsView::stack(double width, HeightsAsked& asked, SpotColumn::Heights* reported)
{
    const auto heightOf = [&asked](const QWidget& widget, int at) {
        const auto [found, added] = asked.try_emplace({&widget, at}, 0);
        if (added)
            found->second = heightAt(widget, at);
        return found->second;
    };
    const SpotColumn::Plan& drawn = *mHeights.drawn;
    const double z = mInputs.zoom > 0 && std::isfinite(mInputs.zoom) ? mInputs.zoom : 1;
    const double gap = SpotColumn::gap * z;
    const double top = (mInputs.boardShown ? SpotColumn::topInsetWithBoard : SpotColumn::topInsetWithoutBoard) * z;
    const double leading = SpotColumn::leadingInset * z;
    const double inner = std::max(0.0, width - leading - SpotColumn::trailingInset * z);

    // Places one block at a width and gives the height it took; only measures it without a
    // list to report to.
    const auto placeBlock = [&](const std::string& key, double x, double y, double w) -> double {
        QWidget* widget = block(QString::fromStdString(key));
        if (!widget)
            return 0;
        // The height is asked at the width the block is drawn at, which rounding its two edges
        // may make a point narrower than the width rounded alone.
        const int drawnWidth = rounded(x, y, w, 0).width();
        double h = 0;
        if (key == SpotColumn::notesKey && reported)
            tellFill(*widget, drawn.notesFill.has_value());
        if (key == SpotColumn::notesKey && drawn.notesFill) {
            // It fills what is left, but never less than its own well needs: the canvas
            // scrolls instead of cutting the notes off.
            h = std::max(*drawn.notesFill, double(heightOf(*widget, drawnWidth)));
        } else {
            h = heightOf(*widget, drawnWidth);
            if (reported)
                (*reported)[key] = h;
        }
        if (reported)
            widget->setGeometry(rounded(x, y, w, h));
        return h;
    };

    // The content is one stack: the spanning blocks, the row of columns, the note.
    double y = top;
    bool stacked = false;
    const auto nextInStack = [&] {
        if (stacked)
            y += gap;
        stacked = true;
    };
    for (const std::string& key : drawn.spanning) {
        nextInStack();
        y += placeBlock(key, leading, y, inner);
    }
    if (!drawn.columns.empty()) {
        nextInStack();
        const double columnWidth = SpotColumn::columnWidth(drawn.blockColumns, mInputs.columnWidth, z);
        double tallest = 0;
        for (std::size_t i = 0; i < drawn.columns.size(); ++i) {
            const double x = leading + double(i) * (columnWidth + gap);
            double columnHeight = 0;
            for (std::size_t row = 0; row < drawn.columns[i].size(); ++row) {
                if (row > 0)
                    columnHeight += gap;
                columnHeight += placeBlock(drawn.columns[i][row], x, y + columnHeight, columnWidth);
            }
            tallest = std::max(tallest, columnHeight);
        }
        y += tallest;
    }
    if (mNote) {
        nextInStack();
        const double pad = 6 * z;
        const int noteWidth = int(std::min(double(mNote->sizeHint().width()), std::max(0.0, inner - 2 * pad)));
        const double noteHeight = mNote->heightForWidth(noteWidth);
        if (reported)
            mNote->setGeometry(rounded(leading + pad, y + pad, noteWidth, noteHeight));
        y += noteHeight + 2 * pad;
    }
    return y + SpotColumn::bottomInset * z;
}

} // namespace corvane
