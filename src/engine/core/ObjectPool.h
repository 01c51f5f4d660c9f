#pragma once
// Objects that come and go in numbers, kept for reuse under a key.

#include "engine/core/GameObject.h"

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
    // Returns every object handed out and not yet returned.
    void RecycleAll();
    size_t IdleCount(const std::string& key) const;
    size_t ActiveCount() const { return _active.size(); }

private:
    struct Pool {
        std::shared_ptr<const ObjectTemplate> objectTemplate;
        std::vector<Handle<GameObject>> idle;
    };
    std::unordered_map<std::string, Pool> _pools;
    // Objects handed out, by id, with their key.
    std::unordered_map<uint64_t, std::pair<Handle<GameObject>, std::string>> _active;
};

} // namespace engine
