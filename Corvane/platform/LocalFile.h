#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvane::LocalFile {

enum class Refusal : std::uint8_t {
    missing,    // nothing at the path
    notRegular, // a folder, a pipe, a device, or a link where links are refused
    tooLarge,   // more bytes than the reader takes
    unreadable  // the open or a read failed
};

struct Read {
    // Set when the file was read whole.
    std::optional<QByteArray> bytes;
    Refusal refusal = Refusal::missing;
};

enum class Links : std::uint8_t { follow, refuse };

// Reads a regular file of at most limit bytes. Opened without blocking, so a pipe or a device
// at the path can hold neither the open nor the read, and checked on the open descriptor, so
// the check holds for what is read. At most one byte past the limit is ever read, however the
// file grows meanwhile.
Read readRegular(const QString& path, qint64 limit, Links links);

// Puts bytes in place of whatever file is at path, whole or not at all: they go to a new
// owner-only file (0600) in the same folder, which is then renamed over the path. A link at
// the path is replaced, never followed. False when that fails; what was there stays.
bool replacePrivately(const QString& path, QByteArrayView bytes);

} // namespace corvane::LocalFile
