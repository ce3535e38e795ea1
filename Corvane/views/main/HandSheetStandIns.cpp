/*
 * Holds a dialog that reads and imports hand histories, a dialog that asks for the number of
 * players, and the handling of a dropped URL. An import goes through load(), landed() and
 * startImport(): files are read in the background, the result lands on the main thread and fills
 * mHands and mSelection, and Import is enabled only if there are hands. Without an executor the
 * same steps run in place. Callbacks hold the import sheet through a QPointer, as it may be gone
 * when they arrive.
 */
#include "Corvane/views/main/HandSheetStandIns.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HHPickerFilter.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/HHBulkImport.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CorvaneCore/base/Executor.h"

#include <chrono>
#include <filesystem>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Plain text matters because the status later shows a folder name built from imported data, which
// must not be read as markup.
QLabel* standInLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Both pointers may be null: without a file chooser the Choose button is disabled, and without an
// executor the work runs on the calling thread. The store is kept by reference and must outlive
// the sheet.
HHImportSheet::HHImportSheet(std::optional<QUrl> preloadURL, SpotStore& store, Executor* executor, FileChooser* files,
                             QWidget* parent)
    : QDialog(parent), mPreloadURL(std::move(preloadURL)), mStore(store), mExecutor(executor), mFiles(files)
{
    setWindowTitle(u"Import Hand History"_s);
    setAccessibleName(u"Import Hand History"_s);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standInLabel(u"Import Hand History"_s, this));
    mStatus = standInLabel(u"Choose a hand-history file or folder."_s, this);
    mStatus->setAccessibleName(u"Import status"_s);
    layout->addWidget(mStatus);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    mChoose = buttons->addButton(u"Choose\u2026"_s, QDialogButtonBox::ActionRole);
    mChoose->setEnabled(mFiles != nullptr);
    mImport = buttons->addButton(u"Import"_s, QDialogButtonBox::ApplyRole);
    mImport->setEnabled(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mChoose, &QAbstractButton::clicked, this, [this] {
        if (mFiles)
            mFiles->choose(*this, FileChoices::handHistory(), [self = QPointer(this)](const QString& path) {
                if (self)
                    self->load(path);
            });
    });
    connect(mImport, &QAbstractButton::clicked, this, &HHImportSheet::startImport);
    layout->addWidget(buttons);
    // Comes last, since load() uses the label and the buttons made above and, without an executor,
    // finishes before the constructor returns. A URL that is not a local file is ignored.
    if (mPreloadURL && mPreloadURL->isLocalFile())
        load(mPreloadURL->toLocalFile());
}

void HHImportSheet::load(const QString& path)
{
    mImport->setEnabled(false);
    mStatus->setText(u"Reading\u2026"_s);
    const std::filesystem::path file = path.toStdString();
    // This step works on its own copies of the path and the executor pointer and leaves the
    // sheet's members alone. Only the landing step, posted to the main thread, looks into the
    // sheet.
    auto read = [self = QPointer(this), file, executor = mExecutor] {
        std::error_code error;
        // With an error code the check does not throw: a missing path counts as no folder and goes
        // to readFile().
        const bool isFolder = std::filesystem::is_directory(file, error);
        std::optional<std::vector<HHImportBatch::Read>> reads;
        if (isFolder)
            reads = HHImportBatch::readFolder(file);
        else
            reads = std::vector{HHImportBatch::readFile(file)};
        auto land = [self, reads = std::move(reads), isFolder, name = file.filename().string()] {
            if (!self)
                return;
            // Tournament summaries go to the store through this callback while the files are taken
            // in, without waiting for Import.
            const HHImportBatch::Recorder record = [store = &self->mStore](const ParsedTournamentSummary& summary,
                                                                          const std::string& fileName) {
                return TournamentSummaries::record(summary, fileName, *store);
            };
            self->landed(isFolder ? HHImportBatch::intake(reads, name, record)
                                  : HHImportBatch::intakeSingle(reads->front(), record));
        };
        if (executor)
            executor->postToMain(std::move(land));
        else
            land();
    };
    if (mExecutor)
        mExecutor->runInBackground(std::move(read));
    else
        read();
}

void HHImportSheet::landed(const HHImportBatch::Intake& intake)
{
    QStringList lines;
    // The previous result is cleared first, so a read that yields nothing leaves no hands from an
    // earlier one to import.
    mHands.clear();
    mSelection.clear();
    mFolderName.clear();
    if (intake.landing.kind == HHImportBatch::Intake::Landing::Kind::pick && intake.landing.parse) {
        mHands = intake.landing.parse->hands;
        mSourceFileName = intake.sourceFileName;
        mSourceFiles = intake.sourceFiles;
        // The folder takes its name from the first hand, so a landing of kind pick must bring at
        // least one.
        const ParsedHand& first = mHands.front();
        mFolderName = first.gameTitle + " \u00B7 " + ImportDates::shortDay(first.timestamp);
        // Needs mFolderName set already, as duplicates are looked up under that folder name.
        mSelection = HHPickerFilter::initialSelection(mHands, HHBulkImport::duplicateIDs(mFolderName, mStore));
        if (auto line = HHImportBatch::sessionLine(mHands))
            lines << *line;
        lines << pluralized(u"hand", std::int64_t(mSelection.size())) + u" picked"_s;
    } else {
        lines << intake.landing.message;
    }
    if (intake.toast)
        lines << intake.toast->message;
    mStatus->setText(lines.join(u'\n'));
    // Goes by the hands read, not by the selection, so Import is enabled even when nothing is
    // picked.
    mImport->setEnabled(!mHands.empty());
}

void HHImportSheet::startImport()
{
    // mImporting keeps a second run from starting until the answer callback below clears it.
    if (mImporting || mHands.empty())
        return;
    mImporting = true;
    mImport->setEnabled(false);
    mChoose->setEnabled(false);
    // Static, so that a reference to it stays valid after this call returns.
    static InlineExecutor inlineExecutor;
    // The import time is cut to whole seconds: 12:00:07.9 is passed on as 12:00:07.
    HHBulkImport::run(
        {mHands, mSelection, mFolderName, mSourceFiles, mSourceFileName,
         std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()), HHBulkImport::FolderTarget::named},
        mStore, mExecutor ? *mExecutor : inlineExecutor,
        [self = QPointer(this)](double fraction) {
            if (self)
                self->mStatus->setText(u"Importing\u2026 "_s + NumberFormat::percent(fraction * 100).toQString());
        },
        [self = QPointer(this)](const HHBulkImport::Answer& answer) {
            if (!self)
                return;
            // The flag and the buttons are restored before the answer is examined, because the
            // failure branches return early and the user must be able to try again.
            self->mImporting = false;
            self->mImport->setEnabled(true);
            self->mChoose->setEnabled(self->mFiles != nullptr);
            const QString folder = QString::fromStdString(self->mFolderName);
            if (answer.failure == HHBulkImport::Failure::emptyFolderName) {
                self->mStatus->setText(u"Name the folder \u2014 imported spots need a home, nothing lands loose."_s);
                return;
            }
            // An answer without an outcome is treated like nothing to import, so the dereference
            // below has a value to read.
            if (answer.failure == HHBulkImport::Failure::nothingToImport || !answer.outcome) {
                self->mStatus->setText(u"Nothing to import \u2014 the selected hands are already in "_s + folder);
                return;
            }
            const HHBulkImport::Outcome& outcome = *answer.outcome;
            QString text = pluralized(u"hand", outcome.importedCount) + u" imported into \u201C"_s + folder + u"\u201D"_s;
            // Replays and duplicates are mentioned only when there are some: 12 hands, 3 replays
            // and no duplicates give two parts joined by a dot.
            if (outcome.attachedReplays > 0)
                text += u" \u00B7 "_s + pluralized(u"replay", outcome.attachedReplays) + u" attached"_s;
            if (outcome.skippedDuplicates > 0)
                text += u" \u00B7 "_s + NumberFormat::grouped(outcome.skippedDuplicates).toQString() + u" already there"_s;
            if (!outcome.allWritten)
                text += u" \u2014 the rest couldn't be saved; the alert under the header says why."_s;
            self->mStatus->setText(text);
        });
}

HandEntrySetupSheet::HandEntrySetupSheet(int initialHanded, std::function<void(const HandEntrySetup::Setup&)> onStart,
                                         QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(u"New Hand"_s);
    setAccessibleName(u"New Hand"_s);
    setWindowModality(Qt::WindowModal);
    auto* layout = new QFormLayout(this);
    mHanded = new QSpinBox(this);
    // The range has to be set before the value, which the spin box clamps to it: an initialHanded
    // above mostHanded shows mostHanded.
    mHanded->setRange(fewestHanded, mostHanded);
    mHanded->setValue(initialHanded);
    mHanded->setAccessibleName(u"Players"_s);
    layout->addRow(u"Players"_s, mHanded);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    mStart = buttons->addButton(u"Start"_s, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this, onStart = std::move(onStart)] {
        // Only the number of players is filled in; the rest of the setup keeps its defaults.
        HandEntrySetup::Setup setup;
        setup.handed = mHanded->value();
        // The dialog closes before onStart runs, so whatever that opens is not blocked by this
        // window-modal sheet.
        accept();
        if (onStart)
            onStart(setup);
    });
    layout->addRow(buttons);
}

namespace {

// The path is a file, or a folder with a file somewhere inside it.
bool holdsAFile(const QString& path)
{
    const QFileInfo info(path);
    // A path that does not exist is neither folder nor file and gives false.
    if (!info.isDir())
        return info.isFile();
    // Symbolic links are not followed, so a link back up the tree cannot loop; the first
    // regular file answers, however large the tree.
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    return files.hasNext();
}

} // namespace

void handleDroppedURLs(const std::optional<QUrl>& url, bool posting, std::function<void(const QUrl&)> post)
{
    if (!url || !url->isLocalFile() || !holdsAFile(url->toLocalFile()))
        return;
    if (!posting)
        return;
    // Queued on the application object, so post runs from the event loop after the caller has
    // returned. The closure therefore owns its own copy of the URL and the callback.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [url = *url, post = std::move(post)] { post(url); }, Qt::QueuedConnection);
}

} // namespace corvane
