#pragma once
// A folder of the benchmark's own under the system's temporary folder, with a name no other run shares, so
// two runs side by side never write into each other's files. Removed with everything in it at the end.

#include <filesystem>
#include <random>
#include <string>

namespace bench_support {

class BenchTempDir {
public:
    explicit BenchTempDir(const std::string& what) {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() /
                ("gridmill-bench-" + what + "-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~BenchTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    BenchTempDir(const BenchTempDir&) = delete;
    BenchTempDir& operator=(const BenchTempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace bench_support
