/*
 * Reaches shared data through the owning game object, which is set on attachment, so constructors
 * must not call these methods.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

// Raises the count that GameObject::NotifyTransformChanged tests; at zero it skips its components.
void Component::ListenToTransform() {
    ++_gameObject->_transformListeners;
}

} // namespace engine
