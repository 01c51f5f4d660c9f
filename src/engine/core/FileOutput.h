#pragma once
// Output files the program is asked for (a report, a screenshot): every write and the close are checked,
// so a full disk or a refused file is a failure with its reason, never a silent empty file.

#include <string>
#include <string_view>

namespace engine {

// Writes all of `bytes` to an open file, going on after interrupted and partial writes. False with errno
// set when a write fails or writes nothing.
bool WriteAll(int fd, std::string_view bytes);
// Writes `bytes` to `path`, replacing what was there. False, with `error` naming the file and the reason,
// when opening, any write or the close fails.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);
// Whether `path` can be opened for writing now; a file that did not exist is not left behind.
bool CanWriteFile(const std::string& path, std::string& error);

} // namespace engine
