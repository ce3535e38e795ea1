/*
 * Reads files whole under a size cap and swaps new contents in through a temporary file. Both
 * paths keep their file in a Descriptor, so an early return closes it; reading gives a Refusal as
 * the reason, replacing only true or false.
 */
#include "Corvane/platform/LocalFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace corvane::LocalFile {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Read refused(Refusal refusal)
{
    return Read{std::nullopt, refusal};
}

bool writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, std::size_t(bytes.size() - written));
        // A signal interrupted the call before it took a byte, so the same bytes are tried again.
        if (count < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, so a write without progress cannot loop forever.
        if (count <= 0)
            return false;
        written += qsizetype(count);
    }
    return true;
}

} // namespace

Read readRegular(const QString& path, qint64 limit, Links links)
{
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile; O_NOCTTY keeps a terminal
    // at the path from becoming the controlling one.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::refuse ? O_NOFOLLOW : 0);
    const Descriptor file{::open(QFile::encodeName(path).constData(), flags)};
    if (file.fd < 0) {
        if (errno == ENOENT)
            return refused(Refusal::missing);
        // O_NOFOLLOW answers a link with ELOOP.
        return refused(errno == ELOOP && links == Links::refuse ? Refusal::notRegular : Refusal::unreadable);
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        return refused(Refusal::unreadable);
    if (!S_ISREG(status.st_mode))
        return refused(Refusal::notRegular);
    if (status.st_size > limit)
        return refused(Refusal::tooLarge);
    // The size is only a hint: the file may grow while it is read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // A full buffer may mean more to come. With limit 10 and a reported size of 4 it grows 5,
        // 10, 11, and filling the 11th byte proves the file too large.
        if (filled == bytes.size()) {
            if (filled > limit)
                return refused(Refusal::tooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(bytes.size()) * 2, limit + 1)));
        }
        const ssize_t count = ::read(file.fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return refused(Refusal::unreadable);
        if (count == 0)
            break;
        filled += qsizetype(count);
    }
    if (filled > limit)
        return refused(Refusal::tooLarge);
    bytes.truncate(filled);
    // Set bytes mark success; the refusal beside them carries no meaning.
    return Read{std::move(bytes), Refusal::missing};
}

bool replacePrivately(const QString& path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    QByteArray temporary =
        QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkostemp replaces the X's in place, so temporary then holds the real name that rename and
    // unlink need.
    const Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0)
        return false;
    // The fsync comes before the rename, so a crash cannot leave the path naming contents that
    // never reached the disk.
    const bool written = ::fchmod(file.fd, S_IRUSR | S_IWUSR) == 0 && writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    // rename(2) replaces the name itself: a link there goes, its target stays as it was.
    if (!written || ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace corvane::LocalFile
