#pragma once
// One pooled template of the resource manager: the key the pool hands copies out under, and what it copies.

#include "engine/core/FieldReader.h"
#include "engine/core/ObjectTemplate.h"

#include <memory>
#include <string>

namespace game {

struct PoolEntry {
    std::string Key;
    std::shared_ptr<const engine::ObjectTemplate> Template;

    // {"Key":"Cube","Template":"Prefabs/Cube"}: the template by resource path.
    void Read(const engine::FieldReader& reader);
};

} // namespace game
