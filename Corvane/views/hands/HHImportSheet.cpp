/*
 * Builds the import dialog and runs a file or folder from choice to landing. A drop, the file
 * dialog or the preloaded URL ends in startParse, which resets the state and hands the URL to the
 * import service; the service calls back with progress shares and then with an intake for
 * applyIntake. That either gives the parsed hands to the picker or leaves a note on the drop page.
 * The methods change plain members such as mStage, mParsing, mProgress and mDropNote first and
 * then call syncDropStage, which copies them to the widgets.
 */
#include "Corvane/views/hands/HHImportSheet.h"

#include "Corvane/app/DroppedFiles.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Divider.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PlainTextButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/HHImportService.h"
#include "Corvane/views/hands/HHImportDropZone.h"
#include "Corvane/views/hands/HHImportLabels.h"
#include "Corvane/views/hands/HHImportPicker.h"
#include "Corvane/views/hands/HHImportProgressBar.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// For a folder at "/logs/march/" this gives "march", where QUrl::fileName would give an empty
// string because nothing follows the last slash.
QString lastPathComponent(const QUrl& url)
{
    // A folder's URL may end in a slash.
    return isFolder(url) ? QDir(url.toLocalFile()).dirName() : url.fileName();
}

} // namespace

HHImportSheet::HHImportSheet(std::optional<QUrl> preloadURL, Services services, QWidget* parent)
    : QDialog(parent), mPreloadURL(std::move(preloadURL)), mStore(services.store), mImports(services.imports),
      mTheme(services.theme), mFiles(services.files)
{
    setWindowTitle(u"Import hand history"_s);
    setAccessibleName(u"Import hand history"_s);
    setWindowModality(Qt::WindowModal);
    // The fill uses the palette's Window colour, which applyScale sets again whenever the theme's
    // appearance changes.
    setAutoFillBackground(true);

    // The sheet has a scale context of its own, copied from the window's and then kept in step by
    // the connection. The copy is made before applyScale is connected below, so the constructor
    // has to call applyScale itself.
    mScale = new WorkspaceContext(this);
    if (const WorkspaceContext* window = services.windowScale) {
        mScale->setScale(window->scale());
        connect(window, &WorkspaceContext::scaleChanged, mScale, &WorkspaceContext::setScale);
    }

    mHeader = new QWidget(this);
    auto* header = new QHBoxLayout(mHeader);
    mTitle = importPlainLabel(mHeader);
    mTitle->setText(u"Import hand history"_s);
    mSubtitle = importPlainLabel(mHeader);
    // Ignored keeps the subtitle's text width out of the layout, so a long session line can't push
    // "Done" aside; the stretch factor gives it the room left over.
    mSubtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    mDone = new PlainTextButton(u"Done"_s, TypeStyle::row, QSizeF(10, 3), mTheme, mHeader);
    connect(mDone, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(mTitle);
    header->addWidget(mSubtitle, 1);
    header->addWidget(mDone);

    mStagePage = new QWidget(this);
    auto* padded = new QVBoxLayout(mStagePage);
    padded->setSpacing(0);
    mStages = new QStackedLayout;
    padded->addLayout(mStages);
    mDropPage = new QWidget(mStagePage);
    auto* drop = new QVBoxLayout(mDropPage);
    drop->setContentsMargins(0, 0, 0, 0);
    mDropZone = new HHImportDropZone([this](const QMimeData& data) { return acceptDrop(data); }, mTheme, mDropPage);
    connect(mDropZone, &QAbstractButton::clicked, this, &HHImportSheet::choose);
    mBar = new HHImportProgressBar(u"Reading"_s, mTheme, mDropPage);
    mCancel = new PushButton(
        PushButton::Spec{u"Cancel"_s, MacControlSize::regular, false, true, false, std::nullopt, std::nullopt,
                         std::nullopt},
        [this] { cancelParse(); }, mTheme, mDropPage);
    mNote = importPlainLabel(mDropPage);
    mNote->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mNote->setWordWrap(true);
    drop->setSpacing(0);
    // The layout owns these spacers once added. The pointers are kept because the gaps are resized
    // later, with the scale and with the Cancel button's visibility.
    mZoneGap = new QSpacerItem(0, 16);
    mNoteGap = new QSpacerItem(0, 14);
    mCancelGap = new QSpacerItem(0, 8);
    drop->addWidget(mDropZone);
    drop->addItem(mZoneGap);
    drop->addWidget(mBar);
    drop->addItem(mNoteGap);
    drop->addWidget(mNote);
    drop->addItem(mCancelGap);
    drop->addWidget(mCancel, 0, Qt::AlignHCenter);
    drop->addStretch(1);
    // The picker's toasts go through postToast, so both stages share one toast slot and one host.
    mPicker = new HHImportPicker({mStore, mImports, mTheme, [this](const ToastSpec& toast) { postToast(toast); }},
                                 mStagePage);
    mStages->addWidget(mDropPage);
    mStages->addWidget(mPicker);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(mHeader);
    column->addWidget(new Divider(mTheme, this));
    column->addWidget(mStagePage, 1);
    // The dialog takes its size from the layout's size hint and can't be resized by hand. Its
    // width therefore comes from the fixed widths applyScale puts on the header and the stage
    // page.
    column->setSizeConstraint(QLayout::SetFixedSize);

    mToastHost = new ToastHost(Binding<ToastSlot>::of(mToast), mTheme, this);

    connect(mScale, &WorkspaceContext::scaleChanged, this, &HHImportSheet::applyScale);
    connect(&mTheme, &Theme::appearanceChanged, this, &HHImportSheet::applyScale);
    applyScale();
    syncHeader();
    syncDropStage();
}

HHImportSheet::~HHImportSheet() = default;

void HHImportSheet::applyScale()
{
    const double ws = mScale->scale();
    const Appearance appearance = mTheme.appearance();
    QPalette background = palette();
    background.setColor(QPalette::Window, Palette::surface.resolve(appearance));
    setPalette(background);

    auto* header = static_cast<QHBoxLayout*>(mHeader->layout());
    header->setContentsMargins(qRound(16 * ws), qRound(12 * ws), qRound(16 * ws), qRound(12 * ws));
    header->setSpacing(qRound(8 * ws));
    mTitle->setFont(TypeStyle::bodyStrong.font(ws));
    tintImportLabel(*mTitle, Palette::textPrimary.resolve(appearance));
    mSubtitle->setFont(TypeStyle::caption.font(ws));
    tintImportLabel(*mSubtitle, Palette::textSecondary.resolve(appearance));

    mStagePage->layout()->setContentsMargins(qRound(16 * ws), qRound(14 * ws), qRound(16 * ws), qRound(18 * ws));
    // changeSize alone doesn't move anything: the layout must be invalidated afterwards, as below,
    // to measure the spacer again.
    mZoneGap->changeSize(0, qRound(16 * ws), QSizePolicy::Minimum, QSizePolicy::Fixed);
    mNoteGap->changeSize(0, qRound(14 * ws), QSizePolicy::Minimum, QSizePolicy::Fixed);
    mDropPage->layout()->invalidate();
    mNote->setFont(TypeStyle::row.font(ws));
    // Runs after the title and subtitle fonts are set, since the cut of the subtitle is measured
    // with both.
    syncHeader();
    tintImportLabel(*mNote, Palette::textSecondary.resolve(appearance));

    const int width = qRound(sheetWidth * ws);
    mHeader->setFixedWidth(width);
    mStagePage->setFixedWidth(width);
    placeToast();
}

void HHImportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the exchange sets the flag on the first show, so a
    // later one doesn't read the preloaded URL again.
    if (mPreloadURL && !std::exchange(mPreloadStarted, true))
        startParse(*mPreloadURL);
}

void HHImportSheet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeToast();
}

void HHImportSheet::placeToast()
{
    // The constructor makes the host near its end, and until then there is nothing to place.
    if (!mToastHost)
        return;
    mToastHost->placeAtBottom(rect(), qRound(26 * mScale->scale()));
}

void HHImportSheet::postToast(const ToastSpec& toast)
{
    mToast.post(toast);
    mToastHost->refresh();
    placeToast();
}

void HHImportSheet::choose()
{
    if (!mFiles)
        return;
    // The path may arrive after the sheet has been deleted, so the callback holds a QPointer and
    // does nothing once that is null.
    mFiles->choose(*this, FileChoices::handHistory(), [self = QPointer(this)](const QString& path) {
        if (self)
            self->startParse(QUrl::fromLocalFile(path));
    });
}

bool HHImportSheet::acceptDrop(const QMimeData& data)
{
    const std::optional<QUrl> url = firstFileURLProvider(data);
    // The URL is copied into the timer's lambda because the drop's data needn't outlive the drop.
    // With the sheet as context, the call is dropped if the sheet goes first.
    if (!url)
        return false;
    // Read after the drop has finished, not inside it.
    QTimer::singleShot(0, this, [this, dropped = *url] { startParse(dropped); });
    return true;
}

// mParse is left alone here, so the header goes on describing the last landing until this read
// lands. The drop stage is synced before the read begins, so the bar and Cancel are showing by the
// time progress comes in.
void HHImportSheet::startParse(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    mSourceFileName = name.toStdString();
    mSourceFileNames.clear();
    mParsing = true;
    mProgress = 0.2;
    mDropNote = u"Parsing "_s + name + u" \u2026"_s;
    mStage = Stage::drop;
    syncDropStage();
    mImports.read(
        url, this, [this](HHImportBatch::Intake intake) { applyIntake(std::move(intake)); },
        [this](double share) {
            // The bar starts at a fifth and fills the rest as the read goes.
            mProgress = 0.2 + 0.8 * share;
            // A share of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6. Only the bar is touched, as nothing else
            // on the page depends on the share.
            mBar->setFraction(mProgress);
        });
}

void HHImportSheet::cancelParse()
{
    // Without a running read there is nothing to stop, and going on would replace the note of the
    // last landing.
    if (!mParsing)
        return;
    mImports.stopReads();
    mParsing = false;
    // Zero progress with no read running hides the bar in syncDropStage, whereas a landing leaves
    // it full at 1.
    mProgress = 0;
    mDropNote = u"Stopped reading \u201C"_s + QString::fromStdString(mSourceFileName) +
                u"\u201D \u2014 nothing was imported. Drop or choose a file to read again."_s;
    mStage = Stage::drop;
    syncDropStage();
    // Syncing has just hidden the Cancel button, so keyboard focus is put on the control that
    // starts the next read.
    mDropZone->setFocus(Qt::OtherFocusReason);
}

void HHImportSheet::applyIntake(HHImportBatch::Intake intake)
{
    mParsing = false;
    mProgress = 1.0;
    mSourceFileName = std::move(intake.sourceFileName);
    mSourceFileNames = std::move(intake.sourceFiles);
    if (intake.toast)
        postToast(*intake.toast);
    HHImportBatch::Intake::Landing& landing = intake.landing;
    // The parse is shared with the picker, whose shown hands are raw pointers into it. The
    // picker's own reference keeps them valid when a later landing replaces or clears mParse here.
    mParse = landing.parse ? std::make_shared<const SessionParse>(std::move(*landing.parse)) : nullptr;
    // A landing of kind pick that carries no parse falls through to the drop stage, so the picker
    // is never handed a null one.
    if (landing.kind == HHImportBatch::Intake::Landing::Kind::pick && mParse) {
        mPicker->land(mParse, mSourceFileName, mSourceFileNames, std::move(intake.pickStart));
        mStage = Stage::pick;
    } else {
        mStage = Stage::drop;
        mDropNote = landing.message;
    }
    syncHeader();
    syncDropStage();
}

void HHImportSheet::syncHeader()
{
    const std::optional<QString> line =
        mParse && !mParse->hands.empty() ? HHImportBatch::sessionLine(mParse->hands) : std::nullopt;
    const QString subtitle = line.value_or(u"GG Poker \u00B7 .txt"_s);
    // One line, cut at its end to the room the title and "Done" leave.
    const double ws = mScale->scale();
    // At scale 1.25 this is 700 - 2 * 20 - 2 * 10 = 640, less the widths of the title and "Done".
    // The margins and spacing must match those in applyScale. The accessible name keeps the uncut
    // line.
    const int room = qRound(sheetWidth * ws) - 2 * qRound(16 * ws) - 2 * qRound(8 * ws) - mTitle->sizeHint().width() -
                     mDone->sizeHint().width();
    mSubtitle->setText(QFontMetrics(mSubtitle->font()).elidedText(subtitle, Qt::ElideRight, std::max(room, 0)));
    mSubtitle->setAccessibleName(subtitle);
}

void HHImportSheet::syncDropStage()
{
    mStages->setCurrentWidget(mStage == Stage::pick ? static_cast<QWidget*>(mPicker) : mDropPage);
    // The fraction is set before the bar is shown: a hidden bar jumps straight to its value, so a
    // first read appears at a fifth rather than sliding up from zero.
    mBar->setFraction(mProgress);
    mBar->setVisible(mParsing || mProgress > 0);
    mCancel->setVisible(mParsing);
    // The gap shrinks to nothing along with the hidden button, so no empty strip stays under the
    // note.
    mCancelGap->changeSize(0, mParsing ? qRound(8 * mScale->scale()) : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    mDropPage->layout()->invalidate();
    mNote->setVisible(mDropNote.has_value());
    mNote->setText(mDropNote.value_or(QString()));
    mNote->setAccessibleName(mNote->text());
    // Notes from the parse, one per line, take precedence in the tooltip; otherwise it repeats the
    // label's text.
    if (mParse && !mParse->notes.empty()) {
        QStringList notes;
        for (const std::string& note : mParse->notes)
            notes << QString::fromStdString(note);
        setPlainToolTip(*mNote, notes.join(u'\n'));
    } else {
        setPlainToolTip(*mNote, mNote->text());
    }
    syncHeader();
}

} // namespace corvane
