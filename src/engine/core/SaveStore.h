#pragma once
// One file per identifier in the persistent data directory.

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
    // Writes the bytes to a temporary file beside the target, flushes it and renames it over the old file,
    // so an interrupted save leaves the previous contents whole. False when the file could not be written.
    bool Write(const std::string& id, std::string_view bytes) const;
    std::optional<std::string> Read(const std::string& id) const;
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
