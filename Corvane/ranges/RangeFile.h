#pragma once

#include "CorvaneCore/base/Error.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvanePersistence/rangefiles/CrangeDocument.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QUrl;

namespace corvane {

class Executor;
class RangeFileSpot;
struct CrangeFileDocument;

// Range files and the open spot: the export of the selected seat's range with the spot's board
// and dead cards, and the import of a file's range and dead cards into the selected seat as one
// undo step. Reading and decoding run in the background; everything else on the GUI thread.
namespace RangeFile {

// The storage alert band's range-file line (info tier): a text shows or replaces it, none
// removes it. An empty function stands for no band.
using AlertPost = std::function<void(const std::optional<std::string>& message)>;

// The name every exported range carries; the spot's and seat's names are not written.
inline constexpr std::string_view exportedName = "range";
inline constexpr std::size_t maxDeadCards = 8;

// A file dialog dismissed by the user: nothing is written and nothing is reported.
class UserCancelled : public Error {
public:
    UserCancelled();
};

// A range file that could not be written; the description is the system's.
class NotWritten : public Error {
public:
    using Error::Error;
};

bool isUserCancelled(const std::exception& error);

// The document of the selected seat's composed range (groups applied, as the grid shows it),
// the analyzer's board and the spot's dead cards, created and updated at date.
CrangeDocument document(RangeFileSpot& spot, StoreDate date);

// Writes the document to path in one step, so that a failed write leaves any file there as it
// was. Throws UserCancelled for an empty path (the dialog's cancel), NotWritten when the file
// cannot be written, EncodingError when the document cannot be.
void writeFile(const CrangeFileDocument& document, const QString& path);

// The export as the workspace runs it once its dialog closed: writes the spot's document, then
// clears the band's range-file line or shows why the export failed; a cancel reports nothing.
void exportFile(RangeFileSpot& spot, const QString& path, StoreDate date, const AlertPost& post);

// Reads the file at url (at most 1 MiB) and decodes it in the background, then on the GUI
// thread applies it to the seat that was selected when the import began, clears the band's
// range-file line and records the usage event; a failure shows on the band instead. The result
// is dropped without a word when the spot closed or another seat was selected meanwhile.
// False, with nothing started, for a URL that is not a local file.
bool importFile(const QUrl& url, RangeFileSpot& spot, Executor& executor, AlertPost post = {});

// The file's combinations become the selected seat's painted range (its groups stay and are
// composed over it), and its usable dead cards, when there are any, the spot's dead cards:
// one undo step "Import Range" for both.
void apply(const CrangeDocument& document, RangeFileSpot& spot);

// The undo of an import's dead-card change: puts the list back and registers the way back.
void restoreDeadCards(const std::vector<std::string>& cards, RangeFileSpot& spot);

// The dead cards an import takes from a file's list: cards that read, each once and none of
// the taken cards, the first eight in the given order, written as rank and suit letter.
std::vector<std::string> importedDeadCards(const std::vector<std::string>& texts, CardMask taken);

} // namespace RangeFile

} // namespace corvane
