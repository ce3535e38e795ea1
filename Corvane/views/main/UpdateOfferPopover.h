#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane {

class PushButton;
class Theme;
class UpdateChecker;
class UpdateNoteCard;

// The update offer's content: the checker's offer note with "Later", which puts the version
// off and answers Escape, and "Download", the default button, which closes the offer and opens
// the maker's download page. A build without a download page has no "Download". Empty while
// the release is put off or there is none.
class UpdateOfferPopover final : public QWidget {
    Q_OBJECT

public:
    UpdateOfferPopover(UpdateChecker& checker, const Theme& theme, QWidget* parent = nullptr);

    // None while there is nothing to offer.
    UpdateNoteCard* card() const { return mCard; }
    PushButton* laterButton() const { return mLater; }
    PushButton* downloadButton() const { return mDownload; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<UpdateChecker> mChecker;
    UpdateNoteCard* mCard = nullptr;
    PushButton* mLater = nullptr;
    PushButton* mDownload = nullptr;
};

} // namespace corvane
