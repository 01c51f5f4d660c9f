#pragma once
// Small helpers on nodes of the object tree.

#include "engine/core/Transform.h"

namespace game {

class TransformEx {
public:
    // Destroys the object of every direct child (gone at the end of the frame); returns the node for
    // chaining.
    static engine::Transform& DestroyAllChildren(engine::Transform& node);
};

} // namespace game
