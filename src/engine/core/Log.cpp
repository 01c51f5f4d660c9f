/*
 * Passes each line to one replaceable sink kept in a function-local static; the level filter sits
 * in the default stderr sink alone.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

// Built on first use, so a static initialiser in another file can already log.
LogLevel& CurrentConsoleLevel() {
    static LogLevel level = LogLevel::Warning;
    return level;
}

void WriteToStderr(LogLevel level, std::string_view line) {
    if (level < CurrentConsoleLevel()) {
        return;
    }
    const char* tag = level == LogLevel::Error ? "[error] " : (level == LogLevel::Warning ? "[warn] " : "");
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    CurrentSink()(level, line);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = CurrentSink();
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return previous;
}

void Log::SetConsoleLevel(LogLevel level) {
    CurrentConsoleLevel() = level;
}

LogLevel Log::ConsoleLevel() {
    return CurrentConsoleLevel();
}

} // namespace engine
