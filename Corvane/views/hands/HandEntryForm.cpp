/*
 * Puts the hand-entry form together and keeps its parts showing the same plan. setContent() is the
 * way in: it stores the plan, then derives the finish button's title, the felt, the strip of
 * actions and the bar from it. Moves are taken by the bar, not here; the form itself writes to the
 * store just in finish(), which the accessory's button and the bar's callback both reach. The
 * small widgets at the top size themselves from their text and the scale, and the strip is built
 * from them.
 */
#include "Corvane/views/hands/HandEntryForm.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/spots/HandEntryAssembly.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandEntryBar.h"
#include "Corvane/views/hands/HandFeltV4View.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Used for the first build and for every new title, so nothing but the title differs between them.
PushButton::Spec finishSpec(QString title)
{
    return {std::move(title), MacControlSize::small, false, true, false, std::nullopt, std::nullopt, std::nullopt};
}

// "Finish early" needs both a move that can be undone and a stage before the showdown. A hand
// without moves and a hand at the showdown both read "Finish".
QString finishTitle(const SpotReplayStore::Plan& plan)
{
    const HandEntryEngine::State state = HandEntryEngine::state(plan);
    return state.canUndo && !state.stage.showdown() ? u"Finish early"_s : u"Finish"_s;
}

} // namespace

// The capsule

HandEntryCapsule::HandEntryCapsule(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
{
    setAccessibleName(u"entering"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size policy is fixed, so the capsule grows with the scale only when the layout asks for
    // sizeHint() again.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

QSize HandEntryCapsule::sizeHint() const
{
    const double ws = mEnv.ws();
    const QFont font = HandBlockRows::entryStyle().font(ws);
    return QSizeF(std::ceil(QFontMetricsF(font).horizontalAdvance(u"entering"_s)) + 2 * 9 * ws,
                  HandBlockRows::entryStyle().lineHeightAt(ws) + 2 * ws)
        .toSize();
}

void HandEntryCapsule::paintEvent(QPaintEvent*)
{
    const QColor accent = Palette::accent.resolve(mEnv.appearance());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroked inside the edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // This pen colours the outline and the text below; no brush is set, so the inside stays clear.
    painter.setPen(QPen(accent, 1));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(HandBlockRows::entryStyle().font(mEnv.ws()));
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, u"entering"_s);
}

// A strip element

HandStripElementView::HandStripElementView(HandBlockDisplay::StripElement element, const Theme& theme, QWidget* parent)
    : QWidget(parent), mElement(std::move(element)), mEnv(this, theme)
{
    if (const auto* mark = std::get_if<std::string>(&mElement)) {
        // Cut to three letters, then put in capitals: "flop" becomes "FLO". The text is set once
        // here, so a changed element needs a new view, which showStrip() makes.
        mText = QString::fromStdString(*mark).left(3).toUpper();
    } else {
        const auto& pill = std::get<HandBlockDisplay::StripPill>(mElement);
        mText = QString::fromStdString(pill.position + " " + pill.act);
    }
    setAccessibleName(mText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &QWidget::updateGeometry);
}

const TypeStyle& HandStripElementView::textStyle() const
{
    return isMark() ? HandBlockRows::streetLabelStyle() : HandBlockRows::entryStyle();
}

QMarginsF HandStripElementView::margins() const
{
    const double ws = mEnv.ws();
    // sizeHint() adds these margins and paintEvent() takes them off again, so the text gets the
    // room it was measured for.
    return isMark() ? QMarginsF(5 * ws, 1 * ws, 5 * ws, 1 * ws) : QMarginsF(6 * ws, 1.5 * ws, 6 * ws, 1.5 * ws);
}

std::optional<QColor> HandStripElementView::fillColor() const
{
    if (isMark())
        return std::nullopt;
    const bool aggressive = std::get<HandBlockDisplay::StripPill>(mElement).isAggression;
    // Fill and text swap roles for a bet or raise: textColor() then gives the surface colour on
    // this accent fill. Change the two together, or the text may no longer stand out.
    return (aggressive ? Palette::accent : Palette::surface).resolve(mEnv.appearance());
}

QColor HandStripElementView::textColor() const
{
    if (isMark())
        return Palette::textSecondary.resolve(mEnv.appearance());
    const bool aggressive = std::get<HandBlockDisplay::StripPill>(mElement).isAggression;
    return (aggressive ? Palette::surface : Palette::textPrimary).resolve(mEnv.appearance());
}

QSize HandStripElementView::sizeHint() const
{
    const double ws = mEnv.ws();
    const QMarginsF inset = margins();
    const double width = std::ceil(QFontMetricsF(textStyle().font(ws)).horizontalAdvance(mText));
    return QSizeF(width + inset.left() + inset.right(), textStyle().lineHeightAt(ws) + inset.top() + inset.bottom())
        .toSize();
}

void HandStripElementView::paintEvent(QPaintEvent*)
{
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is drawn inside the edge, half its width in.
    const QRectF outline = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPen pen(Palette::border.resolve(appearance), 0.5);
    // Qt counts dashes in pen widths, so 4 at a width of 0.5 is a dash of 2 pixels and a gap of 2.
    if (isMark())
        pen.setDashPattern({4, 4});
    painter.setPen(pen);
    // Without a fill the painter keeps its default of no brush, and the background shows through a
    // mark.
    if (const std::optional<QColor> fill = fillColor())
        painter.setBrush(*fill);
    painter.drawRoundedRect(outline, 4 * ws, 4 * ws);
    painter.setPen(textColor());
    painter.setFont(textStyle().font(ws));
    painter.drawText(QRectF(rect()).marginsRemoved(margins()), Qt::AlignCenter | Qt::TextSingleLine, mText);
}

// The form

HandEntryForm::HandEntryForm(Inputs inputs, const Theme& theme, QWidget* parent)
    : QWidget(parent), mInputs(std::move(inputs)), mEnv(this, theme)
{
    setAccessibleName(u"Hand entry"_s);
    // Left out of mColumn, because accessory() hands it out for the block's header.
    mAccessory = new QWidget(this);
    auto* accessoryRow = new QHBoxLayout(mAccessory);
    accessoryRow->setContentsMargins(0, 0, 0, 0);
    mCapsule = new HandEntryCapsule(theme, mAccessory);
    // The callback reads mPlan when clicked, not when built, so the spot is named after the latest
    // content.
    mFinish = new PushButton(
        finishSpec(u"Finish"_s), [this] { finish(mPlan, mInputs.session, mInputs.store); }, theme, mAccessory);
    accessoryRow->addWidget(mCapsule, 0, Qt::AlignVCenter);
    accessoryRow->addWidget(mFinish, 0, Qt::AlignVCenter);

    mColumn = new QVBoxLayout(this);
    mColumn->setContentsMargins(0, 0, 0, 0);
    mFelt = new HandFeltV4View({}, false, mInputs.store, theme, mInputs.settings, this);
    mColumn->addWidget(mFelt);
    mStrip = new QScrollArea(this);
    mStrip->setAccessibleName(u"Actions"_s);
    mStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mStrip->setFrameShape(QFrame::NoFrame);
    // The row keeps its own width instead of being squeezed into the viewport, so a long hand runs
    // past the edge and can be scrolled.
    mStrip->setWidgetResizable(false);
    mStrip->viewport()->setAutoFillBackground(false);
    mStrip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Made without a parent, as setWidget() below hands it to the scroll area, which then owns it.
    mStripRow = new QWidget;
    auto* row = new QHBoxLayout(mStripRow);
    row->setContentsMargins(0, 0, 0, 0);
    // Ties the row's size to its layout's size hint, so it follows the pills added and removed.
    row->setSizeConstraint(QLayout::SetFixedSize);
    mStrip->setWidget(mStripRow);
    // The scroll area fills its widget's background; the strip lies on the block's.
    mStripRow->setAutoFillBackground(false);
    mStrip->hide();
    mColumn->addWidget(mStrip);
    mBar = new HandEntryBar(
        {mInputs.session, mInputs.store, mInputs.settings, [this] { finish(mPlan, mInputs.session, mInputs.store); }},
        theme, this);
    mColumn->addWidget(mBar);

    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HandEntryForm::applyScale);
    // The signal reports later changes only, so the first spacing is set by hand. It has to come
    // after the column, the accessory and the strip's row exist.
    applyScale();
}

HandBlockDisplay::FeltState HandEntryForm::feltState(const SpotReplayStore::Plan& plan)
{
    const HandEntryEngine::State state = HandEntryEngine::state(plan);
    // A plan without streets has no deepest street to show, so it takes the opening felt instead.
    HandBlockDisplay::FeltState felt =
        plan.streets.empty() ? HandBlockDisplay::openingFeltState(plan)
                             : HandBlockDisplay::feltState(plan, HandBlockDisplay::rows(plan, {}, ""),
                                                           HandEntryAssembly::deepestStreet(plan), {}, "");
    // The engine's pot replaces whatever the felt state came with, as text and as chips, so the
    // two agree.
    felt.pot = HandBlockDisplay::bbText(state.pot, plan.moneyUnit == HHMoneyUnit::cents, plan.bigBlindChips);
    felt.potChips = state.pot;
    // Null when nobody is to act; no seat is marked here then.
    if (const HandEntryEngine::Seat* seat = state.stage.acting())
        for (std::size_t i = 0; i < plan.players.size(); ++i)
            if (plan.players[i].playerID == seat->playerID) {
                // Seats are matched to players by index, and a player beyond the felt's seats is
                // passed over.
                if (i < felt.seats.size()) {
                    felt.seats[i].isActing = true;
                    felt.seats[i].isNextToAct = true;
                }
                break;
            }
    return felt;
}

void HandEntryForm::finish(const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store)
{
    // The flag and the name are set before the write, so that the stored spot has both.
    session.setHandEntryOpen(false);
    session.setName(HandEntryAssembly::spotName(plan));
    store.write(session);
}

void HandEntryForm::setContent(const HandBlockContent& content)
{
    // Stored first, since the finish callbacks and the steps below all read mPlan.
    mPlan = content.plan;
    mFinish->setSpec(finishSpec(finishTitle(mPlan)));
    // "Finish early" is wider than "Finish", so the accessory takes its new size and tells the
    // layout that holds it.
    mAccessory->adjustSize();
    mAccessory->updateGeometry();
    mFelt->setState(feltState(mPlan));
    showStrip(HandBlockDisplay::stripElements(mPlan, HandBlockDisplay::rows(mPlan, {}, "")));
    mBar->setPlan(mPlan);
}

void HandEntryForm::showStrip(const std::vector<HandBlockDisplay::StripElement>& elements)
{
    // Set ahead of the early return, so that the strip's visibility is right even when the
    // elements are unchanged.
    mStrip->setVisible(!elements.empty());
    // Unchanged elements keep their views and also the place the user has scrolled to.
    if (elements == mShownElements)
        return;
    mShownElements = elements;
    // Deleting a widget also takes it out of its layout. Done at once rather than later, so the
    // old pills do not count in the row's new size.
    for (HandStripElementView* element : mElements)
        delete element;
    mElements.clear();
    // The cast relies on the constructor having given mStripRow a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(mStripRow->layout());
    for (const HandBlockDisplay::StripElement& element : elements) {
        auto* view = new HandStripElementView(element, mEnv.theme(), mStripRow);
        row->addWidget(view, 0, Qt::AlignVCenter);
        // Made after the row was shown, a pill stays hidden, and the row's size leaves it out,
        // until it is shown itself.
        view->show();
        mElements.push_back(view);
    }
    // Has to come before the scroll bar is read below, as its range follows the row's width: a row
    // of 700 pixels in a viewport of 400 can scroll by 300.
    mStripRow->adjustSize();
    mStrip->setFixedHeight(mStripRow->sizeHint().height());
    // The newest action in view.
    mStrip->horizontalScrollBar()->setValue(mStrip->horizontalScrollBar()->maximum());
}

void HandEntryForm::applyScale()
{
    const double ws = mEnv.ws();
    // Layout spacing takes whole pixels, so each gap is rounded: at ws 1.5 the 7 points here come
    // to 10.5 and give 11.
    mColumn->setSpacing(int(std::lround(7 * ws)));
    mAccessory->layout()->setSpacing(int(std::lround(5 * ws)));
    mStripRow->layout()->setSpacing(int(std::lround(4 * ws)));
    mStripRow->adjustSize();
    // An empty strip is hidden and has no height to keep; showStrip() sets one when the first
    // elements arrive.
    if (!mElements.empty())
        mStrip->setFixedHeight(mStripRow->sizeHint().height());
}

} // namespace corvane
