#pragma once
// The engine's log: one sink for every line, replaceable so tests can read exact lines.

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
};

} // namespace engine
