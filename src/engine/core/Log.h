#pragma once
// The engine's log: one sink for every line, replaceable so tests can read exact lines. The default sink,
// the console, shows only the lines at or above its level, warnings and errors unless asked for more; a sink
// of one's own receives every line whatever that level is.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // Replaces the sink and returns the previous one; an empty sink restores the default (stderr).
    static Sink SetSink(Sink sink);
    // The lowest level the console shows; Warning at start.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
};

} // namespace engine
