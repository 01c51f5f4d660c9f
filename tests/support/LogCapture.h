/*
 * Swaps in a log sink that stores each line instead of passing it on, and puts the previous sink
 * back on destruction, so nested captures must end in reverse order.
 */
#pragma once
// Captures every log line written while it lives.

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture() {
        _previous = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { Lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(_previous); }
    // The sink holds this object's address, and a copy would restore the previous sink a second
    // time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& line) const {
        return std::find(Lines.begin(), Lines.end(), line) != Lines.end();
    }
    void Clear() { Lines.clear(); }

    std::vector<std::string> Lines;

private:
    engine::Log::Sink _previous;
};

} // namespace testing_support
