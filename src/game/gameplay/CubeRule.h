#pragma once
// The rule the crushing zone, the gold trigger and the belt share: a scene object is a cube when its name
// contains "Cube"; and the lists they keep of cubes touching them.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

inline bool IsCube(const engine::GameObject& object) {
    return object.Name().find("Cube") != std::string::npos;
}

// A cube touching a zone or the belt, with the rigid body it had when it was listed.
struct ListedCube {
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::Rigidbody> body;
    // Whether it had one: a handle to a destroyed body reads empty like a handle never given one.
    bool hadBody = false;
};
using CubeList = std::vector<ListedCube>;

inline void Append(CubeList& list, engine::GameObject& cube) {
    engine::Rigidbody* body = cube.GetComponent<engine::Rigidbody>();
    list.push_back({engine::Handle<engine::GameObject>(&cube), engine::Handle<engine::Rigidbody>(body),
                    body != nullptr});
}

// A cube that goes back to the pool leaves physics without an exit event, and the pool hands it out again for
// the next picture with its body taken away, often within the same frame. Its entry is stale from then on:
// kept, it would drive the cube again once the cube is cut in a later run, and the lists would grow run after
// run.
inline bool IsStale(const ListedCube& entry) {
    const engine::GameObject* cube = entry.object.Get();
    engine::Rigidbody* body = entry.body.Get();
    return !cube || !cube->ActiveInHierarchy() || (entry.hadBody && !body) ||
           cube->GetComponent<engine::Rigidbody>() != body;
}

inline void DropStale(CubeList& list) {
    std::erase_if(list, IsStale);
}

// Removes the first entry for `object`, as a cube leaving takes out one of its entries.
inline void RemoveFirst(CubeList& list, const engine::GameObject* object) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const ListedCube& e) { return e.object.Get() == object; });
    if (it != list.end()) {
        list.erase(it);
    }
}

} // namespace game
