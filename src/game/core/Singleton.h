#pragma once
// The base of every manager: one registered instance per manager class, reached as T::I(), kept across
// scene loads, made on demand when nothing in the scene has one.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The registered instance; found in the scene or made on a new carrier object when there is none.
    static T& I() {
        if (!_instance) {
            _instance = engine::World::Current().FindObjectOfType<T>();
        }
        if (!_instance) {
            engine::GameObject* carrier = engine::GameObject::Create(ShortTypeName(typeid(T)));
            // Adding the component runs its Awake, which registers it.
            _instance = carrier->AddComponent<T>();
        }
        return *_instance;
    }
    // The registered instance if there is one, without finding or making one.
    static T* Registered() { return _instance.Get(); }

    // The manager's own start-up; the start-up sequence calls it once, in its fixed order.
    virtual void Init() = 0;

protected:
    Singleton() = default;

    // The first instance registers and survives scene loads; a later one removes only itself, leaving its
    // object and the object's other components alone. A manager that overrides Awake calls this first.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = self;
            GetGameObject().DontDestroyOnLoad();
        } else if (_instance.Get() != self) {
            engine::GameObject::Destroy(this);
        }
    }

private:
    // A handle, so an instance destroyed with its object (or its world) reads as empty.
    static inline engine::Handle<T> _instance;
};

} // namespace game
