/*
 * Builds the workspace's analysis blocks by key and keeps them current. make picks the card for a
 * key and hands it callbacks into this object for its body, menu, tools and folded line; refresh
 * later pushes new menus, names and inputs into a card that already exists. The block order lives
 * in the preferences, not here: each move reads it, changes it and stores it back. Because the
 * callbacks capture this object, it must outlive the blocks it makes.
 */
#include "Corvane/views/main/WorkspaceBlockCards.h"

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/NextCardModel.h"
#include "Corvane/onboarding/TourStepForwarder.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/BlockSummaryLines.h"
#include "Corvane/spots/DeadCards.h"
#include "Corvane/spots/SeatMenus.h"
#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotLines.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/BlockCard.h"
#include "Corvane/views/analysis/DeadCardsBlockView.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "Corvane/views/analysis/SpotAnalysisGear.h"
#include "Corvane/views/analysis/SpotPreflopGear.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/analysis/SummaryBlock.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/ranges/GroupOptionsTool.h"
#include "Corvane/views/ranges/GroupsBlockView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The keys that make, content, summary and watchSources compare against. They must match the
// entries of Blocks, since make gives nothing for a key without an entry.
const QString handKey = u"blockHandVisible"_s;
const QString analysisKey = u"blockAnalysisVisible"_s;
const QString filtersKey = u"blockFiltersVisible"_s;
const QString groupsKey = u"blockGroupsVisible"_s;
const QString equityKey = u"blockEquityVisible"_s;
const QString nextCardKey = u"blockNextCardVisible"_s;
const QString deadKey = u"blockDeadVisible"_s;
const QString notesKey = u"blockNotesVisible"_s;

} // namespace

// The tour forwarder is built from mContext, so mContext must stay declared before it: members are
// initialized in the order of declaration, not of this list.
WorkspaceBlockCards::WorkspaceBlockCards(Context context)
    : mContext(std::move(context)), mFoldScope(std::make_unique<AnalysisFoldScope>()),
      mTourSteps(std::make_unique<TourStepForwarder>(mContext.tour, &mContext.blocks))
{
}

WorkspaceBlockCards::~WorkspaceBlockCards() = default;

// Read from the preferences on each call, so a change stored elsewhere counts at once. An order
// never stored is passed on as an empty string.
QStringList WorkspaceBlockCards::orderedKeys() const
{
    return Blocks::movableKeys(mContext.defaults.string(Blocks::orderKey).value_or(QString()));
}

// Gives null for an unknown key and for the board, which is not made here. The seat's models and
// tag are those of the cast active now, so a block that followsSeat names has to be made anew when
// the seat changes.
QWidget* WorkspaceBlockCards::make(const QString& key, QWidget* parent) const
{
    const Blocks::Entry* entry = Blocks::entry(key);
    if (!entry || key == Blocks::boardKey)
        return nullptr;
    SpotSession& session = mContext.session;
    BlockVisibility& visibility = mContext.blocks;
    const Theme& theme = mContext.theme;
    // Handed over as a function, so the summary block decides when its content is built.
    const auto body = [this, key] { return content(key); };
    QWidget* block = nullptr;
    // The hand block is a plain card, not a summary block: its view is made right away, because
    // the card also needs the view's accessory.
    if (key == handKey) {
        auto* hand = new HandBlockView({session, mContext.store, mContext.defaults, mContext.bus, mContext.settings,
                                        [this] { return mContext.playedHand(); }},
                                       theme);
        block = new BlockCard(entry->title, Block::visibleFlag(visibility, key), cardActions(key), hand->accessory(),
                              hand, theme, parent);
    } else if (key == analysisKey) {
        block = SummaryBlock::analysis(
            entry->title, seatTag(session.activeCast()), Block::foldedFlag(visibility, key),
            Block::hideFlag(visibility, key), menu(key), [this] { return analysisTools(); }, body, session,
            session.activeFilters(), theme, parent);
    } else if (key == groupsKey) {
        const auto tool = [this] { return new GroupOptionsTool(mContext.session.activeModel(), mContext.theme); };
        block = SummaryBlock::groups(entry->title, seatTag(session.activeCast()), Block::foldedFlag(visibility, key),
                                     Block::hideFlag(visibility, key), menu(key), tool, body, session.activeModel(),
                                     session, theme, parent);
    } else {
        // The remaining blocks have no seat tag and no tools. Their folded line comes from
        // summary, and watchSources names the signals after which it has to be worked out again.
        auto* observed = new SummaryBlock(
            entry->title, std::nullopt, Block::foldedFlag(visibility, key), Block::hideFlag(visibility, key), menu(key),
            {}, body, [this, key] { return summary(key); }, theme, parent);
        watchSources(*observed, key);
        block = observed;
    }
    // The hand card fails this cast and so is not made to watch the visibility here.
    if (auto* summaryBlock = qobject_cast<SummaryBlock*>(block))
        summaryBlock->watch(visibility);
    block->setAccessibleName(entry->title);
    // The key doubles as the object name, so a block can be traced back to its key.
    block->setObjectName(key);
    return block;
}

// What each block's folded line is worked out from.
void WorkspaceBlockCards::watchSources(SummaryBlock& block, const QString& key) const
{
    SpotSession& session = mContext.session;
    if (key == filtersKey) {
        // These are the filters of the seat active when the block was made, another reason the
        // block cannot simply be kept across seats.
        FilterModel& filters = session.activeFilters();
        block.watch(&filters, &FilterModel::resultsChanged);
        block.watch(&filters, &FilterModel::modesChanged);
        // Both lines are worked out from the same live equity model and the villains present, so
        // they share their sources.
        block.watch(&filters, &FilterModel::filterAvailableChanged);
    } else if (key == equityKey || key == nextCardKey) {
        block.watch(&session.liveEquity(), &EquityLiveModel::resultChanged);
        block.watch(&session.liveEquity(), &EquityLiveModel::nextCardVillainChanged);
        block.watch(&session, &SpotSession::villainsPresentChanged);
    } else if (key == deadKey) {
        block.watch(&session, &SpotSession::deadCardsChanged);
    } else if (key == notesKey) {
        block.watch(&session, &SpotSession::notesChanged);
    }
}

// Takes three of the menu's actions and leaves out hiding. At either end of the order the move
// that is not possible stays an empty function.
BlockCard::Actions WorkspaceBlockCards::cardActions(const QString& key) const
{
    const BlockMenu blockMenu = menu(key);
    return {blockMenu.onMoveUp, blockMenu.onMoveDown, blockMenu.onCustomize};
}

// Updates a block in place instead of building it again. The menu is always replaced, because
// whether a block can move up or down depends on an order that may have changed.
void WorkspaceBlockCards::refresh(QWidget& block, const QString& key) const
{
    if (auto* card = qobject_cast<BlockCard*>(&block)) {
        card->setActions(cardActions(key));
        if (auto* hand = qobject_cast<HandBlockView*>(card->content()))
            hand->refresh();
        return;
    }
    auto* summaryBlock = qobject_cast<Block*>(&block);
    if (!summaryBlock)
        return;
    summaryBlock->setMenu(menu(key));
    summaryBlock->refresh();
    // The equity view sits inside a page widget, so it is searched for among the children rather
    // than cast from the content. Its inputs are largely snapshots and are handed over as a whole.
    if (auto* equity = summaryBlock->content() ? summaryBlock->content()->findChild<EquityView*>() : nullptr) {
        equity->setInputs(equityInputs());
        return;
    }
    if (auto* nextCard = qobject_cast<NextCardView*>(summaryBlock->content()))
        nextCard->setNames(mContext.names());
    if (QWidget* body = summaryBlock->content(); body && key != groupsKey) {
        auto* line = qobject_cast<WorkspaceText*>(body);
        if (!line)
            line = body->findChild<WorkspaceText*>();
        if (line)
            line->setText(contentLine(key));
    }
}

// Remembered as well as applied: when the notes view does not exist yet, content reads the flag as
// it builds one.
void WorkspaceBlockCards::setNotesFills(QWidget& block, bool fills)
{
    mNotesFills = fills;
    if (auto* card = qobject_cast<Block*>(&block))
        if (auto* notes = qobject_cast<NotesBlockView*>(card->content()))
            notes->setFills(fills);
}

// True for the blocks built on the active seat's filters, range model or totals; the others show
// the spot as a whole.
bool WorkspaceBlockCards::followsSeat(const QString& key)
{
    return key == analysisKey || key == filtersKey || key == groupsKey;
}

// A cast outside 1 to seatCount - 1 falls back to the hero's label and color, so the cast to
// CastChipPlayer only sees a villain's seat.
Block::Tag WorkspaceBlockCards::seatTag(int activeCast)
{
    if (activeCast <= 0 || activeCast >= SpotSession::seatCount)
        return {CastChipLabel::baseLabel(0), CastChipPlayer::hero};
    return {CastChipLabel::baseLabel(activeCast), CastChipPlayer(activeCast)};
}

// Works out the folded line from the session as it is now. The hand block and unknown keys give an
// empty string, which contentLine turns into a dash.
QString WorkspaceBlockCards::summary(const QString& key) const
{
    SpotSession& session = mContext.session;
    if (key == analysisKey)
        return AnalysisTotals::madeFigures(session);
    if (key == filtersKey)
        return filtersStatusLine(session.activeFilters());
    if (key == groupsKey)
        return groupsSummaryLine(session.activeModel().groups(), session.blockedCards());
    if (key == equityKey) {
        const EquityHeadline::Names names = mContext.names();
        const std::optional<EquityPlayedHand> played = equityPlayedHand();
        // The pointer is to the local optional and holds only for this call; null says that no
        // hand was played.
        return EquityHeadline::make(session.liveEquity(), names.hero, names.villains, played ? &*played : nullptr)
            .foldedLine;
    }
    if (key == nextCardKey)
        return nextCardSummary(session.liveEquity(), mContext.names());
    if (key == deadKey)
        return toQString(deadCardsSymbolLine(parseCards(session.deadCards())));
    if (key == notesKey)
        return toQString(firstNotesLine(session.notes().toStdString()));
    return {};
}

// Offers only the moves that are possible. With three keys, the one at index 0 gets just a move
// down, the one at 1 both and the one at 2 just a move up; a key not in the order gets neither.
BlockMenu WorkspaceBlockCards::menu(const QString& key) const
{
    const QStringList order = orderedKeys();
    const qsizetype at = order.indexOf(key);
    BlockMenu menu;
    menu.title = Blocks::entry(key) ? Blocks::entry(key)->title : key;
    // The action captures the key and not the position, so a menu left open still moves the right
    // block after the order has changed.
    if (at > 0)
        menu.onMoveUp = [this, key] { move(key, -1); };
    if (at >= 0 && at + 1 < order.size())
        menu.onMoveDown = [this, key] { move(key, +1); };
    menu.onHide = Block::hideFlag(mContext.blocks, key);
    menu.onCustomize = mContext.customize;
    return menu;
}

// The bounds are checked again here because the order is read afresh and may differ from the one
// the menu was made for.
void WorkspaceBlockCards::move(const QString& key, int offset) const
{
    QStringList order = orderedKeys();
    const qsizetype at = order.indexOf(key);
    const qsizetype to = at + offset;
    if (at < 0 || to < 0 || to >= order.size())
        return;
    order.swapItemsAt(at, to);
    storeOrder(order);
}

// The dragged block takes the target's index, so it lands after the target when moved down and
// before it when moved up. In a, b, c, d, dragging a onto c gives b, c, a, d, and dragging d onto
// b gives a, d, b, c.
void WorkspaceBlockCards::moveTo(const QString& dragged, const QString& target) const
{
    QStringList order = orderedKeys();
    const qsizetype from = order.indexOf(dragged);
    const qsizetype to = order.indexOf(target);
    if (dragged == target || from < 0 || to < 0)
        return;
    order.move(from, to);
    storeOrder(order);
}

// The order holds only what movableKeys gave, so the string stored before goes along for
// reorderedString to work from.
void WorkspaceBlockCards::storeOrder(const QStringList& order) const
{
    Preferences& defaults = mContext.defaults;
    defaults.setString(Blocks::orderKey,
                       Blocks::reorderedString(order, defaults.string(Blocks::orderKey).value_or(QString())));
}

// Asks for the played hand on each call, so callers get the plan of the hand as it is now, or none
// when there is none.
std::optional<SpotReplayStore::Plan> WorkspaceBlockCards::replayPlan() const
{
    const std::optional<HandBlockContent>& hand = mContext.playedHand();
    if (!hand)
        return std::nullopt;
    return hand->plan;
}

// A missing plan is passed on as none, and EquityPlayedHand::make decides what comes of it.
std::optional<EquityPlayedHand> WorkspaceBlockCards::equityPlayedHand() const
{
    return EquityPlayedHand::make(replayPlan(), HandEntryEngine::state, [](const SpotReplayStore::Plan& plan) {
        return CastSeatContents::playedHandVillains(plan);
    });
}

// Builds a next-card model just for this line, from the live state and the villains' slots and
// labels. Without a grid the line is empty; otherwise it joins the worst and the best card.
QString WorkspaceBlockCards::nextCardSummary(const EquityLiveModel& live, const EquityHeadline::Names& names)
{
    std::vector<NextCard::Villain> villains;
    for (const EquityHeadline::Villain& villain : names.villains)
        villains.push_back({villain.slot, villain.label});
    const NextCard::LiveState state{live.inputs(), live.resultInputs(), live.result(), live.nextCardVillain()};
    const NextCardModel model = NextCard::make(state, villains, {});
    const NextCard::Grid* grid = model.grid();
    if (!grid)
        return {};
    return NextCard::extremeLine(u"worst"_s, grid->worst) + u" · "_s + NextCard::extremeLine(u"best"_s, grid->best);
}

// The villain is set before the request, so the new calculation is asked for with the choice
// already in place.
void WorkspaceBlockCards::pickNextCardVillain(SpotSession& session, int slot)
{
    session.liveEquity().setNextCardVillain(slot);
    session.liveEquity().request(session.equityInputs());
}

// A number outside the villains' seats gets the accent color instead of being cast to a player
// that does not exist.
const NamedColor& WorkspaceBlockCards::villainColor(int villain)
{
    return villain >= 1 && villain < SpotSession::seatCount ? Block::tagDotColor(CastChipPlayer(villain))
                                                            : Palette::accent;
}

// The explicit target is cleared first, so the card is not put into a slot chosen earlier for
// something else.
void WorkspaceBlockCards::dealNextCard(SpotSession& session, Card card)
{
    BoardSlots& board = session.boardSlots();
    board.setExplicitTarget(std::nullopt);
    board.place(card);
}

// Builds the view for a key without a parent; the block that asked for it takes it over.
QWidget* WorkspaceBlockCards::content(const QString& key) const
{
    if (key == notesKey) {
        auto* notes = new NotesBlockView(mContext.session, mContext.theme);
        notes->setFills(mNotesFills);
        return notes;
    }
    if (key == filtersKey)
        return new FiltersBlockView(mContext.session.activeFilters(), mContext.theme);
    if (key == deadKey)
        return new DeadCardsBlockView(mContext.session, mContext.theme, mContext.settings);
    if (key == analysisKey)
        return new StatsView(
            {mContext.session, mContext.defaults, mContext.theme, mTourSteps.get(), mFoldScope.get(), {}});
    if (key == groupsKey) {
        Preferences& defaults = mContext.defaults;
        // The capture binds to the Preferences object behind the reference, not to the local name,
        // so the color mode can still be read after this method returns.
        auto* groups = new GroupsBlockView(
            mContext.session.activeModel(), mContext.session, [&defaults] { return storedCardColorMode(defaults); },
            mContext.theme);
        // The view is the connection's context object, so the connection ends with it and the
        // captured pointer is not used afterwards.
        QObject::connect(&defaults, &Preferences::changed, groups, [groups](const QString& changed) {
            if (changed == u"cardColorMode"_s)
                groups->refreshDeck();
        });
        return groups;
    }
    if (key == equityKey) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new EquityView(equityInputs(), mContext.session, mContext.theme, mContext.settings));
        return page;
    }
    SpotSession& session = mContext.session;
    // Both callbacks hold the session through a QPointer, so a pick or a deal that comes after the
    // session is gone does nothing.
    if (key == nextCardKey)
        return new NextCardView(NextCardView::Inputs{
                                    .live = session.liveEquity(),
                                    .names = mContext.names(),
                                    .villainColor = [](int villain) { return villainColor(villain); },
                                    .onPickVillain =
                                        [session = QPointer<SpotSession>(&session)](int villain) {
                                            if (session)
                                                pickNextCardVillain(*session, villain);
                                        },
                                    .onDeal =
                                        [session = QPointer<SpotSession>(&session)](Card card) {
                                            if (session)
                                                dealNextCard(*session, card);
                                        },
                                },
                                mContext.theme, &mContext.settings);
    // A key with no view of its own gets a single line of text, a dash when it has no summary.
    auto* line = new WorkspaceText(TypeStyle::body, Palette::textSecondary, WorkspaceText::Flow::line, mContext.theme);
    line->setText(contentLine(key));
    return line;
}

// Villains, labels, dead cards and the played hand are taken as they are now, so refresh has to
// pass new inputs when they change. The live model is shared, and the replay plan is a function
// asked at the time of use.
EquityView::Inputs WorkspaceBlockCards::equityInputs() const
{
    SpotSession& session = mContext.session;
    return EquityView::Inputs{
        .live = session.liveEquity(),
        .villains = mContext.villains(),
        .heroLabel = mContext.names().hero,
        .deadCards = parseCards(session.deadCards()),
        .replayPlan = [this] { return replayPlan(); },
        .playedHand = equityPlayedHand(),
        .rangeLoadItems = mContext.rangeLoadItems,
        .inFront = mContext.inFront,
    };
}

namespace {

// The Analysis block's tools side by side, 8 × ws apart at the scale of wherever they show.
class AnalysisTools final : public QWidget {
public:
    AnalysisTools()
    {
        mRow = new QHBoxLayout(this);
        mRow->setContentsMargins(0, 0, 0, 0);
    }

    QHBoxLayout& row() const { return *mRow; }

protected:
    // The scale depends on where the widget sits, which is unknown while it is built, so the
    // spacing is set when it gets a parent or is shown. At a scale of 1.25 it is 10 pixels; at 1.1
    // the 8.8 rounds to 9.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            mRow->setSpacing(int(std::lround(8 * WorkspaceContext::scaleOf(this))));
        return QWidget::event(event);
    }

private:
    QHBoxLayout* mRow = nullptr;
};

} // namespace

// The fold button gets the same fold scope as the StatsView made in content, which is how a button
// in the header acts on the sections in the body. The row's layout belongs to the tools widget,
// which becomes the parent of all three.
QWidget* WorkspaceBlockCards::analysisTools() const
{
    auto* tools = new AnalysisTools;
    QHBoxLayout* row = &tools->row();
    row->addWidget(new AnalysisFoldButton(*mFoldScope, mContext.defaults, mContext.theme), 0, Qt::AlignVCenter);
    row->addWidget(new SpotPreflopGear(mContext.session, mContext.defaults, mContext.openSettings, mContext.theme), 0,
                   Qt::AlignVCenter);
    row->addWidget(new SpotAnalysisGear(mContext.session, mContext.defaults, mContext.openSettings, mContext.theme), 0,
                   Qt::AlignVCenter);
    return tools;
}

// Keeps a line from showing blank: an empty summary becomes a dash.
QString WorkspaceBlockCards::contentLine(const QString& key) const
{
    const QString line = summary(key);
    return line.isEmpty() ? u"—"_s : line;
}

} // namespace corvane
