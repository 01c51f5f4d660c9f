#pragma once
// Runs the gridmill executable as a player or a script would, and reads back what it did.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testing_support {

struct Outcome {
    int status = -1;
    // Ended by a signal (a crash, an abort), or killed by the time limit.
    bool signalled = false;
    std::string out;
    std::string err;

    // The lines of stderr that begin "gridmill:".
    std::vector<std::string> GridmillLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("gridmill:")) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `arguments` go to a shell as they stand; stdout goes to `stdoutFile` when given, else to a file in
// `scratch`, which also holds stderr.
inline Outcome RunGridmill(const std::string& arguments, const std::filesystem::path& scratch,
                           const std::string& stdoutFile = "") {
    std::string out = stdoutFile.empty() ? (scratch / "out").string() : stdoutFile;
    std::string command = std::string("timeout -s KILL 120 ") + GRIDMILL_EXECUTABLE + " " + arguments + " >" +
                          out + " 2>" + (scratch / "err").string();
    int raw = std::system(command.c_str());
    Outcome o;
    // The shell reports a child ended by a signal as 128 + the signal.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.signalled = !WIFEXITED(raw) || o.status >= 128;
    o.out = stdoutFile.empty() ? ReadWholeFile(out) : "";
    o.err = ReadWholeFile(scratch / "err");
    return o;
}

} // namespace testing_support
