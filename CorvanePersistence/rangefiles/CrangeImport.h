#pragma once

#include "CorvanePersistence/rangefiles/CrangeDocument.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

// Reading range files from disk. The size limit belongs to the import alone: a document
// opened as a file reads the whole file.
namespace corvane::CrangeImport {

// The largest file an import reads: 1 MiB; a file of exactly that size is read.
inline constexpr std::size_t limitBytes = std::size_t{1} << 20;

// The bytes of the regular file at path (symbolic links followed). Throws
// FileReadCorruptFile when the path is not a readable regular file, and CrangeFileTooLarge
// when the file holds more than limit bytes, which are then not read in full.
std::string readCapped(const std::filesystem::path& path, std::size_t limit = std::numeric_limits<std::size_t>::max());

// The import of a range file: at most limitBytes read, then CrangeCodec::decodeImport.
CrangeDocument importFile(const std::filesystem::path& path);

} // namespace corvane::CrangeImport
