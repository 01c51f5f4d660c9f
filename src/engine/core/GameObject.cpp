/*
 * Keeps each object's effective activity in step with its own flag and its parent's activity, and
 * tells components when it changes. SetActive and CreateIn recompute it through
 * RefreshHierarchyActive, which calls ApplyHierarchyActive where the result differs. The world
 * owns the objects, and destruction is queued there.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool rect) : _world(&world), _name(std::move(name)) {
    std::unique_ptr<Transform> t = rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    _transform = t.get();
    // Set by hand because the transform does not go through Attach; it is the first component and
    // gets no OnAttached call here.
    t->_gameObject = this;
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::CreateIn(std::string name, Transform* parent, bool rect) {
    World& world = World::Current();
    GameObject* go = world.Adopt(std::unique_ptr<GameObject>(new GameObject(world, std::move(name), rect)));
    // Attached before the refresh, because activity is worked out from the parent.
    go->GetTransform().AttachLast(parent ? parent : &world.Root());
    go->RefreshHierarchyActive();
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateIn(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return CreateIn(std::move(name), parent, true);
}

void GameObject::Destroy(GameObject* object) {
    if (object) {
        object->GetWorld().QueueDestroy(object);
    }
}

void GameObject::Destroy(Component* component) {
    if (component && !component->IsDestroying()) {
        component->GetGameObject().GetWorld().QueueDestroy(component);
        component->OnDestroyQueued();
    }
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : World::Current().Objects()) {
        if (o->ActiveInHierarchy() && !o->IsDestroying() && o->Name() == name) {
            return o.get();
        }
    }
    return nullptr;
}

bool GameObject::SurvivesSceneLoads() const {
    // The flag is inherited: a child of a persistent object stays too.
    for (Transform* t = _transform; t; t = t->Parent()) {
        if (t->GetGameObject()._persistent) {
            return true;
        }
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshHierarchyActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The order matters: OnAttached may use the owner, and a Behaviour registers with the world
    // there before the activation call can run Awake. On an inactive object, Awake waits for the
    // first activation.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    raw->OnAttached();
    if (_activeInHierarchy) {
        raw->OnHierarchyActiveChanged(true);
    }
}

bool GameObject::ParentActiveInHierarchy() const {
    Transform* parent = _transform->Parent();
    // Without a parent only the world's root can be active, so an object outside the tree counts
    // as inactive.
    return parent ? parent->GetGameObject()._activeInHierarchy : this == _world->_root;
}

void GameObject::RefreshHierarchyActive() {
    if (_transform->ChildCount() == 0) {
        // A leaf (every cube of a picture): nothing below can change, so no walk is needed.
        bool active = _activeSelf && ParentActiveInHierarchy();
        if (active != _activeInHierarchy) {
            ApplyHierarchyActive(active);
        }
        return;
    }
    // Collect first: callbacks may change the tree, and each node is re-checked against its parent as it
    // goes.
    std::vector<Handle<GameObject>> subtree;
    std::vector<Transform*> stack{_transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.emplace_back(&t->GetGameObject());
        std::vector<Transform*> children = t->Children();
        // Pushed in reverse so that the first child is popped first. With B and C under A, and D
        // under B, the order is A, B, D, C, so a parent's state is settled before its children
        // read it.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    for (const Handle<GameObject>& h : subtree) {
        GameObject* go = h.Get();
        if (!go) {
            continue;
        }
        bool active = go->_activeSelf && go->ParentActiveInHierarchy();
        if (active != go->_activeInHierarchy) {
            go->ApplyHierarchyActive(active);
        }
    }
}

void GameObject::ApplyHierarchyActive(bool active) {
    _activeInHierarchy = active;
    // Components may be added by the callbacks; walk by index and over a stable count.
    size_t count = _components.size();
    // On activation, a component added by a callback has already been told by Attach; the count
    // taken beforehand keeps this loop from telling it again.
    for (size_t i = 0; i < count && i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!c->IsDestroying()) {
            c->OnHierarchyActiveChanged(active);
        }
        // A callback flipped the state, and that nested call has told the components the newer
        // one, so going on would send a stale state.
        if (_activeInHierarchy != active) {
            return;
        }
    }
}

void GameObject::NotifyTransformChanged() {
    if (_transformListeners == 0) {
        return;
    }
    // One listener is enough for every component here to get the call. The hook must not add or
    // remove components, as that can invalidate this loop.
    for (const auto& c : _components) {
        c->OnTransformChanged();
    }
}

} // namespace engine
