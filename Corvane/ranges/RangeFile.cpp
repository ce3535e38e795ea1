/*
 * Exports a spot's range, board and dead cards to a file, and imports a range and dead cards from
 * one. Export runs on the calling thread: document gathers the spot's state, writeFile stores it,
 * and exportFile turns failures into alerts. Import reads and decodes in the background, then
 * posts the outcome to the main thread, where land checks that the spot still wants it before
 * apply changes the range and dead cards. Failures travel as exceptions up to a catch, and as
 * SystemError values from there.
 */
#include "Corvane/ranges/RangeFile.h"

#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeFileSpot.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"
#include "CorvanePersistence/rangefiles/CrangeImport.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "CorvanePersistence/startup/SystemError.h"

#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <utility>
#include <variant>

namespace corvane {

namespace {

// How a failure reads in the band: a file that could not be opened or read says why in the
// system's words (the reader's own sentence is not repeated), a file that could not be
// written in the file layer's; a file too large or not a range file is told by the sentence
// alone.
SystemError systemError(const std::exception& failure)
{
    if (const auto* unreadable = dynamic_cast<const FileReadCorruptFile*>(&failure)) {
        if (unreadable->systemCode() != 0)
            return SystemError::posix(unreadable->systemCode());
        return {SystemError::Domain::other, 0, failure.what(), std::nullopt};
    }
    if (dynamic_cast<const RangeFile::NotWritten*>(&failure))
        return {SystemError::Domain::other, 0, failure.what(), std::string(failure.what())};
    return {SystemError::Domain::other, 0, failure.what(), std::nullopt};
}

using Outcome = std::variant<CrangeDocument, SystemError>;

Outcome readAndDecode(const std::filesystem::path& path)
{
    // Failures become values here, so the background job can hand them to the main thread in the
    // same way as a decoded document.
    try {
        return CrangeImport::importFile(path);
    } catch (const std::exception& failure) {
        return systemError(failure);
    }
}

// What the import holds from its start to its landing; touched on the GUI thread only.
struct PendingImport {
    QPointer<QObject> alive;
    RangeFileSpot* spot = nullptr;
    int cast = 0;
    std::optional<std::string> fileName;
    RangeFile::AlertPost post;

    void land(const Outcome& outcome) const
    {
        // The lifetime object is tested first, because spot is a raw pointer that must not be
        // followed once that object is gone. A closed spot or another active cast drops the
        // outcome without an alert.
        if (!alive || spot->isClosed() || spot->activeCast() != cast)
            return;
        if (const auto* failure = std::get_if<SystemError>(&outcome)) {
            if (post)
                post(StoreMessages::rangeFileNotRead(fileName, *failure));
            return;
        }
        if (post)
            post(std::nullopt);
        RangeFile::apply(std::get<CrangeDocument>(outcome), *spot);
        spot->recordRangeImported();
    }
};

} // namespace

RangeFile::UserCancelled::UserCancelled() : Error("The user cancelled.") {}

bool RangeFile::isUserCancelled(const std::exception& error)
{
    return dynamic_cast<const UserCancelled*>(&error) != nullptr;
}

CrangeDocument RangeFile::document(RangeFileSpot& spot, StoreDate date)
{
    const TimePoint time = timePoint(date);
    CrangeDocument document;
    document.schemaVersion = 1;
    document.range.name = std::string(exportedName);
    document.range.createdAt = time;
    document.range.updatedAt = time;
    document.range.combos = RangeConversions::crangeCombos(spot.activeModel().composed());
    document.range.board = RangeConversions::crangeBoard(spot.analyzerBoard());
    document.range.deadCards = spot.deadCards();
    return document;
}

void RangeFile::writeFile(const CrangeFileDocument& document, const QString& path)
{
    // An empty path counts as a cancelled export. It throws before any file is touched, and
    // exportFile then returns without an alert.
    if (path.isEmpty())
        throw UserCancelled();
    const std::string bytes = document.bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw NotWritten(file.errorString().toStdString());
    // A short write counts as a failure too. QSaveFile replaces the target only in commit, so
    // cancelling leaves a file already at the path as it was. The reason is copied first, so
    // cancelling cannot alter it.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw NotWritten(reason.toStdString());
    }
    if (!file.commit())
        throw NotWritten(file.errorString().toStdString());
}

void RangeFile::exportFile(RangeFileSpot& spot, const QString& path, StoreDate date, const AlertPost& post)
{
    try {
        writeFile(CrangeFileDocument{document(spot, date)}, path);
    } catch (const std::exception& failure) {
        if (!isUserCancelled(failure) && post)
            post(StoreMessages::rangeFileNotWritten(systemError(failure)));
        return;
    }
    if (post)
        post(std::nullopt);
}

bool RangeFile::importFile(const QUrl& url, RangeFileSpot& spot, Executor& executor, AlertPost post)
{
    // False means that no import was started; true says only that one is under way, since its
    // failures arrive through post.
    if (!url.isLocalFile())
        return false;
    const std::filesystem::path path = QFile::encodeName(url.toLocalFile()).toStdString();
    const QString fileName = url.fileName();
    auto pending = std::make_shared<const PendingImport>(PendingImport{
        &spot.lifetime(),
        &spot,
        spot.activeCast(),
        fileName.isEmpty() ? std::nullopt : std::optional(fileName.toStdString()),
        std::move(post),
    });
    // The job holds the executor by reference, so the executor must outlive it. The shared
    // pointers let both lambdas use the same data without copying the decoded document.
    executor.runInBackground([&executor, path, pending] {
        auto outcome = std::make_shared<const Outcome>(readAndDecode(path));
        executor.postToMain([pending, outcome] { pending->land(*outcome); });
    });
    return true;
}

void RangeFile::apply(const CrangeDocument& document, RangeFileSpot& spot)
{
    UndoManager* undo = spot.undoManager();
    const bool registering = undo && undo->isRegistrationEnabled();
    // The group opens before the first change, so that one undo takes back both the range and the
    // dead cards.
    if (registering)
        undo->beginGroup();
    spot.activeModel().importRange(RangeConversions::weightedRange(document.range.combos));

    const std::vector<std::string> before = spot.deadCards();
    std::vector<std::string> imported = importedDeadCards(document.range.deadCards, spot.boardAndExactCards());
    // An import with no usable dead cards leaves the spot's present ones in place.
    if (!imported.empty())
        spot.setDeadCards(std::move(imported));
    if (!registering)
        return;
    if (spot.deadCards() != before)
        undo->registerUndo(&spot.lifetime(), [&spot, before] { restoreDeadCards(before, spot); });
    undo->endGroup();
}

// Registers its own reverse with the cards found on entry, so an undo leaves a redo behind and a
// redo leaves an undo. Those cards must be read before setDeadCards replaces them.
void RangeFile::restoreDeadCards(const std::vector<std::string>& cards, RangeFileSpot& spot)
{
    std::vector<std::string> current = spot.deadCards();
    spot.setDeadCards(importedDeadCards(cards, 0));
    if (UndoManager* undo = spot.undoManager())
        undo->registerUndo(&spot.lifetime(),
                           [&spot, current = std::move(current)] { restoreDeadCards(current, spot); });
}

// Keeps readable cards in their given order, written in the card's own notation. Each kept card
// joins the taken mask, so of two equal cards the second finds its bit set and is skipped, just
// like a card taken from the start. Skipped entries do not count towards maxDeadCards.
std::vector<std::string> RangeFile::importedDeadCards(const std::vector<std::string>& texts, CardMask taken)
{
    std::vector<std::string> kept;
    for (const std::string& text : texts) {
        if (kept.size() == maxDeadCards)
            break;
        const auto card = Card::from(text);
        if (!card || (taken & card->mask()))
            continue;
        taken |= card->mask();
        kept.push_back(card->description());
    }
    return kept;
}

} // namespace corvane
