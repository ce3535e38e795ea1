#include "CorvanePersistence/rangefiles/CrangeFileDocument.h"

#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"

#include <fmt/format.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace corvane {

namespace {

// detail is empty or a sentence of its own, with a leading space.
[[noreturn]] void notReadable(const std::filesystem::path& path, const std::string& detail)
{
    throw FileReadCorruptFile(fmt::format("\u201c{}\u201d could not be opened as a range file because it is not "
                                          "a readable regular file; nothing was read. Choose a .crange file "
                                          "that you may read.{}",
                                          path.filename().string(), detail));
}

std::string systemSays()
{
    return fmt::format(" The system says: {}.", std::error_code(errno, std::generic_category()).message());
}

// Closes the descriptor on every way out.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

// At most one byte past the cap, so a longer file is refused without reading it whole.
std::string readCapped(const std::filesystem::path& path)
{
    // Non-blocking, so that a FIFO at the path cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        notReadable(path, systemSays());
    const FileDescriptor file{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        notReadable(path, systemSays());
    if (!S_ISREG(info.st_mode))
        notReadable(path, "");
    if (std::uintmax_t(info.st_size) > CrangeCodec::maxFileBytes)
        throw CrangeFileTooLarge();

    std::string bytes(CrangeCodec::maxFileBytes + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            notReadable(path, systemSays());
        if (n == 0)
            break;
        size += std::size_t(n);
    }
    if (size > CrangeCodec::maxFileBytes)
        throw CrangeFileTooLarge();
    bytes.resize(size);
    return bytes;
}

} // namespace

std::span<const ContentType> CrangeFileDocument::readableContentTypes()
{
    static constexpr ContentType types[] = {contentType};
    return types;
}

std::span<const ContentType> CrangeFileDocument::writableContentTypes()
{
    return readableContentTypes();
}

CrangeFileDocument CrangeFileDocument::read(const std::filesystem::path& path)
{
    return fromBytes(readCapped(path));
}

CrangeFileDocument CrangeFileDocument::fromBytes(std::string_view bytes)
{
    return {CrangeCodec::decode(bytes)};
}

std::string CrangeFileDocument::bytes() const
{
    return CrangeCodec::encode(document);
}

} // namespace corvane
