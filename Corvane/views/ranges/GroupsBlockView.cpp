/*
 * Keeps one card widget per group, in the model's order, and turns drags over the cards into group
 * moves. A change of the groups runs sync, which finds existing cards by group id, puts the column
 * in order and swaps the note. Changes to the open or active group, the dead cards or the board
 * only refresh the cards already there. A drag never moves widgets itself: dragOver asks the model
 * for the move, and the cards change places when groupsChanged runs sync.
 */
#include "Corvane/views/ranges/GroupsBlockView.h"

#include "Corvane/components/design/Note.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/ranges/GroupCardView.h"
#include "CorvaneCore/board/BoardAnalyzer.h"

#include <QBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

const QString GroupsBlockView::emptyNote =
    u"A group plays some hands at their own frequency, or only in some suits. To make one, Shift-click hands on "
    u"the grid, then right-click \u2192 Group Range."_s;
const QString GroupsBlockView::reorderNote =
    u"Drag to reorder. Where two groups share a hand, the higher one counts."_s;

GroupsBlockView::GroupsBlockView(MatrixModel& model, SpotSession& session, DeckSource deck, const Theme& theme,
                                 QWidget* parent)
    : QWidget(parent), mModel(model), mSession(session), mDeck(std::move(deck)), mTheme(theme), mEnv(this, theme)
{
    setAccessibleName(u"Range groups"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    mColumn = new QVBoxLayout(this);
    mColumn->setContentsMargins(0, 0, 0, 0);
    // The cards have an inner column of their own, so the note added to the outer one stays below
    // them however often they are taken out and put back.
    mCardsColumn = new QVBoxLayout;
    mCardsColumn->setContentsMargins(0, 0, 0, 0);
    mColumn->addLayout(mCardsColumn);
    applyScale();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &GroupsBlockView::applyScale);

    connect(&mModel, &MatrixModel::groupsChanged, this, &GroupsBlockView::sync);
    connect(&mModel, &MatrixModel::openGroupIDChanged, this, &GroupsBlockView::refreshCards);
    connect(&mModel, &MatrixModel::activeGroupIDChanged, this, &GroupsBlockView::refreshCards);
    connect(&mSession, &SpotSession::deadCardsChanged, this, &GroupsBlockView::refreshCards);
    if (const std::shared_ptr<BoardAnalyzer>& analyzer = mSession.analyzer())
        mBoardWatch = analyzer->boardChanged.connect([view = QPointer<GroupsBlockView>(this)] {
            if (view)
                view->refreshCards();
        });
    sync();
}

QList<GroupCardView*> GroupsBlockView::cards() const
{
    QList<GroupCardView*> shown;
    // A card that was destroyed leaves a null pointer in the list; skipping it here spares the
    // callers the check.
    for (const QPointer<GroupCardView>& card : mCards)
        if (card)
            shown.push_back(card);
    return shown;
}

GroupCardView* GroupsBlockView::card(const Uuid& group) const
{
    for (GroupCardView* candidate : cards())
        if (candidate->group().id == group)
            return candidate;
    return nullptr;
}

void GroupsBlockView::refreshDeck()
{
    refreshCards();
}

// The cards follow the model's groups: new groups get a card, cards of groups that went go,
// and the rest keep their widgets and only change places.
void GroupsBlockView::sync()
{
    const std::vector<RangeGroup>& groups = mModel.groups();
    QList<QPointer<GroupCardView>> kept;
    for (const RangeGroup& group : groups) {
        // The lookup still sees the cards of the last sync, because mCards is replaced only after
        // this loop.
        GroupCardView* view = card(group.id);
        if (view) {
            view->setGroup(group);
        } else {
            // The session is held through a guarded pointer, so a card that asks after the session
            // has gone gets a default mask.
            view = new GroupCardView(GroupCardView::Sources{mModel,
                                                            [session = QPointer<SpotSession>(&mSession)] {
                                                                return session ? session->blockedCards() : CardMask{};
                                                            },
                                                            mDeck},
                                     group, mTheme, this);
            // The id is copied because the handler outlives this loop, while group refers into the
            // model's own list.
            const Uuid id = group.id;
            connect(view, &GroupCardView::dragStarted, this, [this, id] {
                mDragging = id;
                mDragOver = id;
            });
            connect(view, &GroupCardView::dragMoved, this, &GroupsBlockView::dragOver);
            connect(view, &GroupCardView::dragEnded, this, &GroupsBlockView::endDrag);
        }
        kept.push_back(view);
    }
    for (const QPointer<GroupCardView>& old : std::as_const(mCards)) {
        // A dropped card is hidden at once, since deleteLater waits for the event loop. Deleting
        // it directly could destroy a card whose own handler is still running.
        if (old && !kept.contains(old)) {
            old->hide();
            old->deleteLater();
        }
    }
    mCards = kept;
    // addWidget appends, so all cards come out before they go back in order: A, B, C becomes B, A,
    // C without making a new widget.
    for (GroupCardView* view : cards())
        mCardsColumn->removeWidget(view);
    for (GroupCardView* view : cards()) {
        mCardsColumn->addWidget(view);
        view->show();
    }

    const QString text = groups.empty() ? emptyNote : groups.size() >= 2 ? reorderNote : QString();
    // Going from two groups to three keeps the note that is there; going from two to one deletes
    // it, as the text becomes empty.
    if (text != mNoteText) {
        mNoteText = text;
        delete mNote;
        mNote = nullptr;
        if (!text.isEmpty()) {
            mNote = new Note(Note::Spec{text, false}, std::nullopt, {}, u"Dismiss"_s, mTheme, this);
            mColumn->addWidget(mNote, 0, Qt::AlignLeft);
        }
    }
    // The cards take their new places at once, so the pointer of a running drag meets the card
    // that now lies under it.
    mColumn->activate();
    updateGeometry();
}

void GroupsBlockView::refreshCards()
{
    for (GroupCardView* view : cards())
        view->refresh();
    mColumn->activate();
    updateGeometry();
}

void GroupsBlockView::dragOver(const QPoint& globalPosition)
{
    if (!mDragging)
        return;
    std::optional<Uuid> under;
    for (GroupCardView* target : cards()) {
        if (target->rect().contains(target->mapFromGlobal(globalPosition))) {
            under = target->group().id;
            break;
        }
    }
    // Moving inside a card, even one that changed places under the pointer, moves nothing.
    if (under == mDragOver)
        return;
    // Set for gaps too: leaving card B for a gap stores no card, so coming back into B counts as
    // entering it and moves the group again. If a move puts the dragged card under the pointer,
    // its own id is stored and nothing moves.
    mDragOver = under;
    if (under && *under != *mDragging)
        mModel.moveGroup(*mDragging, *under);
}

// Wherever the drag is released, the next drag is a step of its own.
void GroupsBlockView::endDrag()
{
    mDragging.reset();
    mDragOver.reset();
    mModel.setLastCoalesceKey(std::nullopt);
}

void GroupsBlockView::applyScale()
{
    const double ws = mEnv.ws();
    mColumn->setSpacing(int(std::lround(12 * ws)));
    // Rounded to whole pixels: at a scale of 1.25 the gaps are 15 between cards and note and 8
    // between cards.
    mCardsColumn->setSpacing(int(std::lround(6 * ws)));
}

} // namespace corvane
