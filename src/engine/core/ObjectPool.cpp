#include "engine/core/ObjectPool.h"

#include "engine/core/ObjectTemplate.h"

namespace engine {

void ObjectPool::Register(const std::string& key, std::shared_ptr<const ObjectTemplate> objectTemplate) {
    _pools[key].objectTemplate = std::move(objectTemplate);
}

GameObject* ObjectPool::Take(const std::string& key) {
    auto it = _pools.find(key);
    if (it == _pools.end() || !it->second.objectTemplate) {
        return nullptr;
    }
    Pool& pool = it->second;
    while (!pool.idle.empty()) {
        Handle<GameObject> h = pool.idle.back();
        pool.idle.pop_back();
        if (GameObject* go = h.Get(); go && !go->IsDestroying()) {
            _active[go->Id()] = {h, key};
            go->SetActive(true);
            return go;
        }
    }
    GameObject* go = pool.objectTemplate->Instantiate(nullptr);
    go->DontDestroyOnLoad();
    _active[go->Id()] = {Handle<GameObject>(go), key};
    // A template stored inactive still hands out an active copy.
    go->SetActive(true);
    return go;
}

void ObjectPool::Return(GameObject* object) {
    if (!object) {
        return;
    }
    auto it = _active.find(object->Id());
    if (it == _active.end()) {
        return;
    }
    std::string key = it->second.second;
    _active.erase(it);
    _pools[key].idle.emplace_back(object);
    object->SetActive(false);
}

void ObjectPool::RecycleAll() {
    std::vector<Handle<GameObject>> handedOut;
    handedOut.reserve(_active.size());
    for (auto& [id, entry] : _active) {
        handedOut.push_back(entry.first);
    }
    for (const Handle<GameObject>& h : handedOut) {
        if (GameObject* go = h.Get()) {
            Return(go);
        }
    }
    std::erase_if(_active, [](const auto& entry) { return !entry.second.first; });
}

size_t ObjectPool::IdleCount(const std::string& key) const {
    auto it = _pools.find(key);
    return it == _pools.end() ? 0 : it->second.idle.size();
}

} // namespace engine
