#include "CorvanePersistence/rangefiles/CrangeImport.h"

#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace corvane {

namespace {

// systemCode is the errno of the failed call, or 0 when none failed.
[[noreturn]] void notReadable(const std::filesystem::path& path, int systemCode)
{
    const std::string detail = systemCode ? fmt::format(" The system says: {}.",
                                                        std::error_code(systemCode, std::generic_category()).message())
                                          : std::string();
    throw FileReadCorruptFile(fmt::format("\u201c{}\u201d could not be opened as a range file because it is not "
                                          "a readable regular file; nothing was read. Choose a .crange file "
                                          "that you may read.{}",
                                          path.filename().string(), detail),
                              systemCode);
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

constexpr std::size_t CHUNK_BYTES = 64 * 1024;

} // namespace

std::string CrangeImport::readCapped(const std::filesystem::path& path, std::size_t limit)
{
    // Non-blocking, so that a FIFO at the path cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        notReadable(path, errno);
    const FileDescriptor file{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        notReadable(path, errno);
    // A folder is what read(2) would refuse with EISDIR; other kinds have no system reason.
    if (S_ISDIR(info.st_mode))
        notReadable(path, EISDIR);
    if (!S_ISREG(info.st_mode))
        notReadable(path, 0);
    if (std::uintmax_t(info.st_size) > limit)
        throw CrangeFileTooLarge();

    // The size is only a hint: the file may grow while it is read, so the limit is checked
    // on what arrives, reading at most one byte past it.
    std::string bytes;
    bytes.reserve(std::size_t(info.st_size) + 1);
    for (;;) {
        // Here size <= limit, so room + 1 cannot wrap unless room is already a full chunk.
        const std::size_t size = bytes.size();
        const std::size_t room = limit - size;
        bytes.resize(size + (room >= CHUNK_BYTES ? CHUNK_BYTES : room + 1));
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR) {
            bytes.resize(size);
            continue;
        }
        if (n < 0)
            notReadable(path, errno);
        bytes.resize(size + std::size_t(n));
        if (bytes.size() > limit)
            throw CrangeFileTooLarge();
        if (n == 0)
            return bytes;
    }
}

CrangeDocument CrangeImport::importFile(const std::filesystem::path& path)
{
    return CrangeCodec::decodeImport(readCapped(path, limitBytes));
}

} // namespace corvane
