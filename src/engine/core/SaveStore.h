#pragma once
// One file per identifier in the persistent data directory.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SaveStore {
public:
    explicit SaveStore(std::filesystem::path directory) : _directory(std::move(directory)) {}
    bool Has(const std::string& id) const;
    // Writes the bytes to a temporary file of its own beside the target (made new, never through a link),
    // flushes it and renames it over the old file, so an interrupted save leaves the previous contents
    // whole and two writers never share a temporary file. False, with the reason logged, when it fails.
    bool Write(const std::string& id, std::string_view bytes) const;
    std::optional<std::string> Read(const std::string& id) const;
    // The same, refusing a file of more than `maxBytes`; `error` says why nothing was read.
    std::optional<std::string> Read(const std::string& id, size_t maxBytes, std::string& error) const;
    // Moves the entry's file aside to "<id>.<label>" (or "<id>.<label>-2" and so on, never over another
    // file) and returns where it went; nothing, with `error` set, when it could not be moved.
    std::optional<std::filesystem::path> SetAside(const std::string& id, const std::string& label,
                                                  std::string& error) const;
    std::filesystem::path PathOf(const std::string& id) const;
    const std::filesystem::path& Directory() const { return _directory; }
    // Called after every successful write, by any store: a browser keeps the files in memory until told to
    // store them.
    static void SetWrittenHook(std::function<void()> hook);

private:
    static std::function<void()>& WrittenHook();
    static void NotifyWritten();
    std::filesystem::path _directory;
};

} // namespace engine
