#pragma once
// Sets or unsets one environment variable for the life of a test, then puts back what was there.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class EnvironmentVariable {
public:
    EnvironmentVariable(std::string name, std::optional<std::string> value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) {
            _previous = old;
        }
        Apply(value);
    }
    ~EnvironmentVariable() { Apply(_previous); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(_name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(_name.c_str());
        }
    }
    std::string _name;
    std::optional<std::string> _previous;
};

} // namespace testing_support
