#pragma once
// Objects that come and go in numbers, kept for reuse under a key.

#include "engine/core/GameObject.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ObjectTemplate;

class ObjectPool {
public:
    // A later registration under the same key replaces the earlier template.
    void Register(const std::string& key, std::shared_ptr<const ObjectTemplate> objectTemplate);
    bool Has(const std::string& key) const { return _pools.count(key) > 0; }
    // An active object for `key`: the idle copy returned most recently, else a new top-level copy that
    // survives scene loads. Null when nothing is registered under the key.
    GameObject* Take(const std::string& key);
    // Deactivates an object handed out by this pool and keeps it; any other object is left alone.
    void Return(GameObject* object);
    // Returns every object handed out and not yet returned, the latest taken first, so that the next takes
    // hand them out again in the order they were first taken.
    void RecycleAll();
    // Returns every object handed out, as RecycleAll does, and then runs `retake`: an object it takes again
    // comes back as it stands, never deactivated in between, and those it leaves are deactivated after it. A
    // picture rebuild hands most of its cubes straight back out, and their trip through inactive (renderers
    // and colliders leaving and joining again) cost more than placing them.
    void RecycleAllAround(const std::function<void()>& retake);
    size_t IdleCount(const std::string& key) const;
    size_t ActiveCount() const { return _activeCount; }

private:
    struct Pool;
    // Every copy the pool made, from its making to its destruction: a picture rebuild takes and returns
    // thousands of them, and this record lets that happen without allocating.
    struct Member {
        static constexpr size_t Idle = std::numeric_limits<size_t>::max();
        uint64_t id = 0;
        Handle<GameObject> object;
        Pool* pool = nullptr;
        // Place in `_active` while handed out.
        size_t slot = Idle;
        // Idle but not yet deactivated (see RecycleAllAround).
        bool keptActive = false;
    };
    struct Pool {
        std::shared_ptr<const ObjectTemplate> objectTemplate;
        std::vector<Member*> idle;
    };
    Pool* FindPool(const std::string& key);
    void HandOut(Member& member);
    void ReturnMember(Member& member, GameObject& object);
    void Deactivate(Member& member);
    void Compact();
    // The handed-out copies, the latest taken first.
    std::vector<uint64_t> HandedOutIds() const;
    std::vector<Member*> HandedOutMembers() const;
    void ClearKeptActive(Member& member);
    void DeactivateKeptActive(const std::vector<uint64_t>& ids);

    std::unordered_map<std::string, Pool> _pools;
    // The pool found last and its key; map nodes stay put, so the pointer holds while the map grows.
    std::string _lastKey;
    Pool* _lastPool = nullptr;
    std::unordered_map<uint64_t, Member> _members;
    // Handed-out copies in the order they were taken; returned ones leave a gap until the next compaction.
    std::vector<Member*> _active;
    size_t _activeCount = 0;
    // Members idle but still active (see RecycleAllAround).
    size_t _keptActiveCount = 0;
};

} // namespace engine
