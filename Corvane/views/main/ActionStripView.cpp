/*
 * Turns a played hand into a scrollable line of painted pills, with a capsule for each street
 * title between them. Content enters through setContent, which works out the elements and the
 * current index and rebuilds the row only when that pair has changed. Clicks leave a pill as one
 * of two signals: one goes to the cursor callback, the other sets the shared rename state and
 * syncs the popovers. Sizes are products of the workspace scale, and the same paddings recur in
 * size hints, painting and hit testing, so they have to change together.
 */
#include "Corvane/views/main/ActionStripView.h"

#include "Corvane/components/design/ButtonAccessible.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The colours of an action's tag: light text on a dark fill for a bet or a raise.
constexpr NamedColor aggressionText{{0xF7F8FA}, {0x1B2127}};
constexpr NamedColor aggressionFill{{0x1B2128}, {0xE7EAEE}};

// The tag's font and its height both come from this one style, so changing it here keeps text and
// box matched.
const TypeStyle& actStyle()
{
    return TypeStyle::control;
}

QFont positionFont(double ws)
{
    return TypeStyle::caption.font(ws, QFont::Bold);
}

QFont stackFont(double ws)
{
    return TypeStyle::caption.font(ws, std::nullopt, true);
}

QFont actFont(double ws)
{
    return actStyle().font(ws, QFont::DemiBold);
}

double textWidth(const QFont& font, const QString& text)
{
    // Rounded up so that a box of this width is never narrower than the text drawn in it.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// A street's title between the pills: small caps text in a dashed capsule.
class StripMark final : public QWidget {
public:
    StripMark(QString text, const Theme& theme, QWidget* parent)
        : QWidget(parent), mText(std::move(text)), mEnv(this, theme)
    {
        setAccessibleName(mText);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
    }

    QSize sizeHint() const override
    {
        const double ws = mEnv.ws();
        const QFont font = TypeStyle::eyebrow.font(ws);
        // Each side has 9 of padding inside the capsule and 2 outside it, the inset paintEvent
        // applies. At scale 1 a title 40 wide gives 40 + 22 = 62.
        return QSizeF(textWidth(font, mText) + 2 * (9 + 2) * ws, TypeStyle::eyebrow.lineHeightAt(ws) + 2 * 2 * ws)
            .toSize();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double ws = mEnv.ws();
        const Appearance appearance = mEnv.appearance();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The dash pattern counts in pen widths; the line is 1 point whatever the scale.
        QPen pen(Palette::border.resolve(appearance), 1);
        pen.setDashPattern({3, 2});
        painter.setPen(pen);
        // The extra half point keeps the 1 point outline wholly inside the widget, where it would
        // otherwise be clipped at the edges.
        const QRectF capsule = QRectF(rect()).adjusted(2 * ws + 0.5, 0.5, -2 * ws - 0.5, -0.5);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        QFont font = TypeStyle::eyebrow.font(ws);
        painter.setFont(font);
        painter.setPen(Palette::textSecondary.resolve(appearance));
        painter.drawText(capsule, Qt::AlignCenter, mText);
    }

private:
    QString mText;
    ControlEnvironment mEnv;
};

// Qt offers the factory other classes' names too, so it answers null for those and leaves them to
// other factories. The selected state is read from the pill on every query, so setLook has nothing
// to store here.
QAccessibleInterface* stripAccessible(const QString& key, QObject* object)
{
    if (key != QLatin1String(ActionStripPill::staticMetaObject.className()))
        return nullptr;
    auto* pill = static_cast<ActionStripPill*>(object);
    return new ButtonAccessible(pill, QAccessible::Button, [pill](QAccessible::State& state) {
        state.selectable = true;
        state.selected = pill->isCurrent();
    });
}

} // namespace

ActionStripPill::ActionStripPill(HandBlockDisplay::StripPill pill, QString key, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mPill(std::move(pill)), mKey(std::move(key)), mEnv(this, theme)
{
    // Each pill makes this call, but Qt keeps a given factory only once.
    QAccessible::installFactory(stripAccessible);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // This joined text serves the accessible name; paintEvent draws the three parts separately,
    // each in its own font.
    setText(QString::fromStdString(mPill.position + " " + mPill.stack + " " + mPill.act));
    setAccessibleName(text());
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

void ActionStripPill::setLook(bool current, bool dimmed)
{
    if (current == mCurrent && dimmed == mDimmed)
        return;
    mCurrent = current;
    mDimmed = dimmed;
    update();
}

// The texts keep at least their style's size; paddings and radii follow the scale.
ActionStripPill::Metrics ActionStripPill::metrics() const
{
    const double ws = mEnv.ws();
    // The tag's height, by the same formula as actAreaHeight; if the two differed, the painted tag
    // would no longer fit the height reserved for it. With a tag line of 18 and a caption line of
    // 16 at scale 1, the tag is 22 and the pill 22 + 10 = 32.
    const double actHeight = actStyle().lineHeightAt(ws) + 2 * 2 * ws;
    return {textWidth(positionFont(ws), QString::fromStdString(mPill.position)),
            textWidth(stackFont(ws), QString::fromStdString(mPill.stack)),
            textWidth(actFont(ws), QString::fromStdString(mPill.act)) + 2 * 8 * ws,
            std::max(TypeStyle::caption.lineHeightAt(ws), actHeight) + 2 * 5 * ws};
}

double ActionStripPill::actAreaHeight() const
{
    return actStyle().lineHeightAt(mEnv.ws()) + 2 * 2 * mEnv.ws();
}

QSize ActionStripPill::sizeHint() const
{
    const double ws = mEnv.ws();
    const Metrics m = metrics();
    // The terms follow the order in which paintEvent advances x. At scale 1, widths of 20, 30 and
    // 50 give 8 + 20 + 6 + 30 + 6 + 50 + 8 = 128, and painting starts the parts at 8, 34 and 70.
    return QSizeF(2 * 8 * ws + m.positionWidth + 6 * ws + m.stackWidth + 6 * ws + m.actWidth, m.height).toSize();
}

// Matches the box paintEvent draws the position in, so the click target moves with the text. It
// spans the whole height between the paddings, not just the glyphs.
QRectF ActionStripPill::positionRect() const
{
    const double ws = mEnv.ws();
    return {8 * ws, 5 * ws, metrics().positionWidth, height() - 2 * 5 * ws};
}

void ActionStripPill::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    const Metrics m = metrics();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so outline, fill, texts and tag all fade alike.
    if (mDimmed)
        painter.setOpacity(0.45);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen((mCurrent ? Palette::accent : Palette::border).resolve(appearance), 1));
    painter.setBrush((mCurrent ? Palette::accentSoft : Palette::surface).resolve(appearance));
    painter.drawRoundedRect(pill, 9 * ws, 9 * ws);

    double x = 8 * ws;
    const QRectF inner(0, 5 * ws, width(), height() - 2 * 5 * ws);
    painter.setFont(positionFont(ws));
    painter.setPen((mPill.isHero ? Palette::accent : Palette::textSecondary).resolve(appearance));
    painter.drawText(QRectF(x, inner.top(), m.positionWidth, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(mPill.position));
    x += m.positionWidth + 6 * ws;
    painter.setFont(stackFont(ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    painter.drawText(QRectF(x, inner.top(), m.stackWidth, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
                     QString::fromStdString(mPill.stack));
    x += m.stackWidth + 6 * ws;
    const double tagHeight = actAreaHeight();
    const QRectF tag(x, inner.center().y() - tagHeight / 2, m.actWidth, tagHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush((mPill.isAggression ? aggressionFill : Palette::chipBackground).resolve(appearance));
    painter.drawRoundedRect(tag, 6 * ws, 6 * ws);
    painter.setFont(actFont(ws));
    painter.setPen((mPill.isAggression ? aggressionText : Palette::textPrimary).resolve(appearance));
    painter.drawText(tag, Qt::AlignCenter, QString::fromStdString(mPill.act));
}

void ActionStripPill::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons, and a release after dragging off the pill, keep the base class's handling. A
    // left release inside skips the base, which is why the pressed state is lifted by hand below,
    // and it ends in exactly one of the two signals.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return QAbstractButton::mouseReleaseEvent(event);
    setDown(false);
    event->accept();
    if (positionRect().contains(event->position()))
        emit positionClicked();
    else
        emit pillClicked();
}

const QString ActionStripView::shownKey = u"handActionStripShown"_s;

ActionStripView::ActionStripView(const Theme& theme, PlayedHandStore& store, MoveCursor moveCursor, QWidget* parent)
    : QWidget(parent), mEnv(this, theme), mMoveCursor(std::move(moveCursor)), mStore(store),
      mScroll(new QScrollArea(this)), mRow(new QWidget), mRowLayout(new QHBoxLayout(mRow))
{
    setAccessibleName(u"Actions"_s);
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row keeps its own width, so a long hand scrolls instead of being squeezed; place() must
    // therefore size it.
    mScroll->setWidgetResizable(false);
    mScroll->viewport()->setAutoFillBackground(false);
    mRowLayout->setContentsMargins(0, 0, 0, 0);
    mRowLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The scroll area takes ownership of the row here and switches on its background fill, so the
    // fill can only be turned off after this call.
    mScroll->setWidget(mRow);
    // The strip's own fill shows through.
    mRow->setAutoFillBackground(false);
    // The row is measured again before the parent is told that the size hint has changed.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        place();
        updateGeometry();
    });
    setVisible(false);
}

bool ActionStripView::isDrawn(const std::optional<HandBlockContent>& content, bool shown, bool entryOpen)
{
    // A hand that is not manual needs only the preference and content. A manual one also needs at
    // least one street and a closed entry. Content is tested before it is dereferenced.
    return shown && content && !(content->isManual && (content->plan.streets.empty() || entryOpen));
}

void ActionStripView::setContent(const std::optional<HandBlockContent>& content, bool shown, bool entryOpen)
{
    mDrawn = isDrawn(content, shown, entryOpen);
    // Stays empty when nothing is drawn, so hiding the strip also removes its old pills and any
    // open rename state.
    Strip strip;
    if (mDrawn) {
        const SpotReplayStore::Plan& plan = content->plan;
        strip.elements = HandBlockDisplay::stripElements(plan, content->rows);
        strip.current = HandBlockDisplay::currentStripIndex(strip.elements, plan.cursorAction, plan.cursorStreet);
    }
    setVisible(mDrawn);
    // mBuiltFor starts without a value, so the first call always builds, even for an empty strip.
    // Skipping equal strips keeps the pills, the scroll position and an open popover intact.
    if (mBuiltFor != strip) {
        mBuiltFor = strip;
        mStrip = std::move(strip);
        rebuild();
    }
    // Needed even without a rebuild, because the size hint also depends on mDrawn.
    updateGeometry();
}

std::vector<ActionStripPill*> ActionStripView::pills() const
{
    std::vector<ActionStripPill*> found;
    for (int i = 0; i < mRowLayout->count(); ++i)
        if (auto* pill = qobject_cast<ActionStripPill*>(mRowLayout->itemAt(i)->widget()))
            found.push_back(pill);
    return found;
}

void ActionStripView::rebuild()
{
    // The list is emptied before the pills are deleted, so it cannot hold pointers to popovers
    // made for them.
    mRenamePopovers.clear();
    // takeAt only detaches an item, so both the widget and its layout item have to be deleted
    // here.
    while (QLayoutItem* item = mRowLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Keys are built from positions, so a kept state could reopen the popover on a different
    // action's pill.
    mRenamePop.reset();
    const std::optional<std::size_t> cursor = mStrip.current;
    for (std::size_t k = 0; k < mStrip.elements.size(); ++k) {
        const HandBlockDisplay::StripElement& element = mStrip.elements[k];
        if (const auto* mark = std::get_if<std::string>(&element)) {
            auto* shownMark = new StripMark(QString::fromStdString(*mark), mEnv.theme(), mRow);
            mRowLayout->addWidget(shownMark);
            // A new child starts hidden and a layout leaves hidden widgets out of its size, so
            // without this place() would measure the row too short.
            shownMark->show();
            continue;
        }
        const HandBlockDisplay::StripPill& shown = std::get<HandBlockDisplay::StripPill>(element);
        // The index counts street marks too: for a mark followed by two pills the keys are strip1
        // and strip2.
        auto* pill = new ActionStripPill(shown, u"strip"_s + QString::number(k), mEnv.theme(), mRow);
        // With the cursor at 4, pill 4 is current and pills before it are dimmed. Without a cursor
        // both tests are false and every pill looks plain.
        pill->setLook(cursor == k, cursor && k < *cursor);
        if (shown.renameTarget) {
            // All popovers read and write the same mRenamePop, so at most one pill's key can be
            // the open one.
            mRenamePopovers.push_back(
                aliasRenamePopover(pill, pill->key(),
                                   {[this] { return mRenamePop; },
                                    [this](const std::optional<AliasRenamePop::State>& state) { mRenamePop = state; }},
                                   mStore, mEnv.theme()));
            connect(pill, &ActionStripPill::positionClicked, this, [this, pill] {
                mRenamePop = AliasRenamePop::State{pill->key(), *pill->pill().renameTarget};
                syncRenamePopovers();
            });
        }
        // The action is copied into the handler, so it does not depend on mStrip, which setContent
        // replaces. An empty callback is skipped because calling it would throw.
        connect(pill, &ActionStripPill::pillClicked, this, [this, action = shown.action] {
            if (mMoveCursor)
                mMoveCursor(action);
        });
        mRowLayout->addWidget(pill);
        pill->show();
    }
    place();
}

void ActionStripView::closeRenamePop()
{
    mRenamePop.reset();
    syncRenamePopovers();
}

AliasRenamePopover* ActionStripView::renamePopover(const QString& key) const
{
    for (AliasRenamePopover* popover : mRenamePopovers)
        if (popover->key() == key)
            return popover;
    return nullptr;
}

// Has to follow each change the strip itself makes to mRenamePop, as the popovers see that state
// only through their getter.
void ActionStripView::syncRenamePopovers()
{
    for (AliasRenamePopover* popover : mRenamePopovers)
        popover->sync();
}

QSize ActionStripView::sizeHint() const
{
    if (!mDrawn)
        return {0, 0};
    const double ws = mEnv.ws();
    // Room for the scroll bar is counted whether or not it shows, so the strip's height stays the
    // same as the row grows. At scale 1, a row of 32 and a bar of 12 give 10 + 32 + 14 + 8 = 64.
    return {int(std::lround(mRow->sizeHint().width() + 2 * 12 * ws)),
            int(std::lround(10 * ws + mRow->sizeHint().height() + freeBelow() + 8 * ws))};
}

bool ActionStripView::event(QEvent* event)
{
    // The strip has no layout of its own, so it repositions its scroll area by hand on such a
    // request.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void ActionStripView::resizeEvent(QResizeEvent*)
{
    place();
}

// The scroll bar of a row wider than the strip stands under the row rather than over it.
double ActionStripView::freeBelow() const
{
    return 2 * mEnv.ws() + mScroll->horizontalScrollBar()->sizeHint().height();
}

// Padded 10 at the top, 12 at the sides and 8 at the bottom, with room under the row.
void ActionStripView::place()
{
    const double ws = mEnv.ws();
    // Set before the row is measured, since the spacing is part of its size hint.
    mRowLayout->setSpacing(int(std::lround(6 * ws)));
    mRow->resize(mRow->sizeHint());
    const QRectF area = QRectF(rect()).adjusted(12 * ws, 10 * ws, -12 * ws, -8 * ws);
    mScroll->setGeometry(area.toRect());
}

void ActionStripView::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::divider.resolve(appearance), 1));
    painter.setBrush(Palette::surfaceSunken.resolve(appearance));
    const QRectF strip = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(strip, 12 * ws, 12 * ws);
}

} // namespace corvane
