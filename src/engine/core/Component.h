#pragma once
// A component: a piece of behaviour or data attached to one game object.

#include "engine/core/Object.h"

#include <string>

namespace engine {

class Behaviour;
class FieldReader;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    template <class T>
    T* GetComponent() const;

    // Reads this component's fields from a template or scene file; the registry calls it.
    virtual void Read(FieldReader&) {}

protected:
    friend class GameObject;
    friend class World;
    // Engine-side hooks, for modules that keep state outside the object tree (physics, rendering).
    virtual void OnAttached() {}
    virtual void OnHierarchyActiveChanged(bool /*activeInHierarchy*/) {}
    virtual void OnTransformChanged() {}
    virtual void OnDetached() {}
    // Destroy was asked for: the component goes at the end of the frame, and may stop its work now.
    virtual void OnDestroyQueued() {}
    virtual Behaviour* AsBehaviour() { return nullptr; }
    // A component that wants OnTransformChanged says so once, from OnAttached.
    void ListenToTransform();

private:
    GameObject* _gameObject = nullptr;
};

} // namespace engine
