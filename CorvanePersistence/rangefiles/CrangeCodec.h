#pragma once

#include "CorvanePersistence/rangefiles/CrangeDocument.h"

#include <string>
#include <string_view>

// The writer and readers of range files: UTF-8 JSON, keys sorted, pretty-printed, times as
// seconds since 1 January 2001 UTC.
namespace corvane::CrangeCodec {

// The file's bytes: the document as it is, its own "schemaVersion" included, with no
// version rule applied. Throws EncodingError for a weight or time that is not finite and
// for text that is not UTF-8.
std::string encode(const CrangeDocument& document);

// Reads a document leniently (missing or null keys of the document and range take their
// defaults) and applies CrangeMigrator::migrate; the whole text is read, whatever its size
// (the import applies its limit before, see CrangeImport). Throws DecodingError.
CrangeDocument decode(std::string_view bytes);

// As decode, but first insists on a range object holding a "combos" list of complete
// combination objects, so a JSON file without a range list is refused.
CrangeDocument decodeImport(std::string_view bytes);

} // namespace corvane::CrangeCodec
