#include "engine/core/ObjectPool.h"

#include "engine/core/ObjectTemplate.h"

namespace engine {

void ObjectPool::Register(const std::string& key, std::shared_ptr<const ObjectTemplate> objectTemplate) {
    _pools[key].objectTemplate = std::move(objectTemplate);
}

ObjectPool::Pool* ObjectPool::FindPool(const std::string& key) {
    // A picture takes thousands of copies under one key in a row: the last key found is tried first.
    if (_lastPool && key == _lastKey) {
        return _lastPool;
    }
    auto it = _pools.find(key);
    if (it == _pools.end()) {
        return nullptr;
    }
    _lastKey = key;
    _lastPool = &it->second;
    return _lastPool;
}

GameObject* ObjectPool::Take(const std::string& key) {
    Pool* found = FindPool(key);
    if (!found || !found->objectTemplate) {
        return nullptr;
    }
    Pool& pool = *found;
    while (!pool.idle.empty()) {
        Member* member = pool.idle.back();
        pool.idle.pop_back();
        GameObject* go = member->object.Get();
        if (go && !go->IsDestroying()) {
            member->keptActive = false;
            HandOut(*member);
            go->SetActive(true);
            return go;
        }
        _members.erase(member->id);
    }
    GameObject* go = pool.objectTemplate->Instantiate(nullptr);
    go->DontDestroyOnLoad();
    Member& member = _members[go->Id()];
    member.id = go->Id();
    member.object = Handle<GameObject>(go);
    member.pool = &pool;
    HandOut(member);
    // A template stored inactive still hands out an active copy.
    go->SetActive(true);
    return go;
}

void ObjectPool::HandOut(Member& member) {
    member.slot = _active.size();
    _active.push_back(&member);
    ++_activeCount;
}

void ObjectPool::Deactivate(Member& member) {
    _active[member.slot] = nullptr;
    member.slot = Member::Idle;
    --_activeCount;
    while (!_active.empty() && !_active.back()) {
        _active.pop_back();
    }
    if (_active.size() > 2 * _activeCount + 16) {
        Compact();
    }
}

void ObjectPool::Compact() {
    std::erase(_active, nullptr);
    for (size_t i = 0; i < _active.size(); ++i) {
        _active[i]->slot = i;
    }
}

void ObjectPool::Return(GameObject* object) {
    if (!object) {
        return;
    }
    auto it = _members.find(object->Id());
    if (it == _members.end() || it->second.slot == Member::Idle) {
        return;
    }
    ReturnMember(it->second, *object);
}

void ObjectPool::ReturnMember(Member& member, GameObject& object) {
    Deactivate(member);
    member.pool->idle.push_back(&member);
    object.SetActive(false);
}

std::vector<uint64_t> ObjectPool::HandedOutIds() const {
    std::vector<uint64_t> ids;
    ids.reserve(_active.size());
    for (auto it = _active.rbegin(); it != _active.rend(); ++it) {
        if (*it) {
            ids.push_back((*it)->id);
        }
    }
    return ids;
}

void ObjectPool::RecycleAll() {
    // Deactivation callbacks may take or return objects themselves: only those handed out now go back.
    for (uint64_t id : HandedOutIds()) {
        auto it = _members.find(id);
        if (it == _members.end() || it->second.slot == Member::Idle) {
            continue;
        }
        if (GameObject* go = it->second.object.Get()) {
            ReturnMember(it->second, *go);
        } else {
            Deactivate(it->second);
            _members.erase(it);
        }
    }
}

void ObjectPool::RecycleAllAround(const std::function<void()>& retake) {
    const std::vector<uint64_t> recycled = HandedOutIds();
    for (uint64_t id : recycled) {
        Member& member = _members.at(id);
        Deactivate(member);
        if (member.object.Get()) {
            member.keptActive = true;
            member.pool->idle.push_back(&member);
        } else {
            _members.erase(id);
        }
    }
    // The leftovers go inactive even when `retake` throws.
    struct Leftovers {
        ObjectPool& pool;
        const std::vector<uint64_t>& ids;
        ~Leftovers() { pool.DeactivateKeptActive(ids); }
    } leftovers{*this, recycled};
    retake();
}

void ObjectPool::DeactivateKeptActive(const std::vector<uint64_t>& ids) {
    for (uint64_t id : ids) {
        auto it = _members.find(id);
        if (it == _members.end() || !it->second.keptActive) {
            continue;
        }
        it->second.keptActive = false;
        if (GameObject* go = it->second.object.Get()) {
            go->SetActive(false);
        }
    }
}

size_t ObjectPool::IdleCount(const std::string& key) const {
    auto it = _pools.find(key);
    return it == _pools.end() ? 0 : it->second.idle.size();
}

} // namespace engine
