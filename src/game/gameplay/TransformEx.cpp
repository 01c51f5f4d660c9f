/*
 * Empties a node by destroying its direct children's objects. Destruction waits until the end of
 * the frame, so the list can be walked meanwhile, and the children still exist when the call
 * returns.
 */
#include "game/gameplay/TransformEx.h"

#include "engine/core/GameObject.h"

namespace game {

engine::Transform& TransformEx::DestroyAllChildren(engine::Transform& node) {
    for (engine::Transform* child : node.Children()) {
        engine::GameObject::Destroy(&child->GetGameObject());
    }
    return node;
}

} // namespace game
