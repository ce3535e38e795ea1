#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/views/ranges/GroupEditors.h"
#include "CorvaneCore/base/Signal.h"
#include "CorvaneCore/base/Uuid.h"

#include <optional>

class QVBoxLayout;

namespace corvane {

class GroupCardView;
class MatrixModel;
class Note;
class SpotSession;

// The Groups block's content: the seat's range groups as a column of cards in priority order,
// with a how-to note while there are none and a reorder note from two on. A card pressed and
// moved past the drag distance takes the place of each card the pointer enters; the moves of
// one drag are one undo step, and any release ends the drag. The cards stay while their groups
// do, so a slider drag or a typed frequency survives the model's changes.
class GroupsBlockView final : public QWidget {
    Q_OBJECT

public:
    static const QString emptyNote;
    static const QString reorderNote;

    GroupsBlockView(MatrixModel& model, SpotSession& session, DeckSource deck, const Theme& theme,
                    QWidget* parent = nullptr);

    // The cards in the order shown.
    QList<GroupCardView*> cards() const;
    GroupCardView* card(const Uuid& group) const;
    // The note shown under the cards, or alone without groups; none with one group.
    Note* note() const { return mNote; }
    const std::optional<Uuid>& dragging() const { return mDragging; }

    // The deck changed: the suit chips take its colours.
    void refreshDeck();

private:
    void sync();
    void refreshCards();
    void dragOver(const QPoint& globalPosition);
    void endDrag();
    void applyScale();

    MatrixModel& mModel;
    SpotSession& mSession;
    DeckSource mDeck;
    const Theme& mTheme;
    ControlEnvironment mEnv;
    QVBoxLayout* mColumn = nullptr;
    QVBoxLayout* mCardsColumn = nullptr;
    QList<QPointer<GroupCardView>> mCards;
    Note* mNote = nullptr;
    QString mNoteText;
    std::optional<Uuid> mDragging;
    // The card the pointer of the running drag was last over, the dragged one included: a move
    // happens only when the pointer enters another card.
    std::optional<Uuid> mDragOver;
    Signal<>::Connection mBoardWatch;
};

} // namespace corvane
