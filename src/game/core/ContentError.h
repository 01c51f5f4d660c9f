#pragma once
// The error a look-up raises when the game's content lacks what it asked for: a table row, an asset or a
// component a template should carry. It names what was missing, so the player sees one clear line instead
// of a crash.

#include <stdexcept>
#include <string>

namespace game {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `found` itself, or a ContentError naming `what` when it is missing.
template <class T>
T& Required(T* found, const std::string& what) {
    if (!found) {
        throw ContentError(what + " is missing");
    }
    return *found;
}

// The same, with `what` given in two parts that are joined only when it is missing: a picture places
// thousands of cubes a rebuild, and building the text for each one was a measurable part of the rebuild.
template <class T>
T& Required(T* found, std::string_view what, std::string_view name) {
    if (!found) {
        throw ContentError(std::string(what).append(name).append(" is missing"));
    }
    return *found;
}

} // namespace game
