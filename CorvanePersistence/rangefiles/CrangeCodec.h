#pragma once

#include "CorvanePersistence/rangefiles/CrangeDocument.h"

#include <cstddef>
#include <string>
#include <string_view>

// The writer and readers of range files: UTF-8 JSON, keys sorted, pretty-printed, times as
// seconds since 1 January 2001 UTC.
namespace corvane::CrangeCodec {

// The largest range file that is read: 1 MiB. Bytes above it are refused before decoding.
inline constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

// The file's bytes. The document is written as it is, except that "schemaVersion" is always
// CrangeSchema::current. Throws EncodingError for a weight or time that is not finite and
// for text that is not UTF-8.
std::string encode(const CrangeDocument& document);

// Reads a document leniently (missing or null keys of the document and range take their
// defaults) and applies CrangeMigrator::migrate. Throws CrangeFileTooLarge, DecodingError
// or CrangeVersionTooNew.
CrangeDocument decode(std::string_view bytes);

// As decode, but first insists on a range object holding a "combos" list of complete
// combination objects, so a JSON file without a range list is refused.
CrangeDocument decodeImport(std::string_view bytes);

} // namespace corvane::CrangeCodec
