#pragma once
// A named object in the world's tree, with a transform and any number of components.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class World;

class GameObject : public Object {
public:
    // Makes an object under `parent` (null: the top level) of the current world.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a UI rectangle node as its transform.
    static GameObject* CreateUI(std::string name = "GameObject", Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // The first object active in the hierarchy with this name.
    static GameObject* Find(std::string_view name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    void DontDestroyOnLoad() { _persistent = true; }
    bool SurvivesSceneLoads() const;

    Transform& GetTransform() const { return *_transform; }
    RectTransform* GetRectTransform() const { return dynamic_cast<RectTransform*>(_transform); }
    World& GetWorld() const { return *_world; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (size_t i = FirstCandidate<T>; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (auto* t = As<T>(c); t && !c->IsDestroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (size_t i = FirstCandidate<T>; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (auto* t = As<T>(c); t && !c->IsDestroying()) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth-first from this object; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* c = _transform->FirstChild(); c; c = c->NextSibling()) {
            if (T* t = c->GetGameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->Parent()) {
            if (T* c = t->GetGameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    ~GameObject() override;

private:
    // A final type has no derived types, so comparing the exact type answers the cast (lookups on every cube
    // of a picture are made this way). The transform is always the first component: a lookup of a type that
    // is neither a transform nor a base of one starts after it.
    template <class T>
    static constexpr size_t FirstCandidate =
        std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T> ? 0 : 1;
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name, bool rect);
    static GameObject* CreateIn(std::string name, Transform* parent, bool rect);
    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyActive();
    bool ParentActiveInHierarchy() const;
    void ApplyHierarchyActive(bool active);
    void NotifyTransformChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* c = _transform->FirstChild(); c; c = c->NextSibling()) {
            c->GetGameObject().CollectInChildren(out, includeInactive);
        }
    }

    World* _world;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _persistent = false;
    int _transformListeners = 0;
    size_t _worldIndex = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

} // namespace engine
