#pragma once

#include "Corvane/components/design/InWindowPanelAnchor.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace corvane {

class PushButton;
class Theme;
class UpdateChecker;
class UpdateNoteCard;

// The after-update note's content: the note in the card with one default "OK" that clears it.
// Empty once the note is gone.
class UpdateAfterPopover final : public QWidget {
    Q_OBJECT

public:
    UpdateAfterPopover(UpdateChecker& checker, const Theme& theme, QWidget* parent = nullptr);

    UpdateNoteCard* card() const { return mCard; }
    PushButton* okButton() const { return mOK; }

private:
    UpdateNoteCard* mCard = nullptr;
    PushButton* mOK = nullptr;
};

// Opens the after-update note as a popover from the header's brand lockup while the checker
// holds one, labelled with the note's title. Any way of closing it clears the note and stores
// nothing.
class UpdateAfterNote final : public QObject {
    Q_OBJECT

public:
    UpdateAfterNote(QWidget& lockup, UpdateChecker& checker, const Theme& theme, QObject* parent = nullptr);

    InWindowPanelAnchor* anchor() const { return mAnchor; }

private:
    void sync();

    QPointer<UpdateChecker> mChecker;
    QPointer<InWindowPanelAnchor> mAnchor;
    QString mLabel;
};

} // namespace corvane
