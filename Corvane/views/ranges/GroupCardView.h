#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QPointer>
#include <QString>
#include <QWidget>
// clang-format on

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/ranges/GroupLine.h"
#include "Corvane/ranges/RangeGroup.h"
#include "Corvane/views/ranges/GroupEditors.h"
#include "CorvaneCore/cards/CardMask.h"

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace corvane {

class MatrixModel;
class Note;
class PushButton;
class SymbolButton;

// One range group of the seat being edited, as a card of the Groups block: a header line
// (chevron, colour dot, name, count, frequency, colour and lock buttons) and, while the card is
// open, the frequency and suit rule editors, "Edit Hands on Grid", "Delete Group" and a note.
// Every change goes through the seat's model, which keeps the undo steps. A press on the header
// that moves past the drag distance reports a drag to the block instead of a click.
class GroupCardView final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        MatrixModel& model;
        // The board's and the dead cards, which the count leaves out.
        std::function<CardMask()> blocked;
        DeckSource deck;
    };

    // Where the header's parts lie in the title part, and the texts as they fit there.
    struct HeaderLayout {
        QRectF chevron;
        QRectF dot;
        QRectF name;
        QRectF count;
        QRectF frequency;
        QString nameText;
        QString countText;
        double height = 0;
    };

    static constexpr double lockedOpacity = 0.45;
    static const QString lockedNote;
    static const QString editingNote;

    GroupCardView(Sources sources, RangeGroup group, const Theme& theme, QWidget* parent = nullptr);

    const RangeGroup& group() const { return mGroup; }
    // The model's group now; the card shows it at once.
    void setGroup(RangeGroup group);
    // Shows what the model holds now (counts, open and editing state, the board).
    void refresh();
    const GroupLine& line() const { return mLine; }

    // The header's parts at a width of the title part: the name keeps its width before the
    // count, and the frequency keeps its own, right-aligned in at least 38 × ws.
    static HeaderLayout headerLayout(const GroupLine& line, double width, double ws);
    HeaderLayout headerLayout() const;

    QAbstractButton* titlePart() const;
    SymbolButton* colorButton() const { return mColor; }
    SymbolButton* lockButton() const { return mLock; }

    // Renaming: a double-click on the name starts it; Return or the focus leaving commits, Esc
    // cancels.
    void beginRename();
    bool isRenaming() const { return mEditingName; }
    MacTextField* nameField() const { return mNameField; }

    // The open card's parts; null while the card is closed.
    GroupFrequencyEditor* frequencyEditor() const { return mFrequency; }
    GroupSuitRuleEditor* suitEditor() const { return mSuits; }
    PushButton* editButton() const { return mEditButton; }
    PushButton* deleteButton() const { return mDeleteButton; }
    Note* note() const { return mNote; }
    QWidget* editorRows() const { return mRows; }
    // The opacity the editor rows and the two buttons are drawn at (1 without a body).
    double rowsOpacity() const;
    double actionsOpacity() const;
    double ws() const { return mEnv.ws(); }

signals:
    void dragStarted();
    void dragMoved(const QPoint& globalPosition);
    void dragEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class TitlePart;
    friend class TitlePart;

    void commitRename();
    void cancelRename();
    void endRename();
    void buildBody();
    void dropBody();
    void refreshBody();
    void refreshButtons();
    void applyScale();

    Sources mSources;
    RangeGroup mGroup;
    GroupLine mLine;
    ControlEnvironment mEnv;
    QVBoxLayout* mColumn = nullptr;
    TitlePart* mTitle = nullptr;
    SymbolButton* mColor = nullptr;
    SymbolButton* mLock = nullptr;
    bool mEditingName = false;
    QString mNameBuffer;
    QPointer<MacTextField> mNameField;
    QPointer<QWidget> mBody;
    QWidget* mRows = nullptr;
    QWidget* mActions = nullptr;
    QVBoxLayout* mActionsColumn = nullptr;
    GroupFrequencyEditor* mFrequency = nullptr;
    GroupSuitRuleEditor* mSuits = nullptr;
    PushButton* mEditButton = nullptr;
    PushButton* mDeleteButton = nullptr;
    QPointer<QWidget> mNoteRow;
    Note* mNote = nullptr;
    QString mNoteText;
};

} // namespace corvane
