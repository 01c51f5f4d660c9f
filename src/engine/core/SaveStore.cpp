#include "engine/core/SaveStore.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

bool IsPlainName(const std::string& id) {
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id != "." && id != "..";
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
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
    std::filesystem::path temp = _directory / ("." + id + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("SaveStore: cannot write " + temp.string());
        return false;
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        Log::Error("SaveStore: saving " + target.string() + " failed");
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    NotifyWritten();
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
    if (WrittenHook()) {
        WrittenHook()();
    }
}

std::optional<std::string> SaveStore::Read(const std::string& id) const {
    if (!Has(id)) {
        return std::nullopt;
    }
    std::ifstream in(PathOf(id), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace engine
