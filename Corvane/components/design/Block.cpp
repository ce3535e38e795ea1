/*
 * Lays out and paints a foldable card: a title row, and below it the content, which like the row's
 * tool exists only while the card is open. The fold state is not stored here; it is read through a
 * binding, and a change takes effect once build() has created or dropped the two views. Painting,
 * placement and size hints all take the row's positions from TitleRow::layout(), so they agree
 * without cached geometry. No QLayout is involved: after a change of text, scale or view,
 * updateGeometry() tells the parent and place() moves the children. At the end, a small tool
 * button opens a menu filled anew on each click.
 */
#include "Corvane/components/design/Block.h"

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/LiftedBacking.h"
#include "Corvane/components/design/Shadow.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/Preferences.h"
#include "CorvaneCore/base/WhiteSpace.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Half of a surrogate pair is no character of its own, so it is ruled out before the code unit is
// widened to char32_t.
bool isWhiteSpaceAt(const QString& text, qsizetype index)
{
    const QChar c = text.at(index);
    return !c.isSurrogate() && isWhiteSpace(char32_t(c.unicode()));
}

// Moves two indexes towards each other and copies what lies between. For "  a b " (6 units) start
// stops at 2 and end at 5, giving "a b"; the inner space stays. For a text of nothing but white
// space they meet, and the result is empty.
QString trimmedWhiteSpace(const QString& text)
{
    // Every white-space character, line breaks included, lies in the basic plane.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpaceAt(text, start))
        ++start;
    while (end > start && isWhiteSpaceAt(text, end - 1))
        --end;
    return text.mid(start, end - start);
}

// A text on one line cut at the tail: what follows a line break counts as cut off.
QString oneLine(const QString& text, const QFont& font, double width)
{
    static const QString breaks = u"\n\r\u2028\u2029\u0085\u000B\u000C"_s;
    qsizetype cut = -1;
    for (qsizetype i = 0; i < text.size() && cut < 0; ++i)
        if (breaks.contains(text.at(i)))
            cut = i;
    // elidedText() adds an ellipsis only when the text is too wide, so a text cut at a break gets
    // its own here: "one\ntwo" becomes "one…" even with room to spare.
    const QString first = cut < 0 ? text : text.left(cut) + QChar(0x2026);
    // The room can come out negative in a narrow row, hence the clamp to zero.
    return QFontMetricsF(font).elidedText(first, Qt::ElideRight, std::max(0.0, width));
}

// Where a single line of a style puts its baseline within the style's line box.
double baselineIn(const TypeStyle& style, const QFont& font, double ws)
{
    const QFontMetricsF metrics(font);
    const double line = style.lineHeight * style.effectiveScale(ws);
    // Splits the spare height evenly above and below the glyphs. With a line of 16, an ascent of
    // 11 and a descent of 3, the spare 2 puts 1 above, so the baseline is at 12.
    return (line - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

double lineBox(const TypeStyle& style, double ws)
{
    return style.lineHeight * style.effectiveScale(ws);
}

// The whole-pixel rectangle between the rounded edges, so fractional paddings land where they
// are nearest instead of always shrinking.
QRect snapped(const QRectF& rect)
{
    // The size is the difference of the rounded edges, not a rounded size, so rectangles sharing
    // an edge still meet. A left of 1.6 and a right of 4.6 become 2 and 5, a width of 3.
    const int left = int(std::lround(rect.left()));
    const int top = int(std::lround(rect.top()));
    return {left, top, int(std::lround(rect.right())) - left, int(std::lround(rect.bottom())) - top};
}

} // namespace

// The title row: the fold button (chevron, title, tag, summary and the space up to the
// tool), the tool while the block is open, and the hide cross, aligned on one baseline.
class Block::TitleRow : public QWidget {
public:
    // Where everything goes at a width, in the row's coordinates.
    struct Layout {
        double height = 0;
        double baseline = 0;
        // Measured down from the top of the row, like the baseline.
        double symbolCentre = 0; // the eyebrow text's middle, where symbols sit
        QRectF chevron;
        double titleX = 0;
        // Set exactly when the block has a tag; tagX means something only then.
        std::optional<QRectF> dot;
        double tagX = 0;
        // Set only while there is a summary to show, which requires a folded block.
        std::optional<double> summaryX;
        // Where the fold button ends, one gap before the tool, or before the cross when there is
        // no tool.
        double foldRight = 0;
        // Stays empty while no tool is shown.
        QRectF tool;
        QRectF hide;
    };

    TitleRow(Block& block, const Theme& theme);

    QAbstractButton* fold() const { return mFold; }
    SymbolButton* hide() const { return mHide; }

    // Measuring and drawing both use this upper-case form; measuring the title as given would
    // misplace everything after it.
    QString titleText() const { return mBlock.mTitle.toUpper(); }
    QFont titleFont() const { return TypeStyle::eyebrow.font(mBlock.ws()); }
    QFont summaryFont() const { return TypeStyle::row.font(mBlock.ws()); }
    // The width of everything but the summary, which gives way first.
    double minimumWidth() const;
    // Depends on the block's current state as well as the width, so a result must not be kept
    // across a change of fold state, texts, tool or scale.
    Layout layout(double width) const;
    std::optional<QString> drawnSummary() const;
    void place();
    void updateFoldHelp();
    // Right-click opens the block menu only when the block has one.
    void updateMenuPolicy() { setContextMenuPolicy(mBlock.mMenu ? Qt::CustomContextMenu : Qt::NoContextMenu); }

private:
    class FoldButton;

    Block& mBlock;
    QAbstractButton* mFold = nullptr;
    SymbolButton* mHide = nullptr;
    TextMeasures mTitleMeasures;
    TextMeasures mTagMeasures;
};

// Paints all the row's text and the chevron, and takes the clicks on them. It sits at the row's
// origin, so positions from layout() can be used here without translation.
class Block::TitleRow::FoldButton : public QAbstractButton {
public:
    FoldButton(TitleRow& row, const Block& block) : QAbstractButton(&row), mRow(row), mBlock(block)
    {
        // Qt drops its factories with the application object, and skips one it already has.
        QAccessible::installFactory(accessible);
        // Reached with Tab, but a mouse click does not move the keyboard focus to it.
        setFocusPolicy(Qt::TabFocus);
        // The title as given, not the upper-case form that is drawn.
        setAccessibleName(block.mTitle);
    }

    // Reads as a button named after its block, expanded while the block is open.
    static QAccessibleInterface* accessible(const QString&, QObject* object)
    {
        // Qt offers a factory objects of other classes too; returning null lets it go on to the
        // next factory.
        auto* fold = dynamic_cast<FoldButton*>(object);
        if (!fold)
            return nullptr;
        return new ButtonAccessible(fold, QAccessible::Button, [fold](QAccessible::State& state) {
            // Read from the binding whenever the state is asked for, so there is no copy to keep
            // in step.
            const bool folded = fold->mBlock.spec().isFolded;
            state.expandable = true;
            state.expanded = !folded;
            state.collapsed = folded;
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The row's width, not the button's: the button already ends before the tool and the
        // cross, and laying out at its width would subtract their room a second time.
        const Layout layout = mRow.layout(mRow.width());
        const Appearance appearance = mBlock.mEnv.appearance();
        const Spec spec = mBlock.spec();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, spec.isFolded ? Symbol::chevronRight : Symbol::chevronDown, layout.chevron,
                    Block::symbolLook(Symbol::chevronRight).color.resolve(appearance));

        const QFont eyebrow = mRow.titleFont();
        painter.setFont(eyebrow);
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(QPointF(layout.titleX, layout.baseline), mRow.titleText());
        if (spec.tag && layout.dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tagDotColor(spec.tag->player).resolve(appearance));
            painter.drawEllipse(*layout.dot);
            painter.setPen(tagNameColor(spec.tag->player).resolve(appearance));
            painter.drawText(QPointF(layout.tagX, layout.baseline), spec.tag->name);
        }
        if (const std::optional<QString> summary = mRow.drawnSummary(); summary && layout.summaryX) {
            painter.setFont(mRow.summaryFont());
            painter.setPen(Palette::textSecondary.resolve(appearance));
            painter.drawText(QPointF(*layout.summaryX, layout.baseline), *summary);
        }
    }

private:
    TitleRow& mRow;
    const Block& mBlock;
};

// Runs while the block's own mRow is still null, so nothing called from here may go through it.
// The block's other members that are read here, the binding among them, are already initialised.
Block::TitleRow::TitleRow(Block& block, const Theme& theme) : QWidget(&block), mBlock(block)
{
    mFold = new FoldButton(*this, block);
    connect(mFold, &QAbstractButton::clicked, &block, &Block::toggleFold);
    mHide = new SymbolButton(symbolLook(Symbol::xmark), theme, this);
    mHide->setHelp(u"Hide this block (Customize Panel brings it back)"_s, u"Hide "_s + block.mTitle);
    // The cross only reports; making the block disappear is up to the owner, and without an action
    // a click does nothing.
    connect(mHide, &QAbstractButton::clicked, &block, [&block] {
        if (block.mOnHide)
            block.mOnHide();
    });
    // The position arrives in the row's coordinates, so it is the row that maps it to the screen.
    connect(this, &QWidget::customContextMenuRequested, &block,
            [this](const QPoint& at) { mBlock.showContextMenu(mapToGlobal(at)); });
    updateMenuPolicy();
    updateFoldHelp();
}

void Block::TitleRow::updateFoldHelp()
{
    setPlainToolTip(*mFold, mBlock.spec().isFolded ? u"Open this block"_s : u"Fold this block to one line"_s);
    // These flags name which states changed, not their new values; an assistive tool then asks the
    // button's interface for those.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(mFold, changed);
    QAccessible::updateAccessibility(&event);
}

double Block::TitleRow::minimumWidth() const
{
    // At width 0 layout() falls back to the least width that holds the fixed parts, and the cross
    // ends exactly there.
    const Layout at = layout(0);
    return at.hide.right();
}

// Works from the left edge through chevron, title and tag, then from the right edge through cross
// and tool; the summary gets what is left between them.
Block::TitleRow::Layout Block::TitleRow::layout(double width) const
{
    const double ws = mBlock.ws();
    const double gap = 8 * ws;
    const Spec spec = mBlock.spec();
    const std::optional<QString> summary = shownSummary(spec);
    const QFont eyebrow = titleFont();
    const QFontMetricsF eyebrowMetrics(eyebrow);

    Layout at;
    // The two styles share a baseline, so the larger part above it and the larger part below it
    // are taken separately. A title with 10 above and 6 below beside a summary with 13 and 5 makes
    // a row of 13 + 6 = 19, taller than either box.
    double above = baselineIn(TypeStyle::eyebrow, eyebrow, ws);
    double below = lineBox(TypeStyle::eyebrow, ws) - above;
    if (summary) {
        const double rowBaseline = baselineIn(TypeStyle::row, summaryFont(), ws);
        above = std::max(above, rowBaseline);
        below = std::max(below, lineBox(TypeStyle::row, ws) - rowBaseline);
    }
    at.height = above + below;
    at.baseline = above;
    // The title is in capitals, so its visual middle is half a capital's height above the
    // baseline.
    at.symbolCentre = above - eyebrowMetrics.capHeight() / 2;

    const double side = symbolLook(Symbol::xmark).side(ws);
    const double chevronFrame = 12 * ws;
    // Centred in a fixed frame, so the title's start does not depend on the symbol's size. At
    // scale 1 a side of 10 starts at 1, and the title at 12 + 8 = 20.
    at.chevron = QRectF((chevronFrame - side) / 2, at.symbolCentre - side / 2, side, side);
    at.titleX = chevronFrame + gap;
    double x = at.titleX + mTitleMeasures.advance(titleText(), eyebrow);
    if (spec.tag) {
        const double dot = 6 * ws;
        // At scale 1, a title ending at 80 puts the dot from 88 to 94 and the name at 98.
        at.dot = QRectF(x + gap, at.symbolCentre - dot / 2, dot, dot);
        at.tagX = at.dot->right() + 4 * ws;
        x = at.tagX + mTagMeasures.advance(spec.tag->name, eyebrow);
    }
    if (summary)
        at.summaryX = x + gap;
    // Taken before the summary's own width, so a long summary never raises the minimum width.
    const double fixedEnd = x;

    // From the trailing edge: the hide cross, then the tool.
    QSizeF toolSize;
    // The fold state is checked as well as the pointer, because toggleFold() writes the binding
    // before build() drops the tool.
    if (mBlock.mTool && !spec.isFolded)
        toolSize = QSizeF(mBlock.mTool->sizeHint());
    // A default QSizeF is invalid and counts as empty, so "no tool" and "a tool without a size"
    // both take no room and no gap.
    const double trailing = side + (toolSize.isEmpty() ? 0 : toolSize.width() + gap);
    // Below the minimum the cross runs past the given width instead of covering the title. With a
    // fixed end of 100, a gap of 8, a side of 10 and a tool 20 wide, the least is 100 + 8 + 38 =
    // 146. At 300 the cross starts at 290, the tool at 262, and the fold button ends at 254.
    const double right = std::max(width, fixedEnd + gap + trailing);
    at.hide = QRectF(right - side, at.symbolCentre - side / 2, side, side);
    if (!toolSize.isEmpty())
        at.tool =
            QRectF(QPointF(at.hide.left() - gap - toolSize.width(), at.symbolCentre - toolSize.height() / 2), toolSize);
    at.foldRight = (toolSize.isEmpty() ? at.hide.left() : at.tool.left()) - gap;
    return at;
}

std::optional<QString> Block::TitleRow::drawnSummary() const
{
    const std::optional<QString> summary = shownSummary(mBlock.spec());
    const Layout at = layout(width());
    if (!summary || !at.summaryX)
        return std::nullopt;
    // At the minimum width the fold button ends where the fixed parts do, one gap before the
    // summary's start, so this room is negative there.
    return oneLine(*summary, summaryFont(), at.foldRight - *at.summaryX);
}

void Block::TitleRow::place()
{
    const Layout at = layout(width());
    mFold->setGeometry(QRectF(0, 0, at.foldRight, at.height).toAlignedRect());
    mHide->setGeometry(at.hide.toAlignedRect());
    // The tool is the block's child, so its place in the row is shifted by the row's position. The
    // row's geometry must therefore be set before this runs.
    if (mBlock.mTool)
        mBlock.mTool->setGeometry(at.tool.translated(pos()).toAlignedRect());
    // An unchanged geometry causes no repaint, yet a text or the chevron may have changed.
    mFold->update();
}

Block::Block(QString title, QString summary, std::optional<Tag> tag, Binding<bool> isFolded,
             std::function<void()> onHide, std::optional<BlockMenu> menu, Builder tool, Builder content,
             const Theme& theme, QWidget* parent)
    : QWidget(parent), mTitle(std::move(title)), mSummary(std::move(summary)), mTag(std::move(tag)),
      mIsFolded(std::move(isFolded)), mOnHide(std::move(onHide)), mMenu(std::move(menu)), mToolBuilder(std::move(tool)),
      mContentBuilder(std::move(content)), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_NoSystemBackground);
    mBacking = new LiftedBacking(
        this, Palette::surface, Shadow::card(),
        [this](const QSizeF& size) {
            // The radius is read each time the path is asked for, so it follows the workspace
            // scale.
            QPainterPath path;
            path.addRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius(), cornerRadius());
            return path;
        },
        theme);
    mRow = new TitleRow(*this, theme);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        updateGeometry();
        place();
    });
    // Comes last, since build() uses the row.
    build();
}

Block::Block(QString title, QString summary, std::optional<Tag> tag, Binding<bool> isFolded,
             std::function<void()> onHide, std::optional<BlockMenu> menu, Builder content, const Theme& theme,
             QWidget* parent)
    : Block(std::move(title), std::move(summary), std::move(tag), std::move(isFolded), std::move(onHide),
            std::move(menu), Builder(), std::move(content), theme, parent)
{
}

Block::Spec Block::spec() const
{
    // The binding is read on every call, so two calls can differ if the caller changed the state
    // in between.
    return {mTitle, mSummary, mIsFolded.get(), mTag};
}

void Block::setSummary(const QString& summary)
{
    mSummary = summary;
    // A summary can appear, vanish or make the folded row taller, so the height may change as well
    // as the text.
    updateGeometry();
    place();
}

void Block::setTag(const std::optional<Tag>& tag)
{
    mTag = tag;
    updateGeometry();
    place();
}

void Block::setMenu(std::optional<BlockMenu> menu)
{
    mMenu = std::move(menu);
    // The policy is derived from mMenu, so it is updated after the assignment.
    mRow->updateMenuPolicy();
}

void Block::refresh()
{
    // Unlike a click on the fold button, this emits no foldToggled.
    build();
}

// Builds the tool and the content while the block is open and drops them while it is folded.
void Block::build()
{
    // Can be called repeatedly: a view that already exists is kept, so only a missing one is
    // built. A builder that returned null is asked again the next time.
    const bool folded = mIsFolded.get();
    const auto drop = [](QPointer<QWidget>& view) {
        if (!view)
            return;
        // A view may be folded away from inside one of its own handlers.
        view->hide();
        view->deleteLater();
        // The QPointer would clear itself only at the actual deletion; clearing it now makes
        // layout and size hints ignore the view at once.
        view = nullptr;
    };
    if (folded) {
        drop(mTool);
        drop(mContent);
    } else {
        if (!mTool && mToolBuilder) {
            mTool = mToolBuilder();
            if (mTool) {
                // Over the title row but the block's own child: a tool taller than the row,
                // or a mark it draws above its symbol, shows in the block's padding.
                mTool->setParent(this);
                mTool->raise();
                // Tab still goes as the row reads: fold, tool, hide.
                QWidget::setTabOrder(foldButton(), mTool);
                // Both calls come after setParent(), because Qt orders only widgets that share a
                // window.
                QWidget::setTabOrder(mTool, hideButton());
                mTool->show();
            }
        }
        if (!mContent && mContentBuilder) {
            mContent = mContentBuilder();
            if (mContent) {
                mContent->setParent(this);
                // A child added to a parent that is already visible stays hidden until shown.
                mContent->show();
            }
        }
    }
    mRow->updateFoldHelp();
    updateGeometry();
    place();
}

void Block::toggleFold()
{
    const bool drawn = mIsFolded.get();
    mIsFolded.set(!drawn);
    build();
    // Reads the binding again, so the signal carries the state that was really stored even if the
    // setter did not take the new value.
    emit foldToggled(mIsFolded.get());
}

void Block::showContextMenu(const QPoint& at)
{
    if (!mMenu)
        return;
    // At most one menu exists at a time; deleting a null pointer does nothing.
    delete mContextMenu.data();
    mContextMenu = new QMenu(this);
    // The menu deletes itself when closed, which also turns the QPointer null. popup() returns at
    // once, so the menu has to outlive this call.
    mContextMenu->setAttribute(Qt::WA_DeleteOnClose);
    BlockMenuItems::fill(*mContextMenu, *mMenu);
    mContextMenu->popup(at);
}

QMenu* Block::contextMenu() const
{
    return mContextMenu;
}

std::optional<QString> Block::shownSummary(const Spec& spec)
{
    if (!spec.isFolded)
        return std::nullopt;
    // Trimming comes before the comparison: with the title "Notes", a summary of " notes\n"
    // becomes "notes" and is dropped as a repeat.
    const QString trimmed = trimmedWhiteSpace(spec.summary);
    if (trimmed.isEmpty() || trimmed.compare(spec.title, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

const NamedColor& Block::tagDotColor(CastChipPlayer player)
{
    // There is no default case, so compilers can warn about an enumerator that is not handled; the
    // hero leaves the switch for the accent colour.
    switch (player) {
    case CastChipPlayer::villain1: return Palette::villain1;
    case CastChipPlayer::villain2: return Palette::villain2;
    case CastChipPlayer::villain3: return Palette::villain3;
    case CastChipPlayer::hero: break;
    }
    return Palette::accent;
}

const NamedColor& Block::tagNameColor(CastChipPlayer player)
{
    return player == CastChipPlayer::hero ? Palette::accentStrong : Palette::textSecondary;
}

SymbolButton::Look Block::symbolLook(Symbol symbol)
{
    // The size is passed as a function of the scale, not as a number, so it can be worked out for
    // whichever scale applies.
    return {symbol, Palette::textTertiary, [](double ws) { return SymbolButton::side(TypeStyle::eyebrow, ws); }, {}};
}

// The bindings write any key, one the block table does not know too, and publish at once.
Binding<bool> Block::foldedFlag(BlockVisibility& visibility, const QString& key)
{
    // The key is copied but the model is held by reference, so it must outlive the binding. The
    // setter writes first and reloads second, so that the reload finds the new value.
    return {[&visibility, key] { return visibility.isFolded(key); },
            [&visibility, key](const bool& folded) {
                visibility.store().setBoolean(Blocks::foldedKey(key), folded);
                visibility.reload();
            }};
}

Binding<bool> Block::visibleFlag(BlockVisibility& visibility, const QString& key)
{
    return {[&visibility, key] { return visibility.isVisible(key); },
            [&visibility, key](const bool& visible) {
                // Visibility is stored under the block's key itself, the fold state under a key
                // derived from it.
                visibility.store().setBoolean(key, visible);
                visibility.reload();
            }};
}

std::function<void()> Block::hideFlag(BlockVisibility& visibility, const QString& key)
{
    // The lambda owns its copy of the binding, though the model behind it is still only
    // referenced.
    return [flag = visibleFlag(visibility, key)] { flag.set(false); };
}

QMarginsF Block::padding() const
{
    return {16 * ws(), 12 * ws(), 16 * ws(), 12 * ws()};
}

std::optional<QString> Block::drawnSummary() const
{
    return mRow->drawnSummary();
}

QWidget* Block::titleRow() const
{
    return mRow;
}

QAbstractButton* Block::foldButton() const
{
    return mRow->fold();
}

QAbstractButton* Block::hideButton() const
{
    return mRow->hide();
}

double Block::contentHeight(double width) const
{
    if (!mContent)
        return 0;
    // A content whose height depends on its width is asked for that height; its size hint would be
    // for some other width. The cast drops the fraction, so 300.8 is measured as 300.
    if (mContent->hasHeightForWidth())
        return mContent->heightForWidth(int(width));
    return mContent->sizeHint().height();
}

QSize Block::sizeHint() const
{
    const QMarginsF pad = padding();
    double inner = mRow->minimumWidth();
    if (mContent)
        inner = std::max(inner, double(mContent->sizeHint().width()));
    // Rounded up so that no part loses a fraction of a pixel. At scale 1, a row of 146 and a
    // content of 200 give 16 + 200 + 16 = 232.
    const int width = int(std::ceil(pad.left() + inner + pad.right()));
    return {width, heightForWidth(width)};
}

QSize Block::minimumSizeHint() const
{
    const QMarginsF pad = padding();
    double inner = mRow->minimumWidth();
    // Only the content can shrink below its preferred width here; the row's share is the same as
    // in sizeHint().
    if (mContent)
        inner = std::max(inner, double(mContent->minimumSizeHint().width()));
    const int width = int(std::ceil(pad.left() + inner + pad.right()));
    return {width, heightForWidth(width)};
}

int Block::heightForWidth(int width) const
{
    const QMarginsF pad = padding();
    const double inner = width - pad.left() - pad.right();
    // Adds up the same parts that place() stacks, and the two must stay in step or the content is
    // cut off. At scale 1, a row of 19 gives 43 when folded, and a content of 100 makes it 43 + 12
    // + 100 = 155.
    double height = pad.top() + mRow->layout(inner).height + pad.bottom();
    if (mContent)
        height += spacing() + contentHeight(inner);
    return int(std::ceil(height));
}

void Block::place()
{
    const QMarginsF pad = padding();
    const double inner = std::max(0.0, width() - pad.left() - pad.right());
    const double rowHeight = mRow->layout(inner).height;
    mRow->setGeometry(snapped(QRectF(pad.left(), pad.top(), inner, rowHeight)));
    // Needs the geometry set just above, since it reads the row's width and position.
    mRow->place();
    if (mContent) {
        // Uses the unrounded row height, so rounding the row does not shift the content.
        const double top = pad.top() + rowHeight + spacing();
        // A content that expands vertically takes all the height the block was given.
        const bool expands = mContent->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
        // In a block 200 tall at scale 1 with a row of 19, the content starts at 43 and, if it
        // expands, gets 200 - 43 - 12 = 145.
        const double height = expands ? std::max(0.0, this->height() - top - pad.bottom()) : contentHeight(inner);
        mContent->setGeometry(snapped(QRectF(pad.left(), top, inner, height)));
    }
    update();
}

void Block::resizeEvent(QResizeEvent*)
{
    place();
}

bool Block::event(QEvent* event)
{
    // The content asked for another size.
    if (event->type() == QEvent::LayoutRequest) {
        // Passes the request on to the block's parent; place() follows because the block's own
        // size may stay the same.
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void Block::paintEvent(QPaintEvent*)
{
    // The backing is drawing the card itself, so painting it here too would draw it twice.
    if (mBacking && mBacking->isDrawing())
        return;
    QPainter painter(this);
    if (mBacking)
        mBacking->paintInto(painter);
}

BlockTool::BlockTool(Symbol symbol, QString help, std::function<void(QMenu&)> items, const Theme& theme,
                     QWidget* parent)
    : SymbolButton(Block::symbolLook(symbol), theme, parent), mHelp(std::move(help)), mItems(std::move(items))
{
    setHelp(mHelp, mHelp);
    connect(this, &QAbstractButton::clicked, this, &BlockTool::showMenu);
}

QMenu* BlockTool::menu() const
{
    return mMenu;
}

void BlockTool::showMenu()
{
    // The menu is filled afresh on each click, so its items can reflect the state at that moment.
    delete mMenu.data();
    mMenu = new QMenu(this);
    mMenu->setAttribute(Qt::WA_DeleteOnClose);
    if (mItems)
        mItems(*mMenu);
    // Opens with its corner at the button's lower left.
    mMenu->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace corvane
