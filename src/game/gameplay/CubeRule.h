#pragma once
// The rule the crushing zone, the gold trigger and the belt share: a scene object is a cube when its name
// contains "Cube"; and the lists they keep of cubes touching them.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

inline bool IsCube(const engine::GameObject& object) {
    return object.Name().find("Cube") != std::string::npos;
}

// Removes the first entry for `object`, as a cube leaving takes out one of its entries.
inline void RemoveFirst(std::vector<engine::Handle<engine::GameObject>>& list,
                        const engine::GameObject* object) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.Get() == object; });
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace game
