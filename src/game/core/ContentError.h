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

} // namespace game
