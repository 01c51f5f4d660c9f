/*
 * Wraps the POSIX file calls so that a failed open or write comes back as false with its reason in
 * errno or in a message. WriteWholeFile opens the file, hands the descriptor to WriteAll and
 * closes it. Later calls may overwrite errno, so the message is built before the cleanup close.
 */
#include "engine/core/FileOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

std::string Reason(const std::string& path) {
    return path + ": " + std::generic_category().message(errno);
}

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                // A write that returns 0 sets no errno, so one is supplied for the caller's
                // message.
                errno = EIO;
            }
            return false;
        }
        // A partial write goes on from where it stopped: 4 of 10 bytes written leaves 6.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    if (!WriteAll(fd, bytes)) {
        error = Reason(path);
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) {
        error = Reason(path);
        return false;
    }
    return true;
}

bool CanWriteFile(const std::string& path, std::string& error) {
    struct stat before {};
    bool existed = ::stat(path.c_str(), &before) == 0;
    // There is no O_TRUNC here, so an existing file keeps its contents during the probe.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(path);
        return false;
    }
    ::close(fd);
    if (!existed) {
        ::unlink(path.c_str());
    }
    return true;
}

} // namespace engine
