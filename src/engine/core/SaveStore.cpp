/*
 * Keeps one file per identifier in a directory and replaces it by way of a temporary file and a
 * rename. Write creates the temporary, fills and flushes it, renames it, flushes the directory,
 * and only then calls the hook and clears leftovers of dead processes. PathOf checks nothing, so
 * the other methods test the identifier with IsPlainName first, Read doing so through Has. Reasons
 * for failure come from errno, which has to be read before another system call can change it.
 */
#include "engine/core/SaveStore.h"

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

bool IsPlainName(const std::string& id) {
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id != "." && id != "..";
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// A name no other writer uses: this process's id and a count of its own saves. A file left at that name
// (a killed process whose id came back) is never opened; the next count is tried instead.
int CreateTemporary(const std::filesystem::path& directory, const std::string& id,
                    std::filesystem::path& temp) {
    static std::atomic<unsigned> count{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        temp = directory /
               ("." + id + "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".tmp");
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // O_EXCL makes open fail with EEXIST when the name is taken, and only that leads to
        // another try; other errors go straight back with errno intact. For id "slot" in process
        // 4321 the first name is ".slot.4321-0.tmp".
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A save cut off by a killed process leaves its temporary file. Once that process is gone, nobody will
// finish or rename it; removing it keeps the folder from filling up. Files of live writers stay.
void RemoveOrphanedTemporaries(const std::filesystem::path& directory, const std::string& id) {
    const std::string prefix = "." + id + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) {
            continue;
        }
        // From ".slot.4321-0.tmp" this cuts "4321". A file of another identifier, such as
        // ".slot.b.4321-0.tmp", gives "b.4321", which is not a whole number and is left alone.
        std::string writer = name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
        char* end = nullptr;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it is
        // gone; EPERM would mean it lives under another user. The test for a positive number
        // matters because kill takes zero and negative values as process groups.
        long pid = std::strtol(writer.c_str(), &end, 10);
        bool orphaned = !writer.empty() && *end == '\0' && pid > 0 && pid != ::getpid() &&
                        ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (orphaned) {
            ::unlink(entry.path().c_str());
        }
    }
}

// Makes the rename itself durable.
void SyncDirectory(const std::filesystem::path& directory) {
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

std::filesystem::path SaveStore::PathOf(const std::string& id) const {
    return _directory / id;
}

bool SaveStore::Has(const std::string& id) const {
    std::error_code ec;
    return IsPlainName(id) && std::filesystem::is_regular_file(PathOf(id), ec);
}

bool SaveStore::Write(const std::string& id, std::string_view bytes) const {
    if (!IsPlainName(id)) {
        Log::Error("SaveStore: invalid identifier " + id);
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(_directory, ec);
    std::filesystem::path target = PathOf(id);
    std::filesystem::path temp;
    int fd = CreateTemporary(_directory, id, temp);
    if (fd < 0) {
        Log::Error("SaveStore: cannot write " + temp.string() + ": " + ErrnoText());
        return false;
    }
    // The contents must be on disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    std::string why = ok ? "" : ErrnoText();
    // The descriptor is closed in either case, but a close error counts only when nothing failed
    // earlier, so the first reason is the one logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = ErrnoText();
    }
    if (!ok) {
        Log::Error("SaveStore: saving " + target.string() + " failed: " + why);
        ::unlink(temp.c_str());
        return false;
    }
    // The new contents are in place by now, so nothing from here on changes the result.
    SyncDirectory(_directory);
    NotifyWritten();
    RemoveOrphanedTemporaries(_directory, id);
    return true;
}

std::function<void()>& SaveStore::WrittenHook() {
    static std::function<void()> hook;
    return hook;
}

void SaveStore::SetWrittenHook(std::function<void()> hook) {
    WrittenHook() = std::move(hook);
}

void SaveStore::NotifyWritten() {
    // Calling an empty std::function throws, so without a hook nothing is called.
    if (WrittenHook()) {
        WrittenHook()();
    }
}

std::optional<std::string> SaveStore::Read(const std::string& id) const {
    std::string error;
    // One below the maximum, so that a size one past the limit can still be represented. The
    // reason for a failure is dropped here.
    return Read(id, std::numeric_limits<size_t>::max() - 1, error);
}

// `error` doubles as the failure flag further down, so it must be empty on entry.
std::optional<std::string> SaveStore::Read(const std::string& id, size_t maxBytes, std::string& error) const {
    if (!Has(id)) {
        error = "there is no such file";
        return std::nullopt;
    }
    int fd = ::open(PathOf(id).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "the file cannot be opened: " + ErrnoText();
        return std::nullopt;
    }
    // Read in pieces up to one byte past the limit, so a huge file costs no more memory than a small one.
    std::string bytes;
    char buffer[8192];
    // The size is tested between pieces: with a limit of 10000, a large file is read to 8192 and
    // then 16384 bytes, where the loop ends. A file of exactly the limit goes on to the end of
    // file and is accepted.
    while (bytes.size() <= maxBytes) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the call before it read anything; try again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "the file cannot be read: " + ErrnoText();
            break;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (error.empty() && bytes.size() > maxBytes) {
        error = "the file is larger than " + std::to_string(maxBytes) + " bytes";
    }
    ::close(fd);
    if (!error.empty()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::filesystem::path> SaveStore::SetAside(const std::string& id, const std::string& label,
                                                         std::string& error) const {
    if (!IsPlainName(id)) {
        error = "invalid identifier " + id;
        return std::nullopt;
    }
    std::filesystem::path source = PathOf(id);
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside =
            _directory / (id + "." + label + (n == 1 ? "" : "-" + std::to_string(n)));
        std::error_code ec;
        // rename would replace a file of that name, so a free one is looked for first.
        // symlink_status does not follow links, so a dangling link counts as taken, and so does a
        // name that cannot be examined.
        if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) {
            continue;
        }
        // A failed move ends the search, since a missing source would fail the same way under each
        // further name.
        if (::rename(source.c_str(), aside.c_str()) != 0) {
            error = "cannot move " + source.string() + " to " + aside.string() + ": " + ErrnoText();
            return std::nullopt;
        }
        SyncDirectory(_directory);
        return aside;
    }
    error = "no free name beside " + source.string();
    return std::nullopt;
}

} // namespace engine
