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
        ClearKeptActive(*member);
        if (go && !go->IsDestroying()) {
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
    ids.reserve(_activeCount);
    for (const Member* member : HandedOutMembers()) {
        ids.push_back(member->id);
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

std::vector<ObjectPool::Member*> ObjectPool::HandedOutMembers() const {
    std::vector<Member*> members;
    members.reserve(_activeCount);
    for (auto it = _active.rbegin(); it != _active.rend(); ++it) {
        if (*it) {
            members.push_back(*it);
        }
    }
    return members;
}

void ObjectPool::RecycleAllAround(const std::function<void()>& retake) {
    // Nothing runs between here and `retake`, so the members are walked directly; the retake itself may
    // drop members, and the leftovers are found again by id afterwards.
    std::vector<uint64_t> recycled;
    recycled.reserve(_activeCount);
    for (Member* member : HandedOutMembers()) {
        Deactivate(*member);
        if (member->object.Get()) {
            member->keptActive = true;
            ++_keptActiveCount;
            member->pool->idle.push_back(member);
            recycled.push_back(member->id);
        } else {
            _members.erase(member->id);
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

void ObjectPool::ClearKeptActive(Member& member) {
    if (member.keptActive) {
        member.keptActive = false;
        --_keptActiveCount;
    }
}

void ObjectPool::DeactivateKeptActive(const std::vector<uint64_t>& ids) {
    // A rebuild of the same picture takes every copy back: then there is nothing to look up.
    for (auto id = ids.begin(); id != ids.end() && _keptActiveCount > 0; ++id) {
        auto it = _members.find(*id);
        if (it == _members.end() || !it->second.keptActive) {
            continue;
        }
        ClearKeptActive(it->second);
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
